// Campaign races through the headless runner on the shipped content, one process per
// chapter: its first and last level (and, in the first chapter, a Collect and a Bonuss
// level, so every match type is played), each with the throttle held to its end (the line,
// or a death whose continue offer runs out).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameRaceGroup.h"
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

class HeadlessRaceTest : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessRaceTest, AChaptersFirstAndLastLevelsPlayToTheirEnd) {
  const int chapter = GetParam();
  testsupport::TempDir prefsDir;
  ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
  RoadPackManager::ResetCounters();
  {
    platform::Engine engine(NL_RESOURCES_DIR);
    platform::AddStandardSystems(engine);
    // Seeded like a --seed run, so each chapter plays the same races every time.
    platform::SeedRun(7);
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    DatabaseManager* db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);

    ASSERT_LT(chapter, static_cast<int>(db->levelManager.chapters.size()));
    const int last =
        static_cast<int>(db->levelManager.chapters[static_cast<size_t>(chapter)].Levels.size()) - 1;
    std::vector<std::pair<int, int>> levels{{chapter, 0}, {chapter, last}};
    if (chapter == 0) {
      // A Collect and a Bonuss level besides; with the other chapters' first and last
      // levels every match type is played.
      levels.insert(levels.begin() + 1, {{0, 2}, {0, 4}});
      std::set<matchType> types;
      for (auto [c, l] : levels) types.insert(db->levelManager.GetLevel(c, l).MatchBase.type);
      for (size_t c = 1; c < db->levelManager.chapters.size(); ++c) {
        types.insert(db->levelManager.chapters[c].Levels.front().MatchBase.type);
        types.insert(db->levelManager.chapters[c].Levels.back().MatchBase.type);
      }
      EXPECT_EQ(types.size(), 5u);
    }

    HeadlessRunOptions options;
    options.mode = "race";
    options.level = std::to_string(chapter) + ".0";
    ASSERT_TRUE(StartHeadlessRun(options));
    platform::LogCapture log;
    // A race has ended once the run is cleared: its controller is gone.
    auto running = [] {
      Manager* m = Manager::Instance();
      return m && m->RaceGame;
    };
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto [c, l] = levels[i];
      if (i == 0) {
        ASSERT_TRUE(engine.RunUntil(running, 900)) << "the runner opened no race";
      } else {
        Manager* manager = Manager::Instance();
        ASSERT_NE(manager, nullptr);
        db->levelManager.chapterIndex = c;
        db->levelManager.levelIndex = l;
        manager->gameMode = Manager::GameType::Race;
        manager->OpenGame();
        ASSERT_TRUE(manager->RaceGame) << c << "." << l;
      }
      // Three minutes at most: a level ends well before.
      EXPECT_TRUE(engine.RunUntil([&] { return !running(); }, 60 * 180)) << "level " << c << "." << l;
      std::string line;
      AppendRunSummary(line);
      EXPECT_EQ(line.find(" rank=-1"), std::string::npos) << c << "." << l << ": " << line;
      EXPECT_NE(line.find(" win="), std::string::npos) << line;
      engine.RunFrames(2);
    }
    for (const auto& l : log.lines())
      if (l.level >= platform::LogLevel::Error) {
        EXPECT_EQ(l.text.find("GameRaceGroup"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("EnemyController"), std::string::npos) << l.text;
      }
  }
  platform::Resources::ClearCache();
  platform::PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(Chapters, HeadlessRaceTest, ::testing::Range(0, 6));

}  // namespace
}  // namespace game
