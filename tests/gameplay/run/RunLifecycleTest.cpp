// Opening runs: the OpenGame dispatch table, Init from a dirty state.
#include <string>
#include <vector>

#include "RunFixture.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "platform/core/Log.h"
#include "support/AnalyticsProbe.h"
#include "support/HudProbe.h"
#include "support/ResultsRecorder.h"

namespace game::testing_run {
namespace {

using GameType = Manager::GameType;

struct DispatchCase {
  const char* label;
  GameType mode;
  bool isBot;
  bool levelMode;
  GameType modeAfter;
  const char* controller;  // "tt", "race", "online" or "" (none)
  bool road;               // a road is laid
  bool freeRoundSpent;
  const char* event;  // EventPlayingGame's type
};

class OpenGameTest : public RunTest {};

TEST_F(OpenGameTest, DispatchTable) {
  const DispatchCase cases[] = {
      {"time trial", GameType::TimeTrial, true, false, GameType::TimeTrial, "tt", true, true, "TimeTrial"},
      {"quick race", GameType::Race, true, false, GameType::Race, "race", true, true, "Race"},
      {"campaign race", GameType::Race, false, true, GameType::Race, "race", true, true, "Race"},
      {"bot race", GameType::Multiplayer, true, false, GameType::Race, "race", true, true, "Multiplayer"},
      {"online race", GameType::Multiplayer, false, false, GameType::Multiplayer, "online", true, true,
       "Multiplayer"},
      {"matchmaking", GameType::MultiplayerMatchMaking, false, false, GameType::MultiplayerMatchMaking, "",
       false, false, "Mathcmaking"},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::AnalyticsProbe analytics(prefsDir.path());
    testsupport::AnalyticsProbe::Ensure();
    if (HUDPage* hud = HUDPage::Cached()) hud->Hide();
    db->settings.LevelMode = c.levelMode;
    auto* motor = db->VehiclesProfile.Current();
    ASSERT_NE(motor, nullptr);
    motor->FreeRoundReady = true;
    Manager::FpsMode = true;
    const int ttRounds = manager->timetrialRoundPlayed, raceRounds = manager->raceRoundPlayed;

    manager->gameMode = c.mode;
    manager->isBot = c.isBot;
    manager->OpenGame();

    EXPECT_EQ(manager->gameMode, c.modeAfter);
    EXPECT_TRUE(manager->gameStart);
    EXPECT_FALSE(manager->finishedGame);
    const std::string controller = c.controller;
    EXPECT_EQ(static_cast<bool>(manager->TimeTrialGame), controller == "tt");
    EXPECT_EQ(static_cast<bool>(manager->RaceGame), controller == "race");
    EXPECT_EQ(static_cast<bool>(manager->MultiPlayerGame), controller == "online");
    EXPECT_EQ(LivePieces() > 0, c.road);
    const bool hudShown = HUDPage::Cached() && HUDPage::Cached()->show;
    EXPECT_EQ(static_cast<bool>(manager->MatchMakingRoom) || !hudShown,
              c.mode == GameType::MultiplayerMatchMaking);
    EXPECT_EQ(hudShown, c.road);
    EXPECT_EQ(!motor->FreeRoundReady, c.freeRoundSpent);
    // "PlayingGame:<mode>:<location>": the mode's name.
    std::vector<std::string> events;
    for (const std::string& e : testsupport::AnalyticsProbe::Design("PlayingGame:"))
      events.push_back(e.substr(0, e.find(':')));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], c.event);
    EXPECT_EQ(manager->timetrialRoundPlayed - ttRounds, controller == "tt" ? 1 : 0);
    if (c.mode != GameType::MultiplayerMatchMaking) {
      EXPECT_FALSE(Manager::FpsMode);
    }
    if (c.mode == GameType::TimeTrial || c.mode == GameType::Race) {
      EXPECT_FALSE(manager->isBot);
    }
    EXPECT_EQ(manager->raceRoundPlayed - raceRounds,
              (controller == "race" && c.mode == GameType::Race) ? 1 : 0);

    manager->QuiteGame();
    engine->RunFrames(1);  // the controllers are gone at the end of the frame
  }
}

TEST_F(OpenGameTest, RacesKeepTheirIndexInsideTheirTables) {
  // The campaign's stored level past the end of its chapter plays the chapter's last level.
  db->settings.LevelMode = true;
  db->levelManager.chapterIndex = 0;
  db->levelManager.levelIndex = 99;
  manager->gameMode = GameType::Race;
  manager->OpenGame();
  EXPECT_EQ(manager->raceIndex, db->levelManager.ChapterLength() - 1);
  manager->QuiteGame();
  engine->RunFrames(1);

  // The quick race past its match table plays the table's last match.
  db->settings.LevelMode = false;
  manager->raceIndex = 1000;
  manager->gameMode = GameType::Race;
  manager->OpenGame();
  ASSERT_TRUE(manager->RaceGame);
  const int matches = static_cast<int>(manager->RaceGame->matchBase.size());
  ASSERT_GT(matches, 0);
  EXPECT_EQ(manager->raceIndex, matches - 1);
}

TEST_F(OpenGameTest, AnUnknownGameTypeOpensNothing) {
  platform::LogCapture cap;
  manager->gameMode = static_cast<GameType>(7);
  manager->OpenGame();
  EXPECT_FALSE(manager->gameStart);
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_EQ(LivePieces(), 0);
  EXPECT_TRUE(cap.Contains("unknown game type", platform::LogLevel::Error));
}

TEST_F(OpenGameTest, MatchmakingBuildsNoRoadAndAppliesNoWeather) {
  manager->currentWeather = WeatherEnum::Matrix;  // no run template uses it
  manager->gameMode = GameType::MultiplayerMatchMaking;
  manager->OpenGame();
  EXPECT_EQ(LivePieces(), 0);
  EXPECT_EQ(manager->currentWeather, WeatherEnum::Matrix);
  // Opening a road run afterwards removes the waiting room.
  manager->gameMode = GameType::TimeTrial;
  manager->OpenGame();
  engine->RunFrames(1);
  EXPECT_FALSE(manager->MatchMakingRoom);
  EXPECT_EQ(manager->currentWeather, manager->weatherProperty.weatherBase);
}

class InitTest : public RunTest {};

TEST_F(InitTest, NoWaitOfAPreviousRunReachesTheNext) {
  std::vector<StatisticsPage::StatisticsClass> shown;
  testsupport::ResultsRecorder::Install(shown);
  auto results = [&] { return static_cast<int>(shown.size()); };

  // A time trial ends: its end-of-run wait (3 s real time) is pending...
  OpenTimeTrial(0, 100.f);
  engine->RunFor(1.0);
  manager->GameOver(3, 0);
  engine->RunFor(1.0);
  // ...when a race opens in the same manager; the race then dies: its continue offer
  // (1.5 s) is pending when the next time trial opens.
  db->settings.LevelMode = false;
  manager->raceIndex = 0;
  manager->gameMode = GameType::Race;
  manager->OpenGame();
  engine->RunFor(0.5);
  manager->GameOver(3, 0);
  EXPECT_TRUE(manager->finishedGame);
  engine->RunFor(0.5);
  manager->gameMode = GameType::TimeTrial;
  manager->OpenGame();
  Speed(100.f);
  engine->RunFor(6.0);

  EXPECT_EQ(results(), 0);
  EXPECT_FALSE(hudprobe::ContinueOffered());
  EXPECT_FALSE(manager->finishedGame);
  EXPECT_TRUE(manager->gameStart);
  EXPECT_GT(LivePieces(), 0);
  EXPECT_GT(manager->gameTime, 5.9f);
}

TEST_F(InitTest, ARunOpensAtFullTimeAndFreshCounters) {
  TimeManager::Pause();
  Manager::slowValue = 0.3f;
  manager->CollectItemCounter = 4;
  manager->CollectedItem = 2;
  manager->gameTime = 50.f;
  OpenTimeTrial(1, 100.f);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FALSE(TimeManager::pauseGame);
  EXPECT_FLOAT_EQ(Manager::slowValue, 1.f);
  EXPECT_EQ(manager->CollectItemCounter, 0);
  EXPECT_EQ(manager->CollectedItem, 0);
  EXPECT_FLOAT_EQ(manager->gameTime, 0.f);
  EXPECT_FLOAT_EQ(manager->sideMoveLimit, 5.4f);
  EXPECT_FLOAT_EQ(manager->sideMoveOffset, 0.f);
  // The first frame's speed becomes both the slowest and the fastest of the run.
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(manager->minSpeed, 100.f);
  EXPECT_FLOAT_EQ(manager->maxSpeed, 100.f);
  // The location's first start piece is the piece the bike is on.
  ASSERT_TRUE(manager->currentPlayingRoadPack);
  EXPECT_EQ(manager->currentPlayingRoadPack.get(), manager->listOfRoadpack.front().get());
  EXPECT_EQ(GameHooks::gameMode(), 0);
}

}  // namespace
}  // namespace game::testing_run
