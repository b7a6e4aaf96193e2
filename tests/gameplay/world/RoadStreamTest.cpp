// The shipped road streaming past the bike in a time trial: pieces asked for while the road
// ends nearer than the spawn point, removed once behind the kill point with their cars
// passed, and traffic that comes and goes without piling up.
#include "WorldFixture.h"
#include "foundation/data/DatabaseManager.h"

namespace game::testing_world {
namespace {

class RoadStreamTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    // A car that nothing else on the road can wreck (no hit points).
    WriteTemplate("RS/Car", json{{"name", "RS_Car"},
                                 {"tag", "Car"},
                                 {"components", json::array({{{"type", "ObstacleProperty"},
                                                              {"moveSpeed", {5, 5}},
                                                              {"lenght", 4},
                                                              {"trigger", 4096}}})}});
  }

  RoadPackController* First() const {
    return manager->listOfRoadpack.empty() ? nullptr : manager->listOfRoadpack.front().get();
  }
  RoadPackController* Last() const {
    return manager->listOfRoadpack.empty() ? nullptr : manager->listOfRoadpack.back().get();
  }
  float RoadEnd() const {
    RoadPackController* last = Last();
    return last ? last->transform()->position().z + last->length * 0.5f : 0.f;
  }

  void OpenTimeTrial(int location, float speed) {
    RoadLocationManager::Instance()->currentLocationIndex = location;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    Speed(speed);
    bike->GhostMode = true;  // the stand-in bike rides through traffic
  }
};

TEST_F(RoadStreamTest, PiecesComeAheadAndGoBehindOnEveryLocation) {
  for (int location = 0; location < 4; ++location) {
    OpenTimeTrial(location, 180.f);
    ASSERT_FALSE(manager->finishedGame);
    const float stride = manager->getRealSpeed() * 5.f / 60.f;  // the road moves this far per check
    engine->RunFor(5.0);                                        // the road fills up to the spawn point
    int64_t maxLive = 0;
    int passedFrames = 0;  // frames the first piece's cars have all been behind the bike
    platform::Ref<RoadPackController> watched;
    for (int frame = 0; frame < 60 * 15; ++frame) {
      engine->RunFrames(1);
      ASSERT_NE(Last(), nullptr) << location;
      EXPECT_GE(RoadEnd(), manager->spawnPoint - stride) << location;
      RoadPackController* first = First();
      ASSERT_NE(first, nullptr) << location;
      if (watched.get() != first) passedFrames = 0;
      watched.Reset(first);
      passedFrames = first->CheckCarsPassed() ? passedFrames + 1 : 0;
      // Behind the kill point with its cars passed for a whole stride: it must have gone.
      if (passedFrames > 5) {
        EXPECT_GE(first->transform()->position().z, manager->killPoint - 2.f * stride) << location;
      }
      maxLive = std::max<int64_t>(maxLive, static_cast<int64_t>(manager->listOfRoadpack.size()));
    }
    EXPECT_LE(maxLive, 8) << location;
    EXPECT_GT(RoadPackManager::piecesRemoved, 0) << location;
    manager->ClearGame();
    engine->RunFrames(2);
  }
}

TEST_F(RoadStreamTest, PieceWithACarStillAheadStays) {
  OpenTimeTrial(0, 180.f);
  engine->RunFor(2.0);
  RoadPackController* first = First();
  ASSERT_NE(first, nullptr);
  platform::GameObject* car = first->SpawnObstacle(platform::Prefab{"RS/Car"}, 0.f, 0.f, 0.f, false);
  ASSERT_NE(car, nullptr);
  ++first->initCarCounter;
  platform::Ref<RoadPackController> held(first);
  // Hold the car ahead of the bike while its piece falls far behind the kill point.
  for (int i = 0; i < 60 * 10; ++i) {
    car->transform()->set_position({40.f, 0.f, 30.f});  // off the road, ahead of the bike
    engine->RunFrames(1);
  }
  ASSERT_TRUE(held);
  EXPECT_LT(held->transform()->position().z, manager->killPoint - 100.f);
  EXPECT_EQ(First(), held.get());
  // Once it has passed the bike the piece goes at the next check.
  car->transform()->set_position({40.f, 0.f, -10.f});
  engine->RunFrames(5);
  EXPECT_FALSE(held);
}

TEST_F(RoadStreamTest, TrafficDoesNotPileUpAtTopDifficulty) {
  // A player past the early chapters: no shield tutorial pauses the ride.
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    db->newUser = false;
    db->levelManager.chapterIndex = 2;
  }
  OpenTimeTrial(0, 150.f);
  manager->gameTime = manager->maxDifficultyTime * 60.f;  // the curve's end
  engine->RunFor(10.0);
  const int64_t liveCars = RoadPackManager::carsSpawned - RoadPackManager::carsDestroyed;
  EXPECT_GT(liveCars, 3);
  engine->RunFor(30.0);
  EXPECT_LE(RoadPackManager::carsSpawned - RoadPackManager::carsDestroyed, liveCars + 15);
  EXPECT_GT(RoadPackManager::carsDestroyed, 0);
}

}  // namespace
}  // namespace game::testing_world
