// The results page: the count-up pace, the experience and coins it credits (with the race
// and record rewards), the unlock announcements of a new level, the bar loops that always
// end, and the ways on.
#include <algorithm>
#include <climits>

#include "foundation/utility/StringHelper.h"
#include "platform/sdk/LocalNotifications.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/menus/StatisticsPage.h"

namespace game::menutest {
namespace {

using Stats = StatisticsPage::StatisticsClass;

class ResultsPageTest : public MenuFixture {
 protected:
  StatisticsPage* page = nullptr;

  void SetUp() override {
    MenuFixture::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so it is checked here before
    // the page is requested from a half-started game.
    if (HasFatalFailure()) return;
    page = StatisticsPage::Instance();
    ASSERT_NE(page, nullptr);
  }

  // Runs the sequence to its end, closing each unlock dialog it waits on.
  bool RunToEnd(int maxFrames = 60 * 40) {
    // OK is pressed only while HideEndAction is null; a dialog that has one set is left to itself.
    // Tests assert the result, so a sequence that outlasts maxFrames fails them.
    return engine->RunUntil(
        [&] {
          if (PopUp::IsShowing() && PopUp::Cached()->HideEndAction == nullptr) PopUp::Cached()->Ok();
          return page->sequenceDone;
        },
        maxFrames);
  }

  // Frames from the first step of the score's count-up to its final text.
  int ScoreCountFrames(int score) {
    Stats s;
    s.earnedScore = score;
    s.gameType = Manager::GameType::TimeTrial;
    page->Show(s);
    // The frame that first changes the text is not counted, so the result is one less than the
    // number of steps. The score must be above 0, or the text would never leave "0".
    EXPECT_TRUE(engine->RunUntil([&] { return page->earnedScoreTxt->text() != "0"; }, 600));
    int frames = 0;
    const std::string final = StringHelper::MoneyFormat(score);
    // The cap ends a count that never reaches its final text; 2000 is far from every expected
    // figure, so such a case fails.
    while (page->earnedScoreTxt->text() != final && frames < 2000) {
      engine->RunFrames(1);
      ++frames;
    }
    return frames;
  }

  // The smallest level above 1 at which a catalogue item unlocks, and the score that
  // reaches it.
  int FirstUnlockLevel() const {
    // Stays INT_MAX when no item needs a level above 1, which the caller has to check before using
    // it as a level.
    int best = INT_MAX;
    // Items at level 1 or below are skipped because no level-up can announce them. Needed levels
    // 1, 4 and 3 would give 3.
    for (const auto& i : db->VehiclesProfile.Items)
      if (i.neededLevel > 1) best = std::min(best, i.neededLevel);
    for (const auto& i : db->CharactersProfile.Items)
      if (i.neededLevel > 1) best = std::min(best, i.neededLevel);
    for (const auto& i : db->weaponProfile.Items)
      if (i.neededLevel > 1) best = std::min(best, i.neededLevel);
    return best;
  }
};

TEST_F(ResultsPageTest, FiguresCountAtTheirPaceAndAKeyFinishesThemAtOnce) {
  struct Case {
    int score, frames;
  };
  // The expected frames fit a step of 1 for the small score and 100 for the larger ones, less the
  // uncounted first step: 29 / 1 - 1 = 28, 3000 / 100 - 1 = 29 and 30000 / 100 - 1 = 299.
  for (Case c : {Case{29, 28}, Case{3000, 29}, Case{30000, 299}}) {
    const int frames = ScoreCountFrames(c.score);
    EXPECT_NEAR(frames, c.frames, 3) << c.score;
    page->Hide();
    Settle();
  }

  Stats s;
  s.earnedScore = 30000;
  s.earnedCoins = 5000;
  page->Show(s);
  auto* script = sys.input->AddSource<platform::ScriptedInput>();
  // Forty frames is far less than the roughly 300 that 30,000 needs, so the key goes down before
  // the count could finish unaided.
  const int f = platform::Time::frameCount() + 40;
  script->KeyDown(f, platform::KeyCode::Space).KeyUp(f + 5, platform::KeyCode::Space);
  ASSERT_TRUE(RunToEnd());
  // QuickShow shows that the key ended the count, and the texts show that the figures jumped to
  // their full values and were not cut short.
  EXPECT_TRUE(page->QuickShow);
  EXPECT_EQ(page->earnedScoreTxt->text(), "30,000");
  EXPECT_EQ(page->rewardCoinTxt->text(), "5,000");
}

TEST_F(ResultsPageTest, AWonRaceCreditsItsExperienceAndCoinsAndOffersTheNextRace) {
  const int coins = db->CurrencyProfile.Coin.Value();
  const int score = db->CurrencyProfile.Score.Value();
  Stats s;
  s.distance = 3.456f;
  s.earnedScore = 120;
  s.jumpCount = 2;
  s.acrobaticMovementsCount = 1;
  s.comboMovementsCount = 3;
  s.destroyedGameObj = 1;
  s.earnedCoins = 40;
  s.raceRewardCoin = 60;
  s.rankStatic = 0;
  s.Win = true;
  s.gameType = Manager::GameType::Race;
  page->Show(s);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Statistics);
  // Has to be checked before RunToEnd, since the button is active once the sequence is done.
  EXPECT_FALSE(page->nextBtn->gameObject()->activeSelf()) << "no way on while it counts";
  ASSERT_TRUE(RunToEnd());

  // Jumps earn 5 each, acrobatic moves 10, combos 15 and destroyed objects 20, so this is 120 + 10
  // + 10 + 45 + 20 = 205. The distance adds nothing.
  const int experience = 120 + 2 * 5 + 1 * 10 + 3 * 15 + 1 * 20;
  EXPECT_EQ(page->creditedScore, experience);
  EXPECT_EQ(db->CurrencyProfile.Score.Value(), score + experience);
  // The 40 coins earned in the run plus the race reward of 60.
  EXPECT_EQ(page->creditedCoins, 100);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), coins + 100);
  // 3.456 is cut to two decimals, not rounded up to 3.46.
  EXPECT_EQ(page->distanceTxt->text(), "3.45");
  EXPECT_EQ(page->totalScoreTxt->text(), std::to_string(experience));
  EXPECT_EQ(page->rewardCoinTxt->text(), "100");
  EXPECT_TRUE(page->RaceSuccess->activeSelf());
  EXPECT_FALSE(page->RaceFail->activeSelf());
  EXPECT_TRUE(page->nextBtn->gameObject()->activeSelf());
  EXPECT_FALSE(page->retryBtn->gameObject()->activeSelf());
  EXPECT_TRUE(page->rateDegreePanel->activeSelf());
  // The header's bar shows the level's share of the new score.
  EXPECT_NEAR(UIManager::Instance()->GetLevelSlider(), db->CurrencyProfile.currentXPLevelComplete(), 0.011f);
}

TEST_F(ResultsPageTest, ALostRaceOffersARetryAndRunsOfNothingCreditNothing) {
  const int coins = db->CurrencyProfile.Coin.Value();
  const int score = db->CurrencyProfile.Score.Value();
  Stats s;  // every figure at its -1 default
  s.gameType = Manager::GameType::Race;
  page->Show(s);
  ASSERT_TRUE(RunToEnd());
  // Crediting the -1 defaults as they stand would lower both balances; equality shows they count
  // as nothing.
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), coins);
  EXPECT_EQ(db->CurrencyProfile.Score.Value(), score);
  EXPECT_TRUE(page->RaceFail->activeSelf());
  EXPECT_TRUE(page->retryBtn->gameObject()->activeSelf());
  EXPECT_FALSE(page->nextBtn->gameObject()->activeSelf());
  EXPECT_EQ(page->earnedCoinsTxt->text(), "0");
}

TEST_F(ResultsPageTest, ANewTimeTrialRecordPaysItsRewardIntoTheProfileAndTheLocationsRecord) {
  // Selects the location whose record is paid, which is why index 1 of gameTimeTrialData is read
  // below.
  RoadLocationManager::Instance()->currentLocationIndex = 1;
  const int locationCoins = db->gameTimeTrialData[1].CoinsAll;
  const int coins = db->CurrencyProfile.Coin.Value();
  Stats s;
  s.distance = 7.5f;
  s.newRecord = true;
  s.earnedCoins = 10;
  s.passedCheckPoints = 2;
  s.gameType = Manager::GameType::TimeTrial;
  page->Show(s);
  ASSERT_TRUE(RunToEnd());
  // The test leaves raceRewardCoin unset; the page works out 250 for this record and puts it in
  // its own data.
  EXPECT_EQ(page->data.raceRewardCoin, 250);
  // Only the reward of 250 reaches the location's total, while the profile gets 250 + 10 with the
  // coins of the run.
  EXPECT_EQ(db->gameTimeTrialData[1].CoinsAll, locationCoins + 250);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), coins + 260);
  EXPECT_TRUE(page->newRecord->activeSelf());
  EXPECT_FALSE(page->RaceSuccess->activeSelf());
  EXPECT_FALSE(page->RaceFail->activeSelf());
  EXPECT_FALSE(page->retryBtn->gameObject()->activeSelf());
}

TEST_F(ResultsPageTest, ALevelUpAnnouncesWhatTheNextLevelUnlocksAndWaitsForEachDialog) {
  const int level = FirstUnlockLevel();
  ASSERT_LT(level, INT_MAX) << "the catalogues unlock something by level";
  auto& steps = db->CurrencyProfile.levelsStep;
  // Guarantees that index level - 2 below exists. The step to level 2 is at index 0, so a first
  // unlock at level 3 would read steps[1] and need at least two entries.
  ASSERT_GE(static_cast<int>(steps.size()), level - 1);
  // Just below the step to `level`, on the level before it.
  const int threshold = steps[static_cast<size_t>(level - 2)];
  db->CurrencyProfile.Score.SetValue(threshold);
  // A score equal to the step still belongs to the lower level, so the single point earned below
  // is enough to cross it.
  ASSERT_EQ(db->CurrencyProfile.CurrentXPLevel(), level - 1);
  // A returning player also gets the unlocks planned as local notifications.
  db->newUser = false;
  // The notices are recognised by their English titles, so the language is fixed before any are
  // planned.
  db->settings.language = Settings::Language::English;
  // rfind with position 0 matches only at the start of the title, so whatever follows the prefix
  // doesn't matter.
  auto unlockNotices = [] {
    int n = 0;
    for (const auto& e : platform::sdk::LocalNotifications::Scheduled())
      if (e.notification.title.rfind("A new bike is unlocked", 0) == 0 ||
          e.notification.title.rfind("New challenge", 0) == 0)
        ++n;
    return n;
  };
  // With none planned beforehand, the notices found at the end must come from this level-up.
  ASSERT_EQ(unlockNotices(), 0);
  Stats s;
  s.earnedScore = 1;
  s.gameType = Manager::GameType::TimeTrial;
  page->Show(s);
  ASSERT_TRUE(engine->RunUntil([] { return PopUp::IsShowing(); }, 60 * 20)) << "an unlock dialog";
  // The profile is already on the new level while the dialog stands; lastXPLevel keeps the one
  // before the credit.
  EXPECT_EQ(page->lastXPLevel, level - 1);
  EXPECT_EQ(db->CurrencyProfile.CurrentXPLevel(), level);
  // The sequence holds while the dialog stands.
  engine->RunFor(2.0);
  EXPECT_FALSE(page->sequenceDone);
  int dialogs = 0;
  while (!page->sequenceDone && dialogs < 20) {
    // Dialogs are answered here and not by RunToEnd so that they can be counted. The frames after
    // each OK let the sequence move on.
    if (PopUp::IsShowing()) {
      PopUp::Cached()->Ok();
      ++dialogs;
    }
    engine->RunFrames(10);
  }
  ASSERT_TRUE(RunToEnd());
  EXPECT_GE(dialogs, 1);
  EXPECT_GE(unlockNotices(), 1);
}

TEST_F(ResultsPageTest, TheBarLoopEndsFullAtTheTopLevel) {
  const auto& steps = db->CurrencyProfile.levelsStep;
  ASSERT_FALSE(steps.empty());
  // Already past the last step, so there is no next level for the bar to fill towards.
  db->CurrencyProfile.Score.SetValue(steps.back() + 10);
  // Starting at half makes the full bar a result of the sequence and not a leftover value.
  UIManager::Instance()->SetLevelSlider(0.5f);
  Stats s;
  s.earnedScore = 500;
  page->Show(s);
  ASSERT_TRUE(RunToEnd());
  EXPECT_FLOAT_EQ(UIManager::Instance()->GetLevelSlider(), 1.f);
}

TEST_F(ResultsPageTest, TheMedalOfATimeTrialFollowsItsCheckPoints) {
  struct Case {
    int passed;
    int rating;
  };
  UIHelper* helper = UIHelper::Instance();
  ASSERT_NE(helper, nullptr);
  // The rating falls as more check points are passed, from 3 with none to 0 with five.
  for (Case c : {Case{0, 3}, Case{2, 2}, Case{4, 1}, Case{5, 0}}) {
    page->data = Stats{};
    page->data.passedCheckPoints = c.passed;
    // Called directly on fresh data, without Show, so the medal depends on the check points alone
    // and no count-up has to run.
    page->RatePanel();
    EXPECT_EQ(page->degreeImg->sprite(), helper->GetDegreeSpr(c.rating)) << c.passed;
  }
}

}  // namespace
}  // namespace game::menutest
