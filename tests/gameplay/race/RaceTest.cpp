// The race controller on the game scene with the shipped race templates and a short test
// road: rewards and prices, the end of each match type, the finish rules, the rival set-up
// and the refusal of a Boss match without a boss.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseContentCheck.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/RunFixture.h"
#include "gameplay/world/Health.h"
#include "platform/audio/AudioSource.h"
#include "support/ResultsRecorder.h"

namespace game::testing_race {
namespace {

// The City table's match types by index (resources/Games/RaceGroup_City.json).
constexpr int kTutorial = 0, kRace = 1, kCollect = 3, kBonus = 5, kBoss = 10;

class RaceTest : public testing_run::RunTest {
 protected:
  std::vector<StatisticsPage::StatisticsClass> results;

  void SetUp() override {
    RunTest::SetUp();
    testsupport::ResultsRecorder::Install(results);
    db->settings.LevelMode = false;
    // A player past the first start: the HUD's controller tutorial (a new player's first
    // level) does not pause these races.
    db->newUser = false;
  }
  void ResetStatics() override { RunTest::ResetStatics(); }

  GameRaceGroup* OpenQuick(int index) {
    RoadLocationManager::Instance()->currentLocationIndex = 0;
    manager->gameMode = Manager::GameType::Race;
    manager->raceIndex = index;
    manager->OpenGame();
    Speed(100.f);
    return manager->RaceGame.get();
  }
};

TEST_F(RaceTest, RewardAndPriceFormulas) {
  struct Case {
    int matchReward, rankDoneFactor, index;
    int reward, quickPrice;
  } cases[] = {
      {0, 1, 0, 500, 50},                              // the level formula, the lowest price
      {0, 1, 25, 4250, 1000},                          // the highest price
      {0, 1, 4, 1100, 200},   {1200, 3, 7, 400, 350},  // a level with 2 stars pays a third
      {1200, 0, 2, 0, 100},                            // no divisor: nothing
  };
  for (const Case& c : cases) {
    MatchBase m;
    m.matchReward = c.matchReward;
    m.rankDoneFactor = c.rankDoneFactor;
    EXPECT_EQ(m.MatchReward(c.index), c.reward)
        << c.matchReward << "/" << c.rankDoneFactor << " at " << c.index;
    EXPECT_EQ(MatchBase::MatchPrice(c.index), c.quickPrice) << c.index;
  }
  GameRaceGroup* race = OpenQuick(kRace);
  ASSERT_NE(race, nullptr);
  race->currentMatch.matchReward = 0;
  GameRaceGroup::currentLevelindex = 1;
  EXPECT_EQ(race->GetReward(0, true), 650);
  EXPECT_EQ(race->GetReward(1, true), 325);  // int(650 / 2)
  EXPECT_EQ(race->GetReward(2, false), 216);
  EXPECT_EQ(race->ContinuePrice(), 50);
  // A campaign level paying 1200 with 2 stars: 400, and a continue costs a quarter.
  db->settings.LevelMode = true;
  race->currentMatch.matchReward = 1200;
  race->currentMatch.SetDoneRank(3);
  EXPECT_EQ(race->GetReward(0, true), 400);
  EXPECT_EQ(race->ContinuePrice(), 100);
  // A lost match of another type pays its base.
  race->currentMatch.type = matchType::Collect;
  EXPECT_EQ(race->GetReward(3, false), 400);
}

TEST_F(RaceTest, EachMatchTypeEndsWithItsRankRewardAndWin) {
  struct Case {
    int index;
    const char* situation;
    std::function<void(GameRaceGroup*, Manager*)> arrange;
    int rank, reward;
    bool win;
  } cases[] = {
      {kRace, "first", [](GameRaceGroup* r, Manager*) { r->myRank = 0; }, 0, 650, true},
      {kRace, "second", [](GameRaceGroup* r, Manager*) { r->myRank = 1; }, 1, 325, true},
      {kRace, "last", [](GameRaceGroup* r, Manager*) { r->myRank = 3; }, 3, 0, false},
      {kBoss, "boss beaten",
       [](GameRaceGroup* r, Manager* m) {
         r->raceCurrentEnemies.front()->health->health = 0.f;
         m->gameTime = 1000.f;
       },
       0, 2000, true},
      {kBoss, "time up", [](GameRaceGroup*, Manager* m) { m->gameTime = 1000.f; }, 3, 0, false},
      {kBonus, "run", [](GameRaceGroup*, Manager*) {}, 0, 0, true},
      {kCollect, "all collected",
       [](GameRaceGroup* r, Manager* m) { m->CollectedItem = r->currentMatch.CollectItemTarget; }, 0, 950,
       true},
      {kCollect, "one short",
       [](GameRaceGroup* r, Manager* m) { m->CollectedItem = r->currentMatch.CollectItemTarget - 1; }, 3, 0,
       false},
      {kTutorial, "run", [](GameRaceGroup*, Manager*) {}, 0, 500, true},
  };
  for (const Case& c : cases) {
    results.clear();
    GameRaceGroup* race = OpenQuick(c.index);
    ASSERT_NE(race, nullptr) << c.index;
    engine->RunFrames(2);
    c.arrange(race, manager);
    engine->RunFrames(1);  // the race sees what was arranged (a fallen boss) on its frame
    race->EndRaceGroup(bike);
    engine->RunFor(0.3);
    race->EndRaceGroup(bike);  // a second line during the end wait ends nothing
    engine->RunFor(4.0);
    ASSERT_EQ(results.size(), 1u) << c.index << " " << c.situation;
    EXPECT_EQ(results[0].rankStatic, c.rank) << c.index << " " << c.situation;
    EXPECT_EQ(results[0].raceRewardCoin, c.reward) << c.index << " " << c.situation;
    EXPECT_EQ(results[0].Win, c.win) << c.index << " " << c.situation;
    EXPECT_FALSE(manager->RaceGame);  // cleared
  }
}

TEST_F(RaceTest, FinishRulesAskTheRoadForItsEnd) {
  GameRaceGroup* race = OpenQuick(kRace);
  ASSERT_NE(race, nullptr);
  RoadPackManager* road = RoadPackManager::Instance();
  AlignTo(30);
  engine->RunFrames(30);
  EXPECT_FALSE(road->endGame);  // the bike has not ridden the race's length yet
  race->raceDistance = manager->distance - 0.001f;
  const float length = race->raceDistance;
  engine->RunFrames(30);
  EXPECT_TRUE(road->endGame);
  EXPECT_FLOAT_EQ(race->raceDistance, length + 10.f);
  engine->RunFrames(30);
  EXPECT_FLOAT_EQ(race->raceDistance, length + 10.f);  // asked once: the road is ending
  manager->ClearGame();

  // Collect: the road's cap is a share of the target (floating point), and the target
  // reached ends the road at the next 30th frame.
  race = OpenQuick(kCollect);
  const MatchBase& m = race->currentMatch;
  EXPECT_EQ(m.CollectItemMax, static_cast<int>((400.f - static_cast<float>(m.startGameDifficulity)) / 200.f *
                                                   static_cast<float>(m.CollectItemTarget) +
                                               static_cast<float>(m.CollectItemTarget)));
  AlignTo(30);
  manager->CollectedItem = m.CollectItemTarget;
  engine->RunFrames(30);
  EXPECT_TRUE(RoadPackManager::Instance()->endGame);
  manager->ClearGame();

  // Boss: killed before its time, the bike celebrates (the latch keeps it to once).
  race = OpenQuick(kBoss);
  ASSERT_EQ(race->raceCurrentEnemies.size(), 1u);
  EnemyController* boss = race->raceCurrentEnemies.front().get();
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->Boss);
  engine->RunFrames(2);
  EXPECT_FLOAT_EQ(boss->health->health, static_cast<float>(race->currentMatch.bossPower));
  // Struck down (as the bike's blow fells it): the crowd cheers once, however often it is
  // felled again, and not when the run is cleared.
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio && audio->SFX.Statistic.applause.audioClip);
  auto applause = [&] {
    int n = 0;
    for (platform::AudioSource* a : platform::FindObjectsOfType<platform::AudioSource>(true))
      n += a->isPlaying() && a->clip() == audio->SFX.Statistic.applause.audioClip ? 1 : 0;
    return n;
  };
  boss->SideDead(true);
  boss->SideDead(false);
  engine->RunFrames(95);
  EXPECT_TRUE(RoadPackManager::Instance()->endGame);
  EXPECT_TRUE(race->bossDestroyed);
  EXPECT_EQ(applause(), 1);
  manager->ClearGame();
  engine->RunFrames(2);
  EXPECT_EQ(applause(), 1);
}

TEST_F(RaceTest, RivalsAreSetUpToTheCountWithTheirSpeedsAndHitPoints) {
  GameRaceGroup* race = OpenQuick(kRace);
  ASSERT_NE(race, nullptr);
  const MatchBase& m = race->currentMatch;
  ASSERT_EQ(static_cast<int>(race->raceCurrentEnemies.size()), m.enemyCount);
  engine->RunFrames(2);
  for (int j = 0; j < m.enemyCount; ++j) {
    EnemyController* rider = race->raceCurrentEnemies[static_cast<size_t>(j)].get();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->idInRace, j);
    EXPECT_EQ(rider->allEnemyInRace, m.enemyCount);
    EXPECT_EQ(rider->AiLevel, 1);
    EXPECT_FLOAT_EQ(rider->maxSpeed, static_cast<float>(j - m.enemyCount + m.enemySpeed));
    EXPECT_EQ(rider->EscapeDistance, 150 + m.startGameDifficulity);
    EXPECT_FLOAT_EQ(rider->initHealth, static_cast<float>(m.startGameDifficulity));
    EXPECT_NE(rider->weapon, nullptr);
  }
  manager->ClearGame();

  // Every template too fast for the bike: the budget of 20 tries runs out and the race
  // still gets its rivals; a match's own power sets their hit points.
  race = OpenQuick(kRace);
  race->ClearEnemy();
  race->matchBase[kRace].enemyPower = 77;
  race->matchBase[kRace].enemyCount = 5;
  for (auto& e : race->enemies) e.maxLevel = 1000;
  db->VehiclesProfile.Current()->speed._base = 1.f;
  platform::Rng rng(5);
  race->rng = &rng;
  ASSERT_TRUE(race->InitRace(kRace));
  ASSERT_EQ(race->raceCurrentEnemies.size(), 5u);
  engine->RunFrames(2);
  for (auto& r : race->raceCurrentEnemies) EXPECT_FLOAT_EQ(r->initHealth, 77.f);
}

TEST_F(RaceTest, ABossMatchWithoutABossDoesNotOpen) {
  GameRaceGroup* race = OpenQuick(kBonus);
  ASSERT_NE(race, nullptr);
  race->matchBase[kBoss].boss = {};
  platform::LogCapture log;
  EXPECT_FALSE(race->InitRace(kBoss));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("names no boss template"));

  // The content check refuses it too.
  MatchBase boss;
  boss.type = matchType::Boss;
  boss.racePathLenght = 3.f;
  Level level;
  level.MatchBase = boss;
  db->levelManager.chapters[0].Levels.push_back(level);
  const auto errors = DatabaseContentCheck::Run(*db);
  bool found = false;
  for (const auto& e : errors)
    found = found || e.find("Boss match without a boss template") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace game::testing_race

namespace game::testing_race {
namespace {

TEST_F(RaceTest, AWonCampaignLevelRaisesTheStoredProgress) {
  db->settings.LevelMode = true;
  LevelManager& levels = db->levelManager;
  ASSERT_EQ(levels.recordChapterIndex, 0);
  ASSERT_EQ(levels.recordLevelIndex, 0);
  manager->gameMode = Manager::GameType::Race;
  manager->OpenGame();
  GameRaceGroup* race = manager->RaceGame.get();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->currentMatch.type, matchType::Tutorial);  // the campaign's first level
  EXPECT_EQ(race->currentMatch.rankDoneFactor, 1);          // no stars yet
  engine->RunFrames(2);
  race->EndRaceGroup(bike);
  engine->RunFor(4.5);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Win);
  EXPECT_EQ(results[0].raceRewardCoin, levels.GetLevel(0, 0).MatchBase.MatchReward(0));
  EXPECT_EQ(levels.recordLevelIndex, 1);
  EXPECT_EQ(levels.GetLevel(0, 0).rank, 3);  // first: three stars
}

}  // namespace
}  // namespace game::testing_race
