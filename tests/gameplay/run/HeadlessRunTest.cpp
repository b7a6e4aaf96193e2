// The headless time trial on the shipped content: the boot scene, the game scene, the real
// road of each location, the stand-in bike at a steady speed.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game {
namespace {

class HeadlessRunTest : public ::testing::TestWithParam<int> {
 protected:
  testsupport::TempDir prefsDir;
  std::unique_ptr<platform::Engine> engine;

  void SetUp() override {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    RoadPackManager::ResetCounters();
    // A seeded road: unseeded traffic now and then stands where the riderless bike slows.
    platform::SeedRun(5);
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    ASSERT_TRUE(engine->scenes().LoadScene(0));
  }
  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
  }
};

TEST_P(HeadlessRunTest, ATimeTrialRunsOnAndItsRoadStaysBounded) {
  const int location = GetParam();
  HeadlessRunOptions options;
  options.mode = "timetrial";
  options.location = location;
  ASSERT_TRUE(StartHeadlessRun(options));
  platform::LogCapture cap;
  engine->RunFor(30.0);
  Manager* manager = Manager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->finishedGame);
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  const int64_t livePieces = RoadPackManager::piecesSpawned - RoadPackManager::piecesRemoved;
  const int64_t liveCars = RoadPackManager::carsSpawned - RoadPackManager::carsDestroyed;
  EXPECT_GT(RoadPackManager::piecesRemoved, 5);
  // A minute more: the road and its traffic stay as large as they were.
  engine->RunFor(30.0);
  EXPECT_LE(RoadPackManager::piecesSpawned - RoadPackManager::piecesRemoved, livePieces + 2);
  EXPECT_LE(RoadPackManager::carsSpawned - RoadPackManager::carsDestroyed, liveCars + 20);
  // 60 s at 120: 12 distance units.
  EXPECT_NEAR(manager->distance, 12.f, 0.1f);
  // Nothing the run itself does goes wrong (content faults of other parts are theirs).
  for (const auto& l : cap.lines()) {
    if (l.level < platform::LogLevel::Error) continue;
    EXPECT_EQ(l.text.rfind("Manager:", 0), std::string::npos) << l.text;
    EXPECT_EQ(l.text.rfind("headless:", 0), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("RoadLocationManager"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("Road content"), std::string::npos) << l.text;
  }

  std::string line = "frames=1";
  AppendRunSummary(line);
  EXPECT_NE(line.find(" distance=1"), std::string::npos) << line;
  EXPECT_NE(line.find(" pieces_spawned="), std::string::npos);
  EXPECT_NE(line.find(" cars_destroyed="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locations, HeadlessRunTest, ::testing::Values(0, 1, 2, 3));

TEST(HeadlessRunOptionsTest, BadOptionsAreRefused) {
  platform::Engine engine(NL_RESOURCES_DIR);
  platform::LogCapture cap;
  struct Case {
    const char* mode;
    int location;
    float speed;
  } cases[] = {{"race", 0, 120.f},
               {"timetrail", 0, 120.f},
               {"timetrial", 4, 120.f},
               {"timetrial", -1, 120.f},
               {"timetrial", 0, -1.f}};
  for (const Case& c : cases) {
    HeadlessRunOptions o;
    o.mode = c.mode;
    o.location = c.location;
    o.standInSpeed = c.speed;
    EXPECT_FALSE(StartHeadlessRun(o)) << c.mode << " " << c.location;
  }
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 5);
}

}  // namespace
}  // namespace game
