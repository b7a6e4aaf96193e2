#pragma once
// The results page after every run outside quick play. The run manager hands it the run's
// numbers; the page reveals the outcome, counts every figure up, turns distance and stunts
// into experience, credits the experience and the coins to the profile (this is where a
// run's earnings reach the player), announces what the new experience level unlocks, shows
// the medal and offers menu, retry or the next race. It stands in the UI scene.
#include <string>
#include <vector>

#include "gameplay/run/Manager.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class StatisticsPage : public UIPage<StatisticsPage> {
 public:
  static inline const std::string PageAddress = "Statistics";

  // One finished run. The -1 defaults count as nothing to count.
  struct StatisticsClass {
    float distance = -1.f;
    int earnedScore = -1;
    int jumpCount = -1;
    int acrobaticMovementsCount = -1;
    int comboMovementsCount = -1;
    int earnedCoins = -1;
    int raceRewardCoin = -1;  // replaced by the record reward after a new time-trial record
    int rankStatic = 3;
    bool Win = false;
    int destroyedGameObj = -1;
    int destroyedReward = -1;
    int passedCheckPoints = -1;
    bool newRecord = false;
    Manager::GameType gameType = Manager::GameType::TimeTrial;
  };

  // One item unlocked by a new experience level (catagory 0 motorbike, 1 rider, 2 weapon).
  struct PrizeList {
    std::string text;
    platform::Sprite sprite;
    int catagory = 0;
  };

  // The figures.
  platform::Ref<platform::Text> distanceTxt, earnedScoreTxt, jumpCountTxt, jumpRewardTxt,
      acrobaticMovementsTxt, acrobaticMovementRewardTxt, comboMovementTxt, comboMovementRewardTxt,
      destroyedGameObjTxt, destroyedRewardTxt, totalScoreTxt, earnedCoinsTxt, raceEarnedCoinTxt,
      rewardCoinTxt;
  // The labels.
  platform::Ref<platform::Text> ResultTitle, ScoreTitle, RewardsTitle, ResultSuccess, ResultFail,
      ResultNewRecord, Distance, Jump, Stunt, Combo, Destruction, ConiGather, RewardCoin, RetryLevel,
      NextLevel, BackTxt;
  platform::Ref<platform::GameObject> rateDegreePanel;
  platform::Ref<platform::Image> degreeImg;
  platform::Ref<platform::GameObject> newRecord, RaceSuccess, RaceFail;
  platform::Ref<platform::Button> backToGarageBtn, retryBtn, nextBtn;

  int lastXPLevel = 0;
  float digitGrowFactor = 1.f;
  platform::RoutineHandle loadData;  // the running sequence; empty when idle
  float timerForRateus = 240.f;
  StatisticsClass data;
  bool QuickShow = false;

  // What the last sequence put on the profile: experience and coins (for the headless
  // summary and the tests), and whether it has finished.
  int creditedScore = 0;
  int creditedCoins = 0;
  bool sequenceDone = false;

  PagesEnum Page() const override { return PagesEnum::Statistics; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Show(const StatisticsClass& record);
  void Show() override;
  void Hide() override;
  void ForceShow() { QuickShow = true; }

  void BackToMenu();
  void RetryGame();
  void NextGame();
  void RatePanel();
  void RankSFX(int rank);
  void CounterSFX(bool play);
  void ShowRateUs();
  static double Truncate(double value, int digits);
  // True while the sequence runs (any key then finishes the count-ups).
  bool Loading() const { return !loadData.done() && !sequenceDone; }

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("distanceTxt", distanceTxt);
    v("earnedScoreTxt", earnedScoreTxt);
    v("jumpCountTxt", jumpCountTxt);
    v("jumpRewardTxt", jumpRewardTxt);
    v("acrobaticMovementsTxt", acrobaticMovementsTxt);
    v("acrobaticMovementRewardTxt", acrobaticMovementRewardTxt);
    v("comboMovementTxt", comboMovementTxt);
    v("comboMovementRewardTxt", comboMovementRewardTxt);
    v("destroyedGameObjTxt", destroyedGameObjTxt);
    v("destroyedRewardTxt", destroyedRewardTxt);
    v("totalScoreTxt", totalScoreTxt);
    v("earnedCoinsTxt", earnedCoinsTxt);
    v("raceEarnedCoinTxt", raceEarnedCoinTxt);
    v("rewardCoinTxt", rewardCoinTxt);
    v("ResultTitle", ResultTitle);
    v("ScoreTitle", ScoreTitle);
    v("RewardsTitle", RewardsTitle);
    v("ResultSuccess", ResultSuccess);
    v("ResultFail", ResultFail);
    v("ResultNewRecord", ResultNewRecord);
    v("Distance", Distance);
    v("Jump", Jump);
    v("Stunt", Stunt);
    v("Combo", Combo);
    v("Destruction", Destruction);
    v("ConiGather", ConiGather);
    v("RewardCoin", RewardCoin);
    v("RetryLevel", RetryLevel);
    v("NextLevel", NextLevel);
    v("BackTxt", BackTxt);
    v("rateDegreePanel", rateDegreePanel);
    v("degreeImg", degreeImg);
    v("newRecord", newRecord);
    v("RaceSuccess", RaceSuccess);
    v("RaceFail", RaceFail);
    v("backToGarageBtn", backToGarageBtn);
    v("retryBtn", retryBtn);
    v("nextBtn", nextBtn);
    v("timerForRateus", timerForRateus);
  }

 private:
  // The results sequence, in its steps: a clean sheet, the record reward, the outcome, the
  // counts and the score, the experience and what a new level unlocks, the coins, the ways
  // on.
  platform::Routine LoadData();
  void ClearSheet();
  void PayRecordReward(double distance);
  void ShowOutcome();
  void ShowUnlock(const PrizeList& prize);
  // Credits the run's coins and the reward counted up, and rewrites the header.
  void CreditCoins(int total);
  void ShowWaysOn();
  // Counts `txt` up to `target` (see the .cpp); ends at once for a target of 0 or less.
  platform::Routine CountUp(platform::Ref<platform::Text> txt, int target);
  platform::Routine RaiseBar(float target);
  std::vector<PrizeList> BuildPrizeList(int level);
  void StopSequence();
  platform::RoutineHandle child_;  // the count-up or bar the sequence waits on
};

}  // namespace game
