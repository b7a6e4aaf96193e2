// The real bike riding the road in a time trial: its side limits follow every piece's own
// road, a narrow one included, and its overtake sensor counts the cars it passes.
#include <algorithm>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "gameplay/player/PlayerControllerSmooth.h"

namespace game::testing_world {
namespace {

class RideTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    // A scripted route over shipped pieces: a 12 m start, then a narrow piece followed by
    // a wide one and a plain one, over and over.
    const std::vector<std::string> middles = {"Roads/City/Pieces/City_Narrow",
                                              "Roads/Desert/Pieces/Desert_Straight",
                                              "Roads/City/Pieces/City_Straight"};
    json middle = json::array();
    for (const auto& m : middles) middle.push_back({{"$res", m}});
    json set = {{"name", "Ride"},
                {"start", json::array({{{"$res", "Roads/City/Pieces/City_StartA"}}})},
                {"middle", middle},
                {"end", json::array({{{"$res", "Roads/City/Pieces/City_End"}}})}};
    json route = json::array({{{"roadPackIndex", 0}, {"typeIndex", 0}, {"itemIndex", 0}},
                              {{"roadPackIndex", 0}, {"typeIndex", 1}, {"itemIndex", 0}},
                              {{"roadPackIndex", 0}, {"typeIndex", 1}, {"itemIndex", 1}},
                              {{"roadPackIndex", 0}, {"typeIndex", 1}, {"itemIndex", 0}},
                              {{"roadPackIndex", 0}, {"typeIndex", 1}, {"itemIndex", 2}}});
    WriteTemplate("RT/Route", Sequencer(set, route));

    // A bare road without traffic, for cars the test places itself.
    for (const char* type : {"Start", "Middle", "End"})
      WriteTemplate(std::string("RT/Flat") + type, ZonedPieceJson(std::string("RT_Flat") + type, type, 100));
    json flat = {{"name", "Flat"},
                 {"start", json::array({{{"$res", "RT/FlatStart"}}})},
                 {"middle", json::array({{{"$res", "RT/FlatMiddle"}}})},
                 {"end", json::array({{{"$res", "RT/FlatEnd"}}})}};
    WriteTemplate("RT/FlatRoad", Sequencer(flat, json::array()));
  }

  static json Sequencer(const json& set, const json& route) {
    json comp = {{"type", "RoadPackManager"},
                 {"roadPackGroups", json::array({{{"name", "Only"}, {"roadPacks", json::array({set})}}})},
                 {"checkPointPacks", set},
                 {"endPacks", set["end"]},
                 {"menuPacks", set["start"][0]}};
    if (!route.empty()) {
      comp["roadSenarioUse"] = true;
      comp["roadSenarioLoop"] = true;
      comp["RoadSenario"] = route;
    }
    return json{{"name", "RideLocation"}, {"components", json::array({comp})}};
  }

  // Opens a time trial on `location` with the bike's own speed model and steering on (the
  // test steers), riding through traffic at `top`.
  void Ride(const std::string& location, float top) {
    RoadLocationManager* selector = RoadLocationManager::Instance();
    selector->roadPackes[0] = platform::Prefab{location};
    selector->currentLocationIndex = 0;
    for (auto& c : bike->gameObject()->components()) {
      auto* b = dynamic_cast<platform::Behaviour*>(c.get());
      if (b) b->set_enabled(true);
    }
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    engine->RunFrames(1);
    steering = bike->controllerSmooth.get();
    ASSERT_NE(steering, nullptr);
    bike->palyerSpeedMaxConst = bike->playerMaxSpeed = top;
    bike->gameSpeed = top;
    bike->inputAcceleration = true;
    bike->GhostMode = true;
    bike->SetPlayerPos(0.f, steering->playerDefaultPos.z);
  }

  // A shipped car at world (x, z), under the world root so it streams towards the bike.
  platform::GameObject* Car(float x, float z) {
    platform::GameObject* car = Place("Traffic/Traffic_Sedan", 0.f);
    if (car) car->transform()->set_position({x, 0.f, z});
    return car;
  }

  PlayerControllerSmooth* steering = nullptr;
};

TEST_F(RideTest, TheSideRangeFollowsEveryPiecesRoadAfterANarrowOne) {
  ASSERT_NO_FATAL_FAILURE(Ride("RT/Route", 100.f));
  steering->dirValue = -1.f;  // hold hard left all the way
  const float halfBike = bike->playerWidth * 0.5f;

  // Per piece ridden: its road, and the leftmost the bike got once past its entry zone.
  struct Ridden {
    std::string name;
    float width = 0.f, offset = 0.f;
    float reached = 1e9f;
    float sideLimit = 0.f, sideOffset = 0.f;  // the side limits there
  };
  std::vector<Ridden> ridden;
  platform::Ref<RoadPackController> current;
  for (int frame = 0; frame < 60 * 30 && ridden.size() < 9; ++frame) {
    engine->RunFrames(1);
    ASSERT_FALSE(manager->finishedGame);
    const platform::Vector3 at = bike->transform()->position();
    RoadPackController* piece = manager->FindRoadPackAt(at);
    if (!piece) continue;
    const float local = at.z - piece->transform()->position().z;
    // Once the bike is clear of the entry zone (20 m) it has the piece's whole range.
    if (local < -piece->length * 0.5f + 24.f || local > piece->length * 0.5f - 1.f) continue;
    if (current.get() != piece) {
      current.Reset(piece);
      ridden.push_back({piece->gameObject()->name, piece->width, piece->offset});
    }
    Ridden& r = ridden.back();
    r.reached = std::min(r.reached, at.x);
    r.sideLimit = manager->sideMoveLimit;
    r.sideOffset = manager->sideMoveOffset;
  }
  ASSERT_GE(ridden.size(), 7u);
  ridden.pop_back();  // the last one was only begun
  bool wideAfterNarrow = false;
  for (size_t i = 0; i < ridden.size(); ++i) {
    const Ridden& r = ridden[i];
    EXPECT_FLOAT_EQ(r.sideOffset, r.offset) << i << " " << r.name;
    EXPECT_FLOAT_EQ(r.sideLimit, (r.width - bike->playerWidth) * 0.5f) << i << " " << r.name;
    // Held left, the bike reaches the road's left edge less half its width.
    EXPECT_NEAR(r.reached, r.offset - r.width * 0.5f + halfBike, 0.05f) << i << " " << r.name;
    if (i > 0 && r.width > ridden[i - 1].width) wideAfterNarrow = true;
  }
  EXPECT_TRUE(wideAfterNarrow);
}

TEST_F(RideTest, TheBikesSensorCountsTheCarsItPasses) {
  ASSERT_NO_FATAL_FAILURE(Ride("RT/FlatRoad", 150.f));
  engine->RunFrames(30);
  const int before = manager->overTake;
  // Three cars in the next lane ahead, and one far off to the side that the bike never
  // comes near.
  for (float z : {40.f, 90.f, 140.f}) ASSERT_NE(Car(-2.5f, z), nullptr);
  ASSERT_NE(Car(-12.f, 60.f), nullptr);
  engine->RunFor(8.0);
  EXPECT_EQ(manager->overTake - before, 3);
  EXPECT_EQ(RoadPackManager::overtakes, manager->overTake);
}

}  // namespace
}  // namespace game::testing_world
