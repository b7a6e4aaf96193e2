/*
 * Plays the results of a run as one long coroutine and pays out what the run earned. Show(record)
 * stores the run's figures and starts LoadData, which counts up the score, credits experience,
 * shows unlocks, credits coins and finally reveals the buttons that lead on. Its nested coroutines
 * are kept in child_, so StopSequence can end both levels. A key, touch or click during the
 * sequence sets QuickShow, which makes the number counters jump to their end values. The step
 * order matters: the level from before the run is noted in ClearSheet, ahead of the credit it is
 * later compared with.
 */
#include "ui/menus/StatisticsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/notifications/PushNotifications.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/Widgets.h"
#include "ui/menus/MainMenuPage.h"
#include "ui/menus/MenuCommon.h"
#include "ui/menus/ProgressMap.h"

NL_REGISTER_COMPONENT(game::StatisticsPage, "StatisticsPage");
NL_REGISTER_PAGE(game::StatisticsPage, game::PagesEnum::Statistics);

namespace game {

namespace {
// The online race controller's rank of the local rider (0 first, -1 when none runs).
int MultiplayerRank() {
  const GameMultiplayerGroup* online = GameMultiplayerGroup::Instance.get();
  return online ? online->MyRank() : -1;
}
}  // namespace

using platform::Ref;
using platform::Text;

namespace {

// The share of the bar added per frame: filling it from empty to full takes about 100 frames.
constexpr float kBarStep = 0.01f;

constexpr auto& Write = widgets::SetText;

void WriteInt(const Ref<Text>& txt, int value) {
  Write(txt, std::to_string(value));
}

// A distance as the number it is, without trailing zeros ("12.5", "3").
std::string NumberText(double value) {
  // The format always leaves a decimal point, which stops the loop from eating zeros of the whole
  // part: "100.00" becomes "100." and then "100". A tiny negative value prints as "-0.00", is cut
  // down to "-0" and ends as "0".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s.empty() || s == "-0" ? "0" : s;
}

// The bar's fill as a number the loops can end on: NaN and values outside [0, 1] are
// brought back into it.
float ClampFill(float f) {
  // Written as a negated comparison on purpose: NaN fails every comparison, so it lands here and
  // becomes 0, while a plain f < 0 would let it through.
  if (!(f >= 0.f)) return 0.f;
  return std::min(f, 1.f);
}

float XPComplete(const DatabaseManager* db) {
  return db ? ClampFill(db->CurrencyProfile.currentXPLevelComplete()) : 0.f;
}

void PlayOnce(AudioClipPlayer& clip) {
  clip.PlayOneShot();
}

// The horizontal position negated (the English edition reads left to right).
void Mirror(platform::GameObject* go, bool leftAlign) {
  // An x of 120 becomes -120, so a second call on the same object would put it back. Start calls
  // it once for each object.
  if (!go) return;
  if (auto* rect = go->GetComponent<platform::RectTransform>()) {
    platform::Vector2 p = rect->anchoredPosition();
    rect->set_anchoredPosition({-p.x, p.y});
  }
  if (leftAlign)
    if (auto* t = go->GetComponent<Text>()) t->set_alignment(platform::TextAnchor::MiddleLeft);
}

}  // namespace

void StatisticsPage::Awake() {
  UIPage<StatisticsPage>::Awake();
  if (backToGarageBtn) backToGarageBtn->onClick.AddListener([this] { BackToMenu(); });
  if (retryBtn) retryBtn->onClick.AddListener([this] { RetryGame(); });
  if (nextBtn) nextBtn->onClick.AddListener([this] { NextGame(); });
}

// Fills the fixed captions by key; the numbers are written later by the sequence. The table holds
// pointers to the members, so an unbound caption reaches the text helper as null.
void StatisticsPage::Start() {
  struct Label {
    Ref<Text>* field;
    const char* key;
    bool bold;
  };
  const Label labels[] = {
      {&ResultTitle, "ResultTitle", false},
      {&ScoreTitle, "ScoreTitle", false},
      {&RewardsTitle, "RewardsTitle", false},
      {&ResultSuccess, "ResultSuccess", true},
      {&ResultFail, "ResultFail", false},
      {&ResultNewRecord, "ResultNewRecord", false},
      {&Distance, "Distance", false},
      {&Jump, "Jump", false},
      {&Stunt, "Stunt", false},
      {&Combo, "Combo", false},
      {&Destruction, "Destruction", false},
      {&ConiGather, "ConiGather", false},
      {&RewardCoin, "RewardCoin", false},
      {&RetryLevel, "RetryLevel", false},
      {&NextLevel, "Next", false},
      {&BackTxt, "Back", false},
  };
  for (const Label& l : labels) menus::SetText(l.field->get(), l.key, l.bold);

  if (menus::EnglishEdition()) {
    for (Ref<Text>* t : {&ResultTitle,
                         &ScoreTitle,
                         &RewardsTitle,
                         &Distance,
                         &Jump,
                         &Stunt,
                         &Combo,
                         &Destruction,
                         &ConiGather,
                         &RewardCoin,
                         &distanceTxt,
                         &earnedScoreTxt,
                         &jumpCountTxt,
                         &jumpRewardTxt,
                         &acrobaticMovementsTxt,
                         &acrobaticMovementRewardTxt,
                         &comboMovementTxt,
                         &comboMovementRewardTxt,
                         &destroyedGameObjTxt,
                         &destroyedRewardTxt,
                         &totalScoreTxt,
                         &earnedCoinsTxt,
                         &raceEarnedCoinTxt,
                         &rewardCoinTxt})
      if (*t) Mirror((*t)->gameObject(), true);
    // The outcome marks change sides too, but their text alignment is left as it is.
    for (Ref<platform::GameObject>* mark : {&RaceFail, &RaceSuccess, &newRecord}) Mirror(mark->get(), false);
  }
}

void StatisticsPage::Update() {
  // Once set, QuickShow stays on for the rest of the sequence, so a single press shortens all the
  // counters still to come. The timed pauses and the level bar do not test it.
  if (!Loading() || QuickShow) return;
  if (platform::Input::anyKey() || platform::Input::touchCount() > 0 || platform::Input::GetMouseButton(0))
    QuickShow = true;
}

void StatisticsPage::Show(const StatisticsClass& record) {
  data = record;
  Show();
}

void StatisticsPage::Show() {
  // A call while the page is already up ends here, so LoadData is not started twice and the run is
  // not paid twice.
  if (show) return;
  UIPage<StatisticsPage>::Show();
  QuickShow = false;
  sequenceDone = false;
  creditedScore = 0;
  creditedCoins = 0;
  // The state above has to be reset before this: a QuickShow left over from the previous run would
  // skip the counting, and the credited amounts must start from zero.
  loadData = StartCoroutine(LoadData());
  // Already current (a second run's results): changing to it again would hide and show
  // this page over and over.
  if (PageChanger::CurrentPage != PagesEnum::Statistics) PageChanger::ChangePage(PagesEnum::Statistics);
  // The ways out stay hidden until ShowWaysOn brings them back at the end of the sequence.
  for (auto* b : {backToGarageBtn.get(), retryBtn.get(), nextBtn.get()})
    if (b) menus::SetActive(b->gameObject(), false);
}

void StatisticsPage::Hide() {
  UIPage<StatisticsPage>::Hide();
  // The marks are cleared on leaving, so the next run's results do not open with the previous
  // outcome still showing.
  for (auto* mark : {newRecord.get(), RaceSuccess.get(), RaceFail.get()}) menus::SetActive(mark, false);
}

// Cuts towards zero instead of rounding: 12.999 with two digits gives 12.99, not 13. The distance
// shown therefore does not exceed the one ridden.
double StatisticsPage::Truncate(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::trunc(scale * value) / scale;
}

// Stopping ends the looping sounds as a group, not just the counter, and does no harm when none is
// playing.
void StatisticsPage::CounterSFX(bool play) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (play)
    audio->SFX.Statistic.xpEarnedCounter.PlayLoop();
  else
    audio->StopAllLoop(false);
}

void StatisticsPage::RankSFX(int rank) {
  audiodata::SFXDataClass* sfx = menus::Sfx();
  if (!sfx) return;
  switch (rank) {
    case 0:
      PlayOnce(sfx->Statistic.starsGold);
      break;
    case 1:
      PlayOnce(sfx->Statistic.starsSilver);
      break;
    case 2:
      PlayOnce(sfx->Statistic.starsBoronz);
      break;
    default:
      PlayOnce(sfx->Statistic.missionFailed);
      break;
  }
}

// The rating is an index into the degree sprites, 0 being the best and 3 the lowest. Races and
// online races take it from the rank. Other game types take it from the checkpoints passed: none
// gives 3, one or two give 2, three or four give 1, and five or more give 0.
void StatisticsPage::RatePanel() {
  int rating = 3;
  audiodata::SFXDataClass* sfx = menus::Sfx();
  switch (data.gameType) {
    case Manager::GameType::Multiplayer: {
      const int rank = MultiplayerRank();
      // No online controller (-1) counts as the lowest rating, and ranks beyond 3 share it.
      rating = rank < 0 ? 3 : std::min(rank, 3);
      RankSFX(data.rankStatic);
      break;
    }
    case Manager::GameType::Race:
      rating = std::clamp(data.rankStatic, 0, 2);
      RankSFX(data.rankStatic);
      break;
    default: {
      const int passed = data.passedCheckPoints;
      AudioClipPlayer* clip = nullptr;
      if (passed <= 0) {
        rating = 3;
        if (sfx) clip = &sfx->Statistic.missionFailed;
      } else if (passed <= 2) {
        rating = 2;
        if (sfx) clip = &sfx->Statistic.starsBoronz;
      } else if (passed <= 4) {
        rating = 1;
        if (sfx) clip = &sfx->Statistic.starsSilver;
      } else {
        rating = 0;
        if (sfx) clip = &sfx->Statistic.starsGold;
      }
      if (clip) PlayOnce(*clip);
      break;
    }
  }
  if (degreeImg)
    if (UIHelper* helper = UIHelper::Instance()) degreeImg->set_sprite(helper->GetDegreeSpr(rating));
  menus::SetActive(rateDegreePanel.get(), true);
}

// Takes the text reference by value, because the coroutine keeps running across frames and must
// own its copy. A target of zero or less returns at once and leaves the "0" that ClearSheet wrote.
platform::Routine StatisticsPage::CountUp(Ref<Text> txt, int target) {
  if (target <= 0) co_return;
  CounterSFX(true);
  // Aims at about 30 frames: a target of 450 steps by 15. The step is at least 1, so small targets
  // still advance, and at most 100, so large ones take longer: 6000 needs 60 steps.
  digitGrowFactor = std::clamp(static_cast<float>(target) / 30.f, 1.f, 100.f);
  const int step = static_cast<int>(digitGrowFactor);
  int counter = 0;
  while (!QuickShow) {
    counter += step;
    if (counter >= target) break;
    WriteInt(txt, counter);
    co_await platform::NextFrame();
  }
  // Writes the exact target, since the steps seldom land on it and QuickShow may leave the loop
  // early.
  WriteInt(txt, target);
  CounterSFX(false);
}

// Starts from what the header's bar shows now and only ever raises it; a target at or below that
// level returns without moving anything.
platform::Routine StatisticsPage::RaiseBar(float target) {
  UIManager* ui = UIManager::Instance();
  float fill = ui ? ClampFill(ui->GetLevelSlider()) : 0.f;
  target = ClampFill(target);
  while (fill < target) {
    // The last step is cut to the target, so the bar cannot overshoot and the loop is sure to end.
    fill = std::min(fill + kBarStep, target);
    if (ui) ui->SetLevelSlider(fill);
    co_await platform::NextFrame();
  }
}

// Collects riders, then bikes, then weapons whose neededLevel is exactly this level; the unlock
// pop-ups follow that order. Besides building the list it sends push notifications, so calling it
// twice for one level would send them twice.
std::vector<StatisticsPage::PrizeList> StatisticsPage::BuildPrizeList(int level) {
  std::vector<PrizeList> prizes;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return prizes;
  const bool english = menus::EnglishEdition();
  const bool notify = !db->newUser;

  const auto& riders = db->CharactersProfile.Items;
  for (size_t i = 0; i < riders.size(); ++i) {
    if (riders[i].neededLevel != level) continue;
    PrizeList p;
    p.text = english ? riders[i].englishName : riders[i].persianName;
    p.sprite = widgets::ItemPicture(riders[i], 0);
    p.catagory = 1;
    prizes.push_back(p);
    if (notify) {
      // The notification names an item further down the list to look forward to, held to the last
      // entry: with five riders, unlocking index 3 gives min(5, 4) = 4. The list cannot be empty
      // here, so size() - 1 does not wrap.
      const auto& later = riders[std::min(i + 2, riders.size() - 1)];
      if (PushNotifications* push = PushNotifications::Instance())
        push->SendNotification(
            PushNotifications::NotificationGroup::Chapter,
            english ? later.englishName : PersianTextFixHelper::ToPersian(later.persianName, 50));
    }
  }
  const auto& bikes = db->VehiclesProfile.Items;
  for (size_t i = 0; i < bikes.size(); ++i) {
    if (bikes[i].neededLevel != level) continue;
    PrizeList p;
    p.text = bikes[i].GetName();
    p.sprite = widgets::ItemPicture(bikes[i], 0);
    p.catagory = 0;
    prizes.push_back(p);
    if (notify)
      if (PushNotifications* push = PushNotifications::Instance())
        push->SendNotification(PushNotifications::NotificationGroup::VehicleStore,
                               bikes[std::min(i + 3, bikes.size() - 1)].GetName());
  }
  for (const auto& weapon : db->weaponProfile.Items) {
    if (weapon.neededLevel != level) continue;
    PrizeList p;
    p.text = english ? weapon.name : weapon.persianName;
    p.sprite = widgets::ItemPicture(weapon);
    p.catagory = 2;
    prizes.push_back(p);
  }
  return prizes;
}

void StatisticsPage::ClearSheet() {
  if (UIManager* ui = UIManager::Instance()) ui->HeaderEnable();
  for (Ref<Text>* t :
       {&distanceTxt, &earnedScoreTxt, &jumpCountTxt, &jumpRewardTxt, &acrobaticMovementsTxt,
        &acrobaticMovementRewardTxt, &comboMovementTxt, &comboMovementRewardTxt, &destroyedGameObjTxt,
        &destroyedRewardTxt, &totalScoreTxt, &earnedCoinsTxt, &raceEarnedCoinTxt, &rewardCoinTxt})
    Write(*t, "0");
  for (auto* go : {RaceFail.get(), RaceSuccess.get(), newRecord.get(), rateDegreePanel.get()})
    menus::SetActive(go, false);
  for (auto* b : {retryBtn.get(), nextBtn.get()})
    if (b) menus::SetActive(b->gameObject(), false);
  DatabaseManager* db = DatabaseManager::Instance();
  // Taken before the run's score is credited. LoadData compares it with the level afterwards to
  // tell whether the run raised it.
  lastXPLevel = db ? db->CurrencyProfile.CurrentXPLevel() : 1;
}

void StatisticsPage::PayRecordReward(double distance) {
  // The reward is 20 per unit of distance plus a flat 100, cut to a whole number: 12.5 gives 350.
  // It replaces any raceRewardCoin that came with the run, and LoadData later pays that field out
  // with the run's coins.
  data.raceRewardCoin = static_cast<int>(distance * 20.0 + 100.0);
  DatabaseManager* db = DatabaseManager::Instance();
  RoadLocationManager* locations = RoadLocationManager::Instance();
  const int location = locations ? locations->currentLocationIndex : 0;
  if (db && location >= 0 && location < static_cast<int>(db->gameTimeTrialData.size()))
    db->gameTimeTrialData[static_cast<size_t>(location)].AddCoins(data.raceRewardCoin);
  else
    platform::LogLine(platform::LogLevel::Error, "StatisticsPage: no time-trial record for location ",
                      location, "; the record reward is not added to it");
}

// Races and online races end in exactly one of the two marks. An online race is won at rank 0
// only, so a missing controller (-1) shows as lost. Other game types show neither mark.
void StatisticsPage::ShowOutcome() {
  audiodata::SFXDataClass* sfx = menus::Sfx();
  bool shownWin = false, shownLoss = false;
  if (data.gameType == Manager::GameType::Race) {
    (data.Win ? shownWin : shownLoss) = true;
  } else if (data.gameType == Manager::GameType::Multiplayer) {
    (MultiplayerRank() == 0 ? shownWin : shownLoss) = true;
  }
  if (shownWin) {
    menus::SetActive(RaceSuccess.get(), true);
    if (sfx) PlayOnce(sfx->Statistic.applause);
  } else if (shownLoss) {
    menus::SetActive(RaceFail.get(), true);
    if (sfx) PlayOnce(sfx->Statistic.missionFailed);
  }
}

// Category 0 is a bike, 1 a rider and anything else a weapon, matching BuildPrizeList. The pop-up
// needs no follow-up action, because LoadData itself waits for it to close.
void StatisticsPage::ShowUnlock(const PrizeList& prize) {
  UIHelper* helper = UIHelper::Instance();
  if (!helper) return;
  auto nothing = [] {};
  if (prize.catagory == 0)
    helper->UnlockMotor(prize.text, nothing, prize.sprite);
  else if (prize.catagory == 1)
    helper->UnlockCharacter(prize.text, nothing, prize.sprite);
  else
    helper->UnlockWeapon(prize.text, nothing, prize.sprite);
}

// Adds to the player's coins and notes the amount in creditedCoins. The header is refreshed in
// either case; the coin effect plays only when something was paid.
void StatisticsPage::CreditCoins(int total) {
  UIManager* ui = UIManager::Instance();
  if (total > 0) {
    Write(rewardCoinTxt, StringHelper::MoneyFormat(total));
    if (DatabaseManager* db = DatabaseManager::Instance()) db->CurrencyProfile.Coin.AddValue(total);
    creditedCoins = total;
    if (ui) {
      ui->UpgradeCoinFX();
      ui->UpdateHeader();
    }
  } else if (ui) {
    ui->UpdateHeader();
  }
}

void StatisticsPage::ShowWaysOn() {
  RatePanel();
  if (backToGarageBtn) menus::SetActive(backToGarageBtn->gameObject(), true);
  Manager* manager = Manager::Instance();
  // Next or retry is offered only after a race that was not run with isBot: next for a win, retry
  // for a loss. Otherwise the way back is the one button shown.
  if (data.gameType == Manager::GameType::Race && !(manager && manager->isBot)) {
    platform::Button* way = data.Win ? nextBtn.get() : retryBtn.get();
    if (way) menus::SetActive(way->gameObject(), true);
  }
  sequenceDone = true;
  CounterSFX(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->ChangeMusic(audio->Music.MainMenu());
}

platform::Routine StatisticsPage::LoadData() {
  DatabaseManager* db = DatabaseManager::Instance();
  UIManager* ui = UIManager::Instance();
  audiodata::SFXDataClass* sfx = menus::Sfx();

  // 1. A clean sheet.
  ClearSheet();
  // A negative distance counts as 0 here, and the record reward is worked out from this same
  // value.
  const double distance = std::max(0.0, static_cast<double>(data.distance));
  Write(distanceTxt, NumberText(Truncate(distance, 2)));

  // 2. A new time-trial record pays its reward, into the run's location record too.
  if (data.newRecord) {
    co_await platform::WaitForSecondsRealtime(0.5f);
    menus::SetActive(newRecord.get(), true);
    if (sfx) PlayOnce(sfx->Statistic.missionSuccess);
    co_await platform::WaitForSecondsRealtime(0.5f);
    // Has to happen before step 10, which reads the reward from data.raceRewardCoin.
    PayRecordReward(distance);
  } else {
    menus::SetActive(newRecord.get(), false);
  }

  // 3. The outcome.
  ShowOutcome();

  // 4. The counts.
  const int jumps = std::max(0, data.jumpCount);
  const int stunts = std::max(0, data.acrobaticMovementsCount);
  const int combos = std::max(0, data.comboMovementsCount);
  const int destroyed = std::max(0, data.destroyedGameObj);
  WriteInt(jumpCountTxt, jumps);
  WriteInt(acrobaticMovementsTxt, stunts);
  WriteInt(comboMovementTxt, combos);
  WriteInt(destroyedGameObjTxt, destroyed);
  co_await platform::WaitForSecondsRealtime(0.2f);

  // 5-7. The score, its bonuses and the total.
  int score = std::max(0, data.earnedScore);
  if (score >= 1) {
    // Each nested coroutine is stored in child_ before it is awaited, so that StopSequence can
    // reach the one in progress.
    child_ = StartCoroutine(CountUp(earnedScoreTxt, score));
    co_await platform::WaitFor(child_);
    Write(earnedScoreTxt, StringHelper::MoneyFormat(score));
  }
  // Jumps are worth 5, stunts 10, combos 15 and destroyed objects 20. A score of 200 with 3 jumps,
  // 1 stunt, 2 combos and 4 destroyed objects gains 15 + 10 + 30 + 80 and totals 335.
  const std::pair<Ref<Text>*, int> bonuses[] = {{&jumpRewardTxt, jumps * 5},
                                                {&acrobaticMovementRewardTxt, stunts * 10},
                                                {&comboMovementRewardTxt, combos * 15},
                                                {&destroyedRewardTxt, destroyed * 20}};
  for (const auto& [txt, bonus] : bonuses) {
    child_ = StartCoroutine(CountUp(*txt, bonus));
    co_await platform::WaitFor(child_);
    score += bonus;
  }
  if (score > 0) {
    child_ = StartCoroutine(CountUp(totalScoreTxt, score));
    co_await platform::WaitFor(child_);
    Write(totalScoreTxt, StringHelper::MoneyFormat(score));
  }

  // 8. Experience: credited, then the header's bar fills to the new level's share.
  if (db && score > 0) db->CurrencyProfile.Score.AddValue(score);
  creditedScore = score;
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.xpEarnedCounter.PlayLoop();
  // Without a database the old level is reused, so the run counts as not having raised it.
  const int levelNow = db ? db->CurrencyProfile.CurrentXPLevel() : lastXPLevel;
  std::vector<PrizeList> prizes;
  if (levelNow == lastXPLevel) {
    child_ = StartCoroutine(RaiseBar(XPComplete(db)));
    co_await platform::WaitFor(child_);
    CounterSFX(false);
  } else {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->NewDimension01();
    child_ = StartCoroutine(RaiseBar(1.f));
    co_await platform::WaitFor(child_);
    if (ui) {
      // The bar has to be emptied between the two rises: RaiseBar starts from the shown value, and
      // a full bar would leave it nothing to do.
      ui->SetLevelSlider(0.f);
      ui->UpgradeLevelFX();
    }
    child_ = StartCoroutine(RaiseBar(XPComplete(db)));
    co_await platform::WaitFor(child_);
    CounterSFX(false);
    if (sfx) PlayOnce(sfx->Statistic.applause);

    // 9. What the level after the one before this run unlocks.
    prizes = BuildPrizeList(lastXPLevel + 1);
    for (const PrizeList& prize : prizes) {
      if (nextBtn) menus::SetActive(nextBtn->gameObject(), false);
      co_await platform::WaitForSecondsRealtime(1.f);
      if (sfx) PlayOnce(sfx->Statistic.applauseSpecial);
      ShowUnlock(prize);
      // Holds the sequence until the pop-up is closed, so several unlocks appear one after another
      // instead of on top of each other.
      co_await platform::WaitWhile([] { return PopUp::IsShowing(); });
    }
  }

  // 10. Coins: the run's and the race reward (or record reward), credited together.
  const int coins = std::max(0, data.earnedCoins);
  const int reward = std::max(0, data.raceRewardCoin);
  child_ = StartCoroutine(CountUp(earnedCoinsTxt, coins));
  co_await platform::WaitFor(child_);
  child_ = StartCoroutine(CountUp(raceEarnedCoinTxt, reward));
  co_await platform::WaitFor(child_);
  const int total = coins + reward;
  if (total > 0) {
    child_ = StartCoroutine(CountUp(rewardCoinTxt, total));
    co_await platform::WaitFor(child_);
  }
  // Uses the computed total and not the counted text, so skipping the counting does not change
  // what is paid.
  CreditCoins(total);
  co_await platform::WaitForSecondsRealtime(1.f);

  // 11. The medal and the ways on.
  ShowWaysOn();
}

// Both coroutines have to be stopped: ending just the outer one could leave a counter writing to
// the sheet. The handles are cleared, so a later call has no stale coroutine to act on.
void StatisticsPage::StopSequence() {
  StopCoroutine(child_);
  StopCoroutine(loadData);
  child_ = {};
  loadData = {};
  sequenceDone = true;
}

void StatisticsPage::BackToMenu() {
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->Base(true);
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->Init();
  if (Manager* manager = Manager::Instance()) manager->ClearGame();
  PageChanger::ChangePage(PagesEnum::MainMenu);
  if (audiodata::SFXDataClass* sfx = menus::Sfx()) PlayOnce(sfx->Statistic.hide);
  StopSequence();
  // A CountUp that was cancelled midway never reaches its own stop call, so its looping sound is
  // ended here, after StopSequence.
  CounterSFX(false);
  Hide();
  ShowRateUs();
}

void StatisticsPage::RetryGame() {
  Manager* manager = Manager::Instance();
  // Without a run manager there is nothing to restart, and the page stays as it is.
  if (!manager) return;
  if (Manager::MissionsLevelMode()) {
    menus::PlayClickNext();
    // The mode is set before OpenGame, so the run is opened as a race.
    manager->gameMode = Manager::GameType::Race;
    Hide();
    menus::LeaveMenuForRun();
    manager->OpenGame();
  } else {
    QuickShow = true;
    PageChanger::ChangePage(PagesEnum::HUD);
    if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
    if (UIManager* ui = UIManager::Instance()) ui->Base(false);
    if (audiodata::SFXDataClass* sfx = menus::Sfx()) PlayOnce(sfx->spendMoney);
    manager->RetryGame();
    Hide();
    PageChanger::ChangePage(PagesEnum::HUD);
  }
}

// In missions mode this starts no run but opens the map. Otherwise the manager goes straight to
// its next race and the HUD becomes the current page.
void StatisticsPage::NextGame() {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  if (Manager::MissionsLevelMode()) {
    if (BackManager* back = BackManager::Instance()) {
      back->RemoveAllActions();
      // The old back actions are dropped first, so a back step from the map hides it and goes on
      // to the main menu. The pages are looked up when the action runs, because it may outlive
      // them.
      back->AddAction([] {
        if (ProgressMap* map = ProgressMap::Cached()) map->Hide();
        if (StatisticsPage* page = StatisticsPage::Cached()) page->BackToMenu();
      });
    }
    PageChanger::ChangePage(PagesEnum::Map);
    manager->gameMode = Manager::GameType::Race;
    menus::PlayClickNext();
    Hide();
  } else {
    QuickShow = true;
    if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
    if (UIManager* ui = UIManager::Instance()) ui->Base(false);
    if (audiodata::SFXDataClass* sfx = menus::Sfx())
      if (!sfx->clickNext.empty()) PlayOnce(sfx->clickNext.front());
    manager->NextGameRace();
    Hide();
    PageChanger::ChangePage(PagesEnum::HUD);
  }
}

void StatisticsPage::ShowRateUs() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  const float now = platform::Time::time();
  // Asks from level 3 on, and not once rateUs is set in the profile. The timer then blocks further
  // tries for 120: after one at time 300, the next can come only past 420. The English edition
  // sets the timer too but shows no pop-up.
  if (now > timerForRateus && db->CurrencyProfile.CurrentXPLevel() > 2 && !db->Profile.rateUs) {
    if (!menus::EnglishEdition())
      if (UIHelper* helper = UIHelper::Instance()) helper->ShowPopRateUs();
    timerForRateus = now + 120.f;
  }
}

}  // namespace game
