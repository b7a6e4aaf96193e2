// The frame loop: world scroll, distance, strides, road pieces, tolls and the helicopter
// timer of a time trial.
#include <cmath>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "gameplay/hazards/EnemyHelicoopterController.h"
#include "platform/ui/Text.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_run {
namespace {

using platform::Time;

class FrameLoopTest : public RunTest {};

TEST_F(FrameLoopTest, WorldScrollsBySpeedOverTwoPointFiveTimesPointSixPerFrame) {
  struct Case {
    float speed;
    float timeScale;
  } cases[] = {{0.f, 1.f}, {100.f, 1.f}, {250.f, 1.f}, {120.f, 0.5f}};
  OpenTimeTrial(0, 0.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " time scale " << c.timeScale);
    Speed(c.speed);
    Time::set_timeScale(c.timeScale);
    for (int i = 0; i < 7; ++i) {
      const float before = Root()->position().z;
      engine->RunFrames(1);
      const float expected = -c.speed / 2.5f * 0.6f * Time::deltaTime();
      EXPECT_NEAR(Root()->position().z - before, expected, 1e-4f);
    }
  }
  Time::set_timeScale(1.f);

  // The world keeps streaming after the run has finished...
  manager->GameOver(3, 0);
  ASSERT_TRUE(manager->finishedGame);
  Speed(100.f);
  float before = Root()->position().z;
  engine->RunFrames(1);
  EXPECT_NEAR(Root()->position().z - before, -0.4f, 1e-4f);
  // ...but not in an online race whose match is not ready yet.
  Manager::MultiPlayerMode = true;
  before = Root()->position().z;
  engine->RunFrames(3);
  EXPECT_FLOAT_EQ(Root()->position().z, before);
  Manager::MultiPlayerGameReady = true;
  engine->RunFrames(1);
  EXPECT_NEAR(Root()->position().z - before, -0.4f, 1e-4f);
}

TEST_F(FrameLoopTest, DistanceIsTheMeanOfSlowestAndFastestSpeedOverTime) {
  // Constant speed v for t seconds reaches v x t / 600, truncated to three decimals.
  OpenTimeTrial(0, 120.f);
  engine->RunFor(60.0);
  EXPECT_NEAR(manager->distance, 12.f, 0.005f);
  EXPECT_FLOAT_EQ(manager->distance * 1000.f, std::round(manager->distance * 1000.f));
  EXPECT_NEAR(manager->gameTime, 60.f, 1e-3f);

  // Between 0 and 200 the average is 100, whatever the time spent at each speed.
  manager->QuiteGame();
  engine->RunFrames(1);
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(1);
  Speed(200.f);
  engine->RunFrames(1);
  Speed(50.f);
  engine->RunFor(30.0);
  EXPECT_NEAR(manager->distance, 100.f * manager->gameTime / 600.f, 0.005f);
}

TEST_F(FrameLoopTest, ReadoutsRoadAndFuelRunOnTheirFrameStrides) {
  std::vector<int> readoutFrames;
  OpenTimeTrial(0, 250.f);
  HUDPage* hud = HUDPage::Cached();
  ASSERT_TRUE(hud && hud->speedTxt && hud->difficultyTxt);
  std::vector<int> roadChangeFrames;
  size_t pieces = manager->listOfRoadpack.size();
  for (int i = 0; i < 300; ++i) {
    hud->speedTxt->set_text("");
    engine->RunFrames(1);
    // The HUD's readouts were written this frame.
    if (!hud->speedTxt->text().empty()) readoutFrames.push_back(Time::frameCount());
    if (manager->listOfRoadpack.size() != pieces) roadChangeFrames.push_back(Time::frameCount());
    pieces = manager->listOfRoadpack.size();
  }
  ASSERT_GE(readoutFrames.size(), 19u);
  for (int f : readoutFrames) EXPECT_EQ(f % 15, 0) << "readout on frame " << f;
  ASSERT_FALSE(roadChangeFrames.empty());
  for (int f : roadChangeFrames) EXPECT_EQ(f % 5, 0) << "road changed on frame " << f;
  EXPECT_EQ(hud->difficultyTxt->text(), "1 Dif");  // int(10.x) / 10

  // Fuel pick-ups behind z 0 (or gone) leave the list on the 15th frames.
  auto* ahead = platform::GameObject::Create("Fuel ahead", Root());
  auto* behind = platform::GameObject::Create("Fuel behind", Root());
  ahead->transform()->set_position({0.f, 0.f, 500.f});
  behind->transform()->set_position({0.f, 0.f, -1.f});
  manager->AddNewFuel(behind->transform());
  manager->AddNewFuel(ahead->transform());
  EXPECT_FLOAT_EQ(manager->lastFuelPos, manager->distance);
  AlignTo(15);
  engine->RunFrames(1);
  ASSERT_EQ(manager->existFuelList.size(), 1u);
  EXPECT_EQ(manager->existFuelList[0].get(), ahead->transform());
}

TEST_F(FrameLoopTest, DifficultyFollowsTheCurveFromTheRunsStart) {
  OpenTimeTrial(0, 0.f);
  manager->gameTime = 20.f * 60.f;
  EXPECT_FLOAT_EQ(manager->gameDifficulty(), 110.f);
  manager->gameTime = 10.f * 60.f;
  EXPECT_FLOAT_EQ(manager->gameDifficulty(), 60.f);
  // An online race keeps the server's difficulty throughout.
  Manager::MultiPlayerMode = true;
  manager->initialDifficulty = 35.f;
  EXPECT_FLOAT_EQ(manager->gameDifficulty(), 35.f);
  Manager::MultiPlayerMode = false;
  // A curve time of zero minutes puts the run at the curve's end instead of dividing by it.
  manager->maxDifficultyTime = 0.f;
  EXPECT_FLOAT_EQ(manager->gameDifficulty(), 135.f);
}

class RoadPiecesTest : public RunTest {};

TEST_F(RoadPiecesTest, PiecesAreRequestedBelowTwoHundredAndRemovedBehindMinusHundred) {
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(30);
  // Laid end to end from z 0 until the last one's centre reaches 200.
  ASSERT_EQ(LivePieces(), 3);
  EXPECT_FLOAT_EQ(manager->listOfRoadpack[0]->transform()->position().z, 50.f);
  EXPECT_FLOAT_EQ(manager->listOfRoadpack[1]->transform()->position().z, 150.f);
  EXPECT_FLOAT_EQ(manager->listOfRoadpack[2]->transform()->position().z, 250.f);

  // At speed, over many pieces: a piece goes only once it lies behind -100, and the road
  // never falls short of the spawn point by more than one stride of travel.
  Speed(250.f);
  const float stride = 250.f / 2.5f * 0.6f / 60.f * 5.f;
  int removed = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    platform::Ref<RoadPackController> first = manager->listOfRoadpack.front();
    const float firstZ = first->transform()->position().z;
    engine->RunFrames(1);
    if (manager->listOfRoadpack.front().get() != first.get()) {
      ++removed;
      EXPECT_LT(firstZ - stride / 5.f, -100.f);
    }
    EXPECT_GE(manager->listOfRoadpack.back()->transform()->position().z, 200.f - stride - 0.01f);
    EXPECT_GE(manager->listOfRoadpack.front()->transform()->position().z, -100.f - stride - 0.01f);
  }
  EXPECT_GT(removed, 10);
  EXPECT_EQ(RoadPackManager::piecesSpawned - RoadPackManager::piecesRemoved, LivePieces());
}

TEST_F(RoadPiecesTest, APieceWithACarStillOnItStays) {
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(10);
  RoadPackController* first = manager->listOfRoadpack.front().get();
  // A car of the first piece that keeps ahead of the bike (it drives as fast as the road streams).
  auto* car = platform::GameObject::Create("Traffic Car");
  car->transform()->set_position({0.f, 0.f, 60.f});
  first->CarsObstacles.emplace_back(car);
  first->initCarCounter = 1;
  Speed(250.f);
  const bool gone = engine->RunUntil([&] { return first->transform()->position().z < -150.f; }, 60 * 60);
  ASSERT_TRUE(gone);
  ASSERT_EQ(manager->listOfRoadpack.front().get(), first);
  // Once the car is behind the bike too, the piece goes at the next 5th frame.
  car->transform()->set_position({0.f, 0.f, -5.f});
  engine->RunFrames(5);
  EXPECT_NE(manager->listOfRoadpack.front().get(), first);
}

TEST_F(RoadPiecesTest, PieceLookupsAndSideLimits) {
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(30);
  RoadPackController* a = manager->listOfRoadpack[0].get();
  RoadPackController* b = manager->listOfRoadpack[1].get();
  RoadPackController* c = manager->listOfRoadpack[2].get();
  manager->currentPlayingRoadPack.Reset(a);
  // A position on the second piece finds it, and the bike's piece stays as it was.
  EXPECT_EQ(manager->GetCurrentPlayingRoadPack({0.f, 0.f, 160.f}), b);
  EXPECT_EQ(manager->GetCurrentPlayingRoadPack({0.f, 0.f, 1000.f}), c);  // off the road: the last piece
  EXPECT_EQ(manager->GetCurrentPlayingRoadPack(), a);
  // Without a remembered piece, the piece at the bike.
  manager->currentPlayingRoadPack.Reset();
  bike->transform()->set_position({0.f, 0.f, 120.f});
  EXPECT_EQ(manager->GetCurrentPlayingRoadPack(), b);

  c->width = 9.f;
  c->offset = 1.5f;
  c->heightFromFloor = 0.25f;
  manager->SetPlayerLimited(c);
  EXPECT_EQ(manager->currentPlayingRoadPack.get(), c);
  EXPECT_FLOAT_EQ(manager->sideMoveLimit, (9.f - bike->playerWidth) * 0.5f);
  EXPECT_FLOAT_EQ(manager->sideMoveOffset, 1.5f);
  EXPECT_EQ(manager->previousRoadPackParam, platform::Vector3(9.f, 1.5f, 0.25f));
  // Strictly inside the band.
  EXPECT_TRUE(manager->CheckInTheRoad({1.5f + manager->sideMoveLimit - 0.01f, 0.f, 0.f}));
  EXPECT_FALSE(manager->CheckInTheRoad({1.5f + manager->sideMoveLimit, 0.f, 0.f}));
  manager->SetPlayerLimited(3.f, -1.f);
  EXPECT_FLOAT_EQ(manager->sideMoveLimit, 3.f);
  EXPECT_FLOAT_EQ(manager->sideMoveOffset, -1.f);
  // During matchmaking there is no piece at a position.
  manager->gameMode = Manager::GameType::MultiplayerMatchMaking;
  EXPECT_EQ(manager->GetCurrentPlayingRoadPack({0.f, 0.f, 50.f}), nullptr);
}

TEST_F(RoadPiecesTest, CarsTakeTheFirstFreeSlot) {
  auto* a = platform::GameObject::Create("A");
  auto* b = platform::GameObject::Create("B");
  auto* c = platform::GameObject::Create("C");
  manager->AdCarObstacleList(a);
  manager->AdCarObstacleList(b);
  platform::Destroy(a);
  manager->AdCarObstacleList(c);  // a's slot, though a is gone only at the end of the frame
  ASSERT_EQ(manager->CarsObstacles.size(), 2u);
  EXPECT_EQ(manager->CarsObstacles[0].get(), c);
  EXPECT_EQ(manager->CarsObstacles[1].get(), b);
}

class TimeTrialTest : public RunTest {};

TEST_F(TimeTrialTest, TollsAreOrderedAtDifficultyTwentyThirtyAndForty) {
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(2);
  GameTimeTrial* tt = manager->TimeTrialGame.get();
  ASSERT_NE(tt, nullptr);
  RoadPackManager* road = RoadPackManager::Instance();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(tt->baseGameDifficulityToCreatToll, 2);
  // gameTime for a difficulty on the linear curve: 10 + t / 1200 x 100.
  auto at = [&](float difficulty) { manager->gameTime = (difficulty - 10.f) * 12.f; };
  struct Step {
    float difficulty;
    int base;
    bool ordered;
  } steps[] = {{19.9f, 2, false}, {20.1f, 3, true}, {25.f, 3, false}, {29.95f, 3, false},
               {30.1f, 4, true},  {39.f, 4, false}, {40.1f, 5, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "difficulty " << s.difficulty);
    road->checkPoint = false;
    at(s.difficulty);
    engine->RunFrames(15);  // one check
    EXPECT_EQ(tt->baseGameDifficulityToCreatToll, s.base);
    EXPECT_EQ(road->checkPoint, s.ordered);
  }
  // A jump of several tenths orders one toll per check.
  at(70.5f);
  AlignTo(15);
  engine->RunFrames(1);
  EXPECT_EQ(tt->baseGameDifficulityToCreatToll, 6);
  engine->RunFrames(15);
  EXPECT_EQ(tt->baseGameDifficulityToCreatToll, 7);

  // The road then lays its check-point set, the toll piece first.
  Speed(250.f);
  const bool tollLaid = engine->RunUntil(
      [&] {
        for (auto& p : manager->listOfRoadpack)
          if (p && p->gameObject()->name.find("TestPiece_Toll") != std::string::npos) return true;
        return false;
      },
      60 * 60);
  EXPECT_TRUE(tollLaid);
}

TEST_F(TimeTrialTest, HelicoptersComeOnAGrowingTimerAndTunnelsHoldThemOff) {
  // A helicopter that never bombs; each new one's set-up values are recorded.
  resDir.Write(
      "TestRoads/Heli.json",
      R"({"name": "Helicopter", "components": [{"type": "EnemyHelicoopterController", "bombingGapTime": 1000}]})");
  manager->helicoopterPrefab = platform::Prefab{"TestRoads/Heli"};
  struct Call {
    float ai, stay;
  };
  std::vector<Call> calls;
  platform::Ref<platform::GameObject> seen;
  auto record = [&] {
    platform::GameObject* heli = manager->enemyHelicoopter.get();
    if (!heli || heli == seen.get()) return false;
    seen.Reset(heli);
    if (auto* c = heli->GetComponent<EnemyHelicoopterController>()) calls.push_back({c->AI, c->existTime});
    return true;
  };
  OpenTimeTrial(0, 0.f);
  engine->RunFrames(1);
  GameTimeTrial* tt = manager->TimeTrialGame.get();
  ASSERT_NE(tt, nullptr);
  const float firstRandom = tt->randomTimeHelicoopter;
  EXPECT_GE(firstRandom, 0.f);

  const bool first = engine->RunUntil([&] { return record(); }, 60 * 200);
  ASSERT_TRUE(first);
  EXPECT_NEAR(tt->timerForHelicoopter, 60.f + firstRandom, 0.05f);
  EXPECT_FLOAT_EQ(calls[0].ai, 0.1f);
  EXPECT_FLOAT_EQ(calls[0].stay, 80.f);
  ASSERT_TRUE(manager->enemyHelicoopter);
  EXPECT_TRUE(manager->helicoopterActivated);
  // While it is live every pass of the threshold is refused and costs 3 s.
  tt->randomTimeHelicoopter = 0.f;
  const float timer = tt->timerForHelicoopter;
  engine->RunFrames(1);
  EXPECT_NEAR(tt->timerForHelicoopter, timer + platform::Time::deltaTime() - 3.f, 1e-3f);
  EXPECT_FALSE(record());

  // Gone: the next one comes with AI level 0.2 and a stay of 120 s.
  platform::Destroy(manager->enemyHelicoopter.get());
  ASSERT_TRUE(engine->RunUntil([&] { return record(); }, 60 * 400));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[1].ai, 0.2f);
  EXPECT_FLOAT_EQ(calls[1].stay, 120.f);

  // A tunnel on the road refuses it.
  platform::Destroy(manager->enemyHelicoopter.get());
  engine->RunFrames(1);
  manager->listOfRoadpack.back()->gameObject()->name = "City_Tunnle_1";
  EXPECT_FALSE(manager->CheckCanAddHeli());
  EXPECT_FALSE(manager->InitHelicoopter(0.5f, 10.f, 0.f, 0.f));
}

TEST_F(TimeTrialTest, TheBikeStartsOnAWholeLaneAtFive) {
  for (int i = 0; i < 20; ++i) {
    OpenTimeTrial(i % 4, 0.f);
    engine->RunFrames(1);  // the controller's first frame
    const platform::Vector3 p = bike->transform()->position();
    EXPECT_FLOAT_EQ(p.z, 5.f);
    EXPECT_FLOAT_EQ(p.x, std::round(p.x));
    EXPECT_GE(p.x, -5.f);
    EXPECT_LE(p.x, 4.f);
    manager->QuiteGame();
    engine->RunFrames(1);
  }
}

}  // namespace
}  // namespace game::testing_run
