// The continue offer, the pause button, the boss count-down and the collect counter over a
// real run.
#include <vector>

#include "HudFixture.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "support/AnalyticsProbe.h"
#include "support/ResultsRecorder.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HudText.h"
#include "ui/menus/PauseGamePopUp.h"

namespace game::testing_hud {
namespace {

// Plays the race panels over a running engine and reads back their texts, colours and flags.
// ContinueOfferTest starts a quick race, kills the bike and waits for the offer, so its tests
// begin with the game paused and the count-down already running. The pause, boss and collect tests
// start a time trial and then call the HUD's panels directly. The checks depend on how much time
// has been run since a panel opened, so changing one wait shifts the ones after it.
class ContinueOfferTest : public HudTest {
 protected:
  // Filled by the recorder that SetUp installs. Its size tells whether the run has ended and how
  // often the end was reported.
  std::vector<StatisticsPage::StatisticsClass> results;
  // The not-enough-coins dialog is open.
  static bool NeededCurrencyShown() {
    // Other messages use the same dialog, so being open is not enough: its text must match too.
    // The null checks come before the text is read.
    PopUp* dialog = PopUp::Cached();
    return PopUp::IsShowing() && dialog && dialog->messageTxt &&
           dialog->messageTxt->text() == UIHelper::TextOf("popUpForNeededCurrency");
  }

  void SetUp() override {
    HudTest::SetUp();
    testsupport::ResultsRecorder::Install(results);
    // The mode, the race index and the game type are set before OpenGame, which starts the run
    // from them.
    db->settings.LevelMode = false;
    manager->raceIndex = 2;
    manager->gameMode = Manager::GameType::Race;
    manager->OpenGame();
    ASSERT_TRUE(manager->RaceGame);
    engine->RunFor(1.0);
    // Health reaches zero before GameOver, so the run ends as a death, the case in which the offer
    // comes.
    bike->playerHealth = 0.f;
    manager->GameOver(3, 0);
    engine->RunFor(1.6);  // the offer comes 1.5 s of real time after the death
    ASSERT_TRUE(hud->continuePannel.isShowing);
  }
  std::string Timer() const { return hud->continuePannel.Timer->text(); }
};

TEST_F(ContinueOfferTest, ItShowsThePriceAndCountsDownInRealTimeWhileTheGameIsPaused) {
  const int price = hud->continuePannel.priceValue;
  // The price is 50 coins per level index, held between 50 and 1000: index 0 gives 50, index 3
  // gives 150, and index 20 or more gives 1000.
  EXPECT_EQ(price, std::max(50, std::min(GameRaceGroup::currentLevelindex * 50, 1000)))
      << "a quick race's price";
  EXPECT_EQ(hud->continuePannel.priceText->text(),
            HudText::Format(HudText::Get("ContinuePrice"), StringHelper::MoneyFormat(price)))
      << "the price fills the store's format";
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
  EXPECT_TRUE(hud->continuePannel.root->activeSelf());
  std::vector<std::string> ticks{Timer()};
  for (int i = 0; i < 4; ++i) {
    engine->RunFor(1.0);
    ticks.push_back(Timer());
  }
  // SetUp stops about 0.1 s after the offer opens, so the samples fall near 0.1, 1.1, 2.1, 3.1 and
  // 4.1 s of a five second count. The numbers move although the time scale is 0.
  EXPECT_EQ(ticks, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(results.empty());
  // The offer runs out: the run ends with rank 100 (and, dead, 1 s later).
  engine->RunFor(1.0);
  EXPECT_FALSE(hud->continuePannel.isShowing);
  EXPECT_FALSE(hud->continuePannel.root->activeSelf());
  EXPECT_TRUE(manager->finishedGame);
  engine->RunFor(1.2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rankStatic, 100);
  EXPECT_FALSE(results[0].Win);
}

TEST_F(ContinueOfferTest, TooFewCoinsOpenTheCoinsDialogAndTheCountDownGoesOn) {
  const int price = hud->continuePannel.priceValue;
  // One coin short is the largest balance that must still be refused, and the refusal must take
  // nothing.
  db->CurrencyProfile.Coin.SetValue(price - 1);
  hud->continuePannel.Continue();
  EXPECT_TRUE(NeededCurrencyShown());
  EXPECT_TRUE(hud->continuePannel.isShowing);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), price - 1);
  // With the 0.1 s already gone this reaches about 5.3 s, past the end of the count, so the open
  // dialog has not stopped it.
  engine->RunFor(5.2);
  EXPECT_FALSE(hud->continuePannel.isShowing) << "it still runs out";
}

TEST_F(ContinueOfferTest, ExactlyThePriceRevivesTheBikeAndLeavesNoCoins) {
  // The probe is in place before Continue pays, so the report of that payment is caught.
  testsupport::AnalyticsProbe probe(prefsDir.path());
  testsupport::AnalyticsProbe::Ensure();
  const int price = hud->continuePannel.priceValue;
  // The exact price is the smallest balance that must be accepted.
  db->CurrencyProfile.Coin.SetValue(price);
  hud->continuePannel.Continue();
  EXPECT_FALSE(NeededCurrencyShown());
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), 0);
  EXPECT_EQ(testsupport::AnalyticsProbe::Resources(),
            (std::vector<std::string>{std::to_string(price) + " Sink:Coin:" +
                                      AnalyticsManager::Name(static_cast<AnalyticsManager::ResourceItems>(
                                          manager->RaceResourceItem)) +
                                      ":Continue"}))
      << "the coins paid are reported as a sink of the run";
  EXPECT_FALSE(hud->continuePannel.isShowing);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FALSE(manager->finishedGame);
  EXPECT_FALSE(bike->isDead());
  // Longer than the five second count and the 1 s wait for a dead bike's result together, so a
  // count-down still running would have left a result by now.
  engine->RunFor(8.0);
  EXPECT_TRUE(results.empty()) << "the stopped count-down ends nothing";
}

class PauseButtonTest : public HudTest {};

TEST_F(PauseButtonTest, ItOpensThePausePanelExceptInAnOnlineRaceOrWithTheBikeDead) {
  OpenTimeTrial();
  engine->RunFor(0.5);
  // The pop-up may not exist before its first opening, so a null one counts as not shown.
  auto shown = [] { return PauseGamePopUp::Cached() && PauseGamePopUp::Cached()->show; };
  Manager::MultiPlayerMode = true;
  hud->PauseProcces();
  EXPECT_FALSE(shown()) << "an online race never pauses";
  // The flag is static and would go on blocking the panel, so it is cleared before the dead bike
  // is tried on its own.
  Manager::MultiPlayerMode = false;
  const float health = bike->playerHealth;
  bike->playerHealth = 0.f;
  hud->PauseProcces();
  EXPECT_FALSE(shown()) << "a dead bike waits for its end or the continue offer";
  bike->playerHealth = health;

  // Goes through the button itself, so its link to the pause call is tested along with the call.
  hud->pauseGameBtn->onClick.Invoke();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(TimeManager::pauseGame);
  // The back key takes the resume entry the panel pushed.
  BackManager::Instance()->ApplyBack();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(TimeManager::pauseGame);
}

class BossTimerTest : public HudTest {};

TEST_F(BossTimerTest, ItTurnsRedAtTenShowsTimeOutAtZeroAndFailsTheMatchOnce) {
  OpenTimeTrial();
  int failed = 0;
  // The count starts at once, while the panel is still hidden. The checks fall at 6.1 s (panel
  // shown), 21.6 s (8.4 s left, red), 30.05 s ("TimeOut") and 31.15 s (match failed, panel gone).
  hud->bossFight.StartBosTimer(30, [&] { ++failed; });
  EXPECT_FALSE(hud->bossFight.root->activeSelf());
  engine->RunFor(6.1);
  EXPECT_TRUE(hud->bossFight.root->activeSelf()) << "the panel shows after 6 s";
  engine->RunFor(15.5);  // 8.4 s left
  const platform::Color red(1.f, 0.f, 0.f, 1.f);
  EXPECT_EQ(hud->bossFight.textBossTimer->color(), red);
  engine->RunFor(8.45);  // just after zero
  EXPECT_EQ(hud->bossFight.textBossTimer->text(), "TimeOut");
  EXPECT_EQ(hud->bossFight.textBossTimer->color(), platform::Color(1.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(failed, 0) << "\"TimeOut\" stands first";
  engine->RunFor(1.1);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(hud->bossFight.root->activeSelf());
  EXPECT_FALSE(hud->bossFight.bosTimeStarted);
  engine->RunFor(3.0);
  EXPECT_EQ(failed, 1) << "once";

  // A second count-down starts in the authored colour again.
  hud->bossFight.StartBosTimer(20, [&] { ++failed; });
  EXPECT_NE(hud->bossFight.textBossTimer->color(), red);
  hud->bossFight.Hide();
  // Outlasts the 20 s count and the 1 s that "TimeOut" stands, so a count-down that survived Hide
  // would have raised the number to 2.
  engine->RunFor(25.0);
  EXPECT_EQ(failed, 1) << "a hidden count-down fails nothing";
}

class CollectCounterTest : public HudTest {};

TEST_F(CollectCounterTest, ItCountsToTheTargetThenReadsOkInGreen) {
  OpenTimeTrial();
  GameRaceGroup* race = fixture::RunningRace();
  // The match type and target are set before Show, since the text must read "0/10" as soon as Show
  // returns.
  race->currentMatch.type = matchType::Collect;
  race->currentMatch.CollectItemTarget = 10;
  GameRaceGroup::Instance.Reset(race);
  hud->collectItem.Show(true);
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->text(), "0/10");
  engine->RunFor(6.2);
  EXPECT_TRUE(hud->collectItem.root->activeSelf());
  // Taken before the count changes, to prove that 9 of 10 does not recolour the text yet.
  const platform::Color authored = hud->collectItem.collectedItemsTxt->color();
  hud->collectItem.set_CollectedItems(9);
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->text(), "9/10");
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->color(), authored);
  hud->collectItem.set_CollectedItems(10);
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->text(), "OK");
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->color(), platform::Color(0.f, 1.f, 0.f, 1.f));
  // Going past the target must keep "OK" and not turn into "11/10".
  hud->collectItem.set_CollectedItems(11);
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->text(), "OK");
}

}  // namespace
}  // namespace game::testing_hud
