// The end of a run: GameOver, the continue offer, the end-of-run wait with the coins and
// records in the preference store, ClearGame, leaving, the pause guard and coins.
#include <string>
#include <vector>

#include "RunFixture.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsProbe.h"
#include "support/HudProbe.h"
#include "support/ResultsRecorder.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/popups/StatisticPopUp.h"

namespace game::testing_run {
namespace {

using GameType = Manager::GameType;
using platform::PlayerPrefs;

// Drives a run to its end by calling the manager directly, then compares what was reported, what
// was stored and what is left in the scene. The fixture opens the run and sets the bike's speed
// and health, since the bike's own behaviours are off. GameOver then starts a wait whose length
// depends on how the run ended, and the finished statistics land in `results`. Waits are checked
// from both sides, just before and just after they expire. The later fixtures cover the pause
// guard, the counters with their messages, and the coin balance.
class RunEndTest : public RunTest {
 protected:
  std::vector<StatisticsPage::StatisticsClass> results;

  void SetUp() override {
    RunTest::SetUp();
    // Installed after the base set-up, which resets the statics and builds the engine and the
    // manager this recorder reports on.
    testsupport::ResultsRecorder::Install(results);
  }

  // A dead bike also stops, so the world root stays where the teardown put it.
  void Die() {
    // Zero health does not end the run by itself here. It makes the next GameOver treat the bike
    // as dead: a 1 s wait in a time trial, the continue offer in a race.
    bike->playerHealth = 0.f;
    Speed(0.f);
  }

  // `index` picks the match. Mode and index must be set before OpenGame, which builds the run from
  // them; the speed is set afterwards, as in OpenTimeTrial.
  void OpenQuickRace(int index = 0) {
    db->settings.LevelMode = false;
    manager->raceIndex = index;
    manager->gameMode = GameType::Race;
    manager->OpenGame();
    Speed(100.f);
  }

  // What no run may leave behind once it is cleared and the frame has ended.
  void ExpectNoRunObjects() {
    // Destroyed objects go at the end of the frame, so callers run one frame after the clear
    // before coming here.
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_TRUE(manager->listOfRoadpack.empty());
    EXPECT_TRUE(platform::FindObjectsOfType<RoadPackController>(true).empty());
    EXPECT_TRUE(platform::FindObjectsOfType<GameTimeTrial>(true).empty());
    EXPECT_TRUE(platform::FindObjectsOfType<GameRaceGroup>(true).empty());
    EXPECT_FALSE(manager->TimeTrialGame);
    EXPECT_FALSE(manager->RaceGame);
    EXPECT_FALSE(manager->enemyHelicoopter);
    // The scroll moves the root along z, so a root left elsewhere would shift where the next run's
    // road begins.
    EXPECT_EQ(Root()->position(), platform::Vector3(0.f, 0.f, 0.f));
  }
};

TEST_F(RunEndTest, ATimeTrialDeathCreditsTheCoinsWritesTheRecordAndClearsTheRun) {
  GameTimeTrialData& record = db->gameTimeTrialData[0];
  // Read before the run, because the credit changes the total that the later checks are measured
  // against.
  const int coinsBefore = record.CoinsAll;
  OpenTimeTrial(0, 120.f);
  engine->RunFor(20.0);
  manager->InGameCoinProcces(5);
  manager->InGameCoinProcces(2);
  manager->AcrobaticsMovement(false);
  manager->JumpCount();
  manager->DestroyedItem(2, "Traffic_Car_1");
  // Kept now because clearing the run sets the manager's distance back to 0. At 120 for 20 s it is
  // about 120 x 20 / 600 = 4.
  const float distance = manager->distance;
  ASSERT_GT(distance, 3.f);

  Die();
  manager->GameOver(3, 0);
  manager->GameOver(3, 0);  // a run ends once
  EXPECT_TRUE(manager->finishedGame);
  // 0.9 s and then 0.2 s more bracket the 1 s wait: nothing may be reported or credited at 0.9,
  // and both must be done by 1.1.
  engine->RunFor(0.9);
  EXPECT_TRUE(results.empty());
  // The fallback of -1 tells a key that was never written from a stored total of 0.
  EXPECT_EQ(PlayerPrefs::GetInt(record.keyCoins(), -1), coinsBefore);
  engine->RunFor(0.2);  // a dead bike's wait is 1 s of real time
  ASSERT_EQ(results.size(), 1u);

  const StatisticsPage::StatisticsClass& s = results[0];
  EXPECT_FLOAT_EQ(s.distance, distance);
  // Both pick-ups, 5 + 2. The recorded entry keeps its values although the manager's own counters
  // are reset below.
  EXPECT_EQ(s.earnedCoins, 7);
  EXPECT_EQ(s.acrobaticMovementsCount, 1);
  EXPECT_EQ(s.jumpCount, 1);
  EXPECT_EQ(s.destroyedGameObj, 2);
  // The rank is GameOver's first argument, handed through unchanged.
  EXPECT_EQ(s.rankStatic, 3);
  EXPECT_FALSE(s.Win);
  EXPECT_TRUE(s.newRecord);
  EXPECT_EQ(s.gameType, Manager::GameType::TimeTrial);

  // In the preference store: the coins added to the location's total, the record distance.
  EXPECT_EQ(PlayerPrefs::GetInt(record.keyCoins(), -1), coinsBefore + 7);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(record.keyDistance(), -1.f), distance);

  engine->RunFrames(1);
  ExpectNoRunObjects();
  EXPECT_EQ(manager->earnedCoins, 0);
  EXPECT_EQ(manager->acrobaticMovements, 0);
  EXPECT_EQ(manager->destroyedItem, 0);
  EXPECT_FLOAT_EQ(manager->distance, 0.f);
  EXPECT_FLOAT_EQ(manager->initialDifficulty, 10.f);
  // The continue offer is available again for the next run.
  EXPECT_TRUE(manager->racHasContinue);
  EXPECT_TRUE(manager->gameStart);  // a time trial leaves it for the next Init
  EXPECT_TRUE(manager->finishedGame);
  // Long enough for a second end to show up, had the repeated GameOver started its own wait.
  engine->RunFor(5.0);
  EXPECT_EQ(results.size(), 1u);
}

// At 100 for 9 s the distance is 100 x 9 / 600 = 1.5, inside the band where no record is offered
// during the ride.
TEST_F(RunEndTest, TheFinalDistanceIsOfferedAsTheRecordBeforeTheStatisticsAreReset) {
  // A short run never offers a record on the way (2 or less), only at its end.
  GameTimeTrialData& record = db->gameTimeTrialData[2];
  // With no earlier record, 1.5 is enough to beat it.
  record.RecordDistance = 0.f;
  OpenTimeTrial(2, 100.f);
  // Cleared after opening, so that a message from the opening itself cannot count.
  hudprobe::ClearFeedback();
  engine->RunFor(9.0);
  const float distance = manager->distance;
  ASSERT_GT(distance, 1.f);
  ASSERT_LE(distance, 2.f);
  // The bike keeps its speed during the wait, yet the stored record must equal the distance read
  // before this call: distance stops counting once the run is finished.
  manager->GameOver(3, 0);  // alive: 3 s
  engine->RunFor(2.9);
  EXPECT_TRUE(results.empty());
  engine->RunFor(0.2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(record.keyDistance(), -1.f), distance);
  EXPECT_FALSE(hudprobe::FeedbackShown(5)) << "no new-record message";
}

TEST_F(RunEndTest, TheNewRecordMessageShowsOncePastTwo) {
  db->gameTimeTrialData[0].RecordDistance = 0.f;
  OpenTimeTrial(0, 100.f);
  hudprobe::ClearFeedback();
  // 100 x 11 / 600 is about 1.83. The 20 s that follow bring it to about 5.17, well past the
  // threshold.
  engine->RunFor(11.0);  // distance below 2
  EXPECT_FALSE(hudprobe::FeedbackShown(5));
  EXPECT_FALSE(manager->TimeTrialNewRecord);
  engine->RunFor(20.0);
  EXPECT_TRUE(hudprobe::FeedbackShown(5));
  EXPECT_EQ(hudprobe::Text(HUDPage::Cached()->oldRecordTxt), "new Record");
  EXPECT_TRUE(manager->TimeTrialNewRecord);
}

TEST_F(RunEndTest, ARaceWonCreditsTheRaceRecordAfterThreeSecondsAndAHalf) {
  GameRaceGroupData& record = db->gameRaceGroupData[0];
  // Starts from a known record of 0, so the stored 1 below can come only from this win.
  record.SetTestRecord(0);
  const int coinsBefore = record.CoinsAll;
  OpenQuickRace();
  engine->RunFor(5.0);
  manager->InGameCoinProcces(11);
  manager->gameStart = false;  // the race controller's own GameOver
  Speed(0.f);
  manager->GameOver(0, 300);
  // 3.3 s and then 0.3 s more bracket the 3.5 s a won race waits, half a second longer than a loss
  // with a living bike.
  engine->RunFor(3.3);
  EXPECT_TRUE(results.empty());
  engine->RunFor(0.3);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Win);
  EXPECT_EQ(results[0].raceRewardCoin, 300);
  // The reward of 300 travels separately in the statistics. The stored total has grown by the 11
  // picked-up coins alone at this point.
  EXPECT_EQ(PlayerPrefs::GetInt(record.keyCoins(), -1), coinsBefore + 11);
  EXPECT_EQ(PlayerPrefs::GetInt(record.KeyRecord(), -1), 1);
  EXPECT_EQ(manager->comboFail, 0);
  engine->RunFrames(1);
  ExpectNoRunObjects();
}

TEST_F(RunEndTest, ARaceLostTwiceOpensTheHintAndWritesNothing) {
  GameRaceGroupData& record = db->gameRaceGroupData[0];
  record.SetTestRecord(0);
  const int coinsBefore = record.CoinsAll;
  // The hint is the message dialog with the hint title.
  auto hintShown = [] {
    // The popup may not exist yet after the first loss, so each pointer is tested before the title
    // is compared.
    PopUp* popup = PopUp::Cached();
    return popup && popup->show && popup->titleTxt &&
           popup->titleTxt->text() == UIHelper::TextOf("tutorialGeneralHintTitle");
  };
  std::vector<bool> hints;
  for (int round = 0; round < 2; ++round) {
    OpenQuickRace(1);  // a Race match: its rank to win is 3
    engine->RunFor(2.0);
    // Unlike a time trial death, a lost race credits none of these coins.
    manager->InGameCoinProcces(4);
    manager->gameStart = false;
    manager->GameOver(3, 0);
    engine->RunFor(3.1);
    ASSERT_EQ(results.size(), static_cast<size_t>(round + 1));
    EXPECT_FALSE(results.back().Win);
    // Sampled once per round and compared after the loop: the first loss must stay silent and the
    // second must open the hint.
    hints.push_back(hintShown());
  }
  EXPECT_EQ(hints, (std::vector<bool>{false, true}));
  ASSERT_TRUE(PopUp::Cached() && PopUp::Cached()->messageTxt);
  EXPECT_EQ(PopUp::Cached()->messageTxt->text(), UIHelper::TextOf("tutorialUpgradeMotorMessage"));
  // Opening the hint starts the count of losses in a row again from 0.
  EXPECT_EQ(manager->comboFail, 0);
  // The fallback is the expected value itself, because a key that was never written is also
  // correct when nothing is credited.
  EXPECT_EQ(PlayerPrefs::GetInt(record.keyCoins(), coinsBefore), coinsBefore);
  EXPECT_EQ(PlayerPrefs::GetInt(record.KeyRecord(), 0), 0);
}

TEST_F(RunEndTest, ARaceDeathGetsOneContinueOffer) {
  OpenQuickRace();
  engine->RunFor(2.0);
  Die();
  manager->GameOver(3, 0);
  EXPECT_TRUE(manager->finishedGame);
  // The offer is used up as soon as GameOver is called, 1.5 s before the panel appears.
  EXPECT_FALSE(manager->racHasContinue);
  engine->RunFor(1.4);
  EXPECT_FALSE(hudprobe::ContinueOffered());
  engine->RunFor(0.2);
  ASSERT_TRUE(hudprobe::ContinueOffered());

  // Accepted: the bike rides on; a second death gets no offer and ends the run 1 s later.
  HUDPage* hud = HUDPage::Cached();
  // Gives the player the price of the offer, so that accepting it cannot fail for lack of coins.
  db->CurrencyProfile.Coin.AddValue(hud->continuePannel.priceValue);
  hud->continuePannel.Continue();
  EXPECT_FALSE(hudprobe::ContinueOffered());
  EXPECT_FALSE(manager->finishedGame);
  engine->RunFor(1.0);
  Die();
  manager->GameOver(3, 0);
  // Covers both the 1 s end wait and the 1.5 s an offer would take to appear, so a wrongly
  // repeated offer would show here.
  engine->RunFor(2.0);
  EXPECT_FALSE(hudprobe::ContinueOffered());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rankStatic, 3);
}

// The offer appears at 1.5 s, runs out after 5 s and the dead run ends 1 s later, at about 7.5 s.
// The checks fall at 1.6 + 5.8 = 7.4 s and at 7.8 s.
TEST_F(RunEndTest, AnOfferLeftToRunOutEndsTheRunWithRankHundred) {
  OpenQuickRace();
  engine->RunFor(1.0);
  Die();
  manager->GameOver(3, 0);
  engine->RunFor(1.6);
  ASSERT_TRUE(hudprobe::ContinueOffered());
  // Five ticks of real time, then the end of a dead run 1 s later.
  engine->RunFor(5.8);
  EXPECT_TRUE(results.empty());
  engine->RunFor(0.4);
  ASSERT_EQ(results.size(), 1u);
  // Letting the offer lapse replaces the rank of 3 given to GameOver.
  EXPECT_EQ(results[0].rankStatic, 100);
  EXPECT_EQ(results[0].raceRewardCoin, 0) << "died before the line: no reward";
  EXPECT_FALSE(hudprobe::ContinueOffered());
}

TEST_F(RunEndTest, QuickPlayShowsTheResultPanelAndLeavesTheRun) {
  // Set before the run opens. It replaces the statistics with a panel on the HUD, and the road
  // stays until ClearGame is called.
  db->settings.QuickPlay = true;
  OpenTimeTrial(0, 100.f);
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  engine->RunFor(3.0);
  Die();
  manager->GameOver(3, 0);
  engine->RunFor(1.5);
  EXPECT_EQ(hudprobe::Text(hud->fastResultPopup.HeaderTxt), UIHelper::TextOf("ResultFail"))
      << "the result panel shows the loss";
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(manager->listOfRoadpack.empty());
  // The panel's button clears it.
  manager->ClearGame();
  engine->RunFrames(1);
  ExpectNoRunObjects();
}

TEST_F(RunEndTest, TwoRunsCountFromZeroEach) {
  for (int run = 0; run < 2; ++run) {
    OpenTimeTrial(1, 100.f);
    engine->RunFor(1.0);
    // The first run makes one of each and the second makes two. Counters carried over would report
    // 3 in the second run.
    for (int i = 0; i <= run; ++i) {
      manager->AcrobaticsMovement(true);
      manager->JumpCount();
      manager->DestroyedItem(1, "Truck_2");
    }
    Die();
    manager->GameOver(3, 0);
    engine->RunFor(1.2);
    ASSERT_EQ(results.size(), static_cast<size_t>(run + 1));
    EXPECT_EQ(results.back().acrobaticMovementsCount, run + 1);
    EXPECT_EQ(results.back().jumpCount, run + 1);
    EXPECT_EQ(results.back().destroyedGameObj, run + 1);
    // The fixture's bike is reused, so its health is restored by hand before the next run opens.
    bike->playerHealth = 100.f;
  }
}

TEST_F(RunEndTest, QuittingClearsTheRunAndReportsWhereItWas) {
  testsupport::AnalyticsProbe analytics(prefsDir.path());
  testsupport::AnalyticsProbe::Ensure();
  manager->selectEnvType = 1;
  OpenTimeTrial(1, 100.f);
  engine->RunFor(2.0);
  // Quitting from a pause must also put the time scale back to 1, or the game would stay frozen
  // after leaving.
  TimeManager::Pause();
  Speed(0.f);
  manager->QuiteGame();
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_FALSE(Manager::MultiPlayerMode);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
  // A quit is the progression status "Undefined".
  EXPECT_EQ(testsupport::AnalyticsProbe::Progression(),
            std::vector<std::string>{"Undefined:TimeTrial:Desert"});
  engine->RunFrames(1);
  ExpectNoRunObjects();
  // A quit run reports to analytics but produces no end-of-run statistics.
  EXPECT_TRUE(results.empty());
}

class PauseTest : public RunTest {};

// The guard has to count real time, since scaled time stands still at scale 0. The ride before it
// covers 120 x 6 / 600 = 1.2, past the distance of 1 checked here.
TEST_F(PauseTest, TheGuardResumesAfterThreeSecondsOnceTheRunHasMoved) {
  OpenTimeTrial(0, 120.f);
  engine->RunFor(6.0);
  ASSERT_GE(manager->distance, 1.f);
  manager->PauseGame(true);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
  engine->RunFor(2.9);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
  engine->RunFor(0.2);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
}

TEST_F(PauseTest, AResumeCancelsTheGuardAndThePausePanelHoldsIt) {
  OpenTimeTrial(0, 120.f);
  engine->RunFor(6.0);
  manager->PauseGame(true);
  engine->RunFor(1.0);
  manager->PauseGame(false);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
  // Paused again otherwise: the first guard's time comes and goes without resuming.
  engine->RunFor(1.0);
  // The cancelled guard was due 3 s after its pause. This pause falls at 2 s and lasts until 5 s,
  // so a guard still alive would have resumed time in between.
  TimeManager::Pause();
  engine->RunFor(3.0);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);

  // While the pause panel shows, the guard never resumes time.
  auto* panel = platform::GameObject::Create("PausePanel")->AddComponent<PauseGamePopUp>();
  panel->show = true;
  manager->PauseGame(true);
  // More than three times the guard's delay, so the panel must be what keeps time stopped.
  engine->RunFor(10.0);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
  panel->show = false;
  manager->PauseGame(false);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
}

class CountersTest : public RunTest {};

TEST_F(CountersTest, EachCounterFeedsItsOverlaySlot) {
  // The store's format with its count.
  auto counted = [](const char* key, int n) {
    return UIHelper::Format(UIHelper::TextOf(key), std::to_string(n));
  };
  OpenTimeTrial(0, 0.f);

  struct Case {
    const char* label;
    std::function<void()> call;
    std::function<int()> counter;
    // The running total after the call, not the amount added. The cases share one manager and
    // depend on their order: 3 coins then 2 give 5, and the second stunt gives 2.
    int value;
    int slot;  // -1: no message
    std::string text;
  };
  Manager& m = *manager;
  const Case cases[] = {
      {"coins", [&] { m.InGameCoinProcces(3); }, [&] { return m.earnedCoins; }, 3, 4,
       counted("hudComboCoin", 3)},
      {"earned coins", [&] { m.EarnedCoins(2); }, [&] { return m.earnedCoins; }, 5, -1, ""},
      {"kill", [&] { m.InGameKillEnemy(); }, [&] { return m.killEnemyCount; }, 1, 6,
       counted("hudKillEnemy", 1)},
      {"destroy", [&] { m.DestroyedItem(2, "Traffic_Truck_Ambulance"); }, [&] { return m.destroyedItem; }, 2,
       3, counted("hudComboDestroyMsg", 2)},
      {"stunt", [&] { m.AcrobaticsMovement(false); }, [&] { return m.acrobaticMovements; }, 1, 2,
       counted("hudComboStuntMsg", 1)},
      {"stunt jump", [&] { m.AcrobaticsMovement(true); }, [&] { return m.acrobaticMovements; }, 2, 2,
       counted("hudComboStuntMsg", 2)},
      {"jump", [&] { m.JumpCount(); }, [&] { return m.jumpCount; }, 1, -1, ""},
      {"combo", [&] { m.ComboMovementer(); }, [&] { return m.comboMovemments; }, 1, -1, ""},
      {"overtake", [&] { m.OverTake(); }, [&] { return m.overTake; }, 1, 1,
       counted("hudComboOvertakeMsg", 1)},
      {"brake", [&] { m.BrakePowerupCounter(); }, [&] { return m.brakeCounter; }, 1, -1, ""},
      {"wheelie", [&] { m.WheelePowerupCounter(); }, [&] { return m.wheele; }, 1, -1, ""},
      {"checkpoint", [&] { m.PassedCheckpoint(); }, [&] { return m.passedCheckpoint; }, 1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the previous case's message, so that what is read back belongs to this call alone.
    hudprobe::ClearFeedback();
    c.call();
    const auto shown = hudprobe::Feedback();
    EXPECT_EQ(c.counter(), c.value);
    if (c.slot < 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].first, c.slot);
      EXPECT_EQ(shown[0].second, c.text);
    }
  }

  // The toll's score: distance x 10 and the check-point pop-up's record.
  m.distance = 3.456f;
  // A quarter of the 1200 s curve: 10 + 300 / 1200 x 100 = 35.
  m.gameTime = 12.f * 25.f;  // difficulty 35
  m.GameTimeTrialDistanceScore();
  // 3.456 x 10 = 34.56, cut to 34 and not rounded to 35.
  EXPECT_EQ(m.GameDistanceScore, 34);
  EXPECT_EQ(m.nowScore, 34);
  StatisticPopUp* toast = StatisticPopUp::Cached();
  ASSERT_NE(toast, nullptr) << "the check-point pop-up was built and shown";
  EXPECT_TRUE(toast->show);
  EXPECT_FLOAT_EQ(toast->data.distance, 3.456f);
  EXPECT_EQ(toast->data.level, 2);
  EXPECT_EQ(toast->data.score, 34);
  // Truncation goes towards zero; rounding down would give -1.235.
  EXPECT_DOUBLE_EQ(Manager::Truncate(-1.23456, 3), -1.234);
}

TEST_F(CountersTest, CoinsSpentOrReceivedAreStored) {
  const int before = db->CurrencyProfile.Coin.Value();
  // The menu shell's header shows the coins after each change.
  platform::GameObject* shell = platform::GameObject::Create("UIManager");
  platform::GameObject* coins = platform::GameObject::Create("Coins");
  auto* coinText = coins->AddComponent<platform::Text>();
  auto* ui = shell->AddComponent<UIManager>();
  // The header text is bound by hand because this shell is built in code. It must be in place
  // before the first change for the new balance to be shown.
  ui->coinTxt.Reset(coinText);
  manager->SpendOrRecieveMoney(250);
  EXPECT_EQ(coinText->text(), StringHelper::MoneyFormat(before + 250));
  manager->SpendOrRecieveMoney(-100);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), before + 150);
  // Read from the store itself, to show that the change is written at once and not just held in
  // memory.
  EXPECT_EQ(PlayerPrefs::GetInt(db->CurrencyProfile.Coin.KEY(), -1), before + 150);
  EXPECT_EQ(coinText->text(), StringHelper::MoneyFormat(before + 150));
}

}  // namespace
}  // namespace game::testing_run
