/*
 * Counts run events toward one table entry, chosen by the install day, and pays its prize once the
 * target is reached. CheckLastSessionDoone has to run first, since it loads the `done` flag and
 * the count the other methods rely on. From then on CheckQuestDone drives the flow: it filters the
 * event, stores the new count, refreshes the banner and, at the target, goes through TakePrize to
 * QuestStruct::GetPrize. Stored values carry the day number in their keys, so a new day starts
 * from zero without a reset step.
 */
#include "gameplay/run/DailyQuest.h"

#include <array>
#include <string>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"

namespace platform {
std::span<const char* const> EnumNames<game::Quest::QuesTypes>::names() {
  // The order must follow the numeric values of QuesTypes, because TypeName uses the value as an
  // index: KillEnemy is 3, so it has to be the fourth name.
  static constexpr std::array<const char*, 6> n{"StuntJump", "DestroyCar", "DestroyTruck",
                                                "KillEnemy", "OverTake",   "DestroyAmbulance"};
  return n;
}
std::span<const char* const> EnumNames<game::Quest::PrizeTypes>::names() {
  static constexpr std::array<const char*, 4> n{"Coin", "Motor", "Character", "Weapon"};
  return n;
}
}  // namespace platform

namespace game {

using platform::LogLevel;
using platform::LogLine;
using platform::PlayerPrefs;

namespace {

bool English() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database this is false, so titles and descriptions come out in Persian.
  return db && db->settings.English();
}

// The text store's format with its {0} filled; a text without the slot gets the value after it.
std::string Format(const std::string& key, const std::string& value) {
  std::string text = UIHelper::TextOf(key);
  const std::string shown = UIHelper::ContentText(value);
  // Just the first {0} is filled; the 3 below is the length of that slot.
  const size_t at = text.find("{0}");
  if (at != std::string::npos) return text.replace(at, 3, shown);
  return text + " " + shown;
}

}  // namespace

// ---------------------------------------------------------------- QuestStruct

std::string Quest::QuestStruct::GetTitle() const {
  return English() ? TitleEnglish : TitlePersian;
}

std::string Quest::QuestStruct::GetDesc() const {
  return English() ? DescEnglish : DescPersian;
}

std::string Quest::QuestStruct::GetPrizeText() const {
  DatabaseManager* db = DatabaseManager::Instance();
  switch (prizeType) {
    case PrizeTypes::Coin:
      return Format("QuestRewardTitleCoin", std::to_string(prizeCount));
    case PrizeTypes::Motor: {
      // Asks for the same first unowned item as GetPrize, so the text matches the payment as long
      // as nothing is bought in between. With none left the name is empty.
      auto* item = db ? db->VehiclesProfile.GetFirstUnBoughtItem() : nullptr;
      return Format("QuestRewardTitleMotor", item ? item->GetName() : std::string());
    }
    case PrizeTypes::Character: {
      auto* item = db ? db->CharactersProfile.GetFirstUnBoughtItem() : nullptr;
      return Format("QuestRewardTitleCharacter", item ? item->GetName() : std::string());
    }
    case PrizeTypes::Weapon: {
      auto* item = db ? db->weaponProfile.GetFirstUnBoughtItem() : nullptr;
      return Format("QuestRewardTitleWeapon", item ? item->GetName() : std::string());
    }
  }
  // Reached only with a prizeType outside the enum, since each listed case returns.
  return UIHelper::TextOf("DailyRewardTodayTitle");
}

void Quest::QuestStruct::GetPrize() const {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    platform::Log::Error("Quest: no player database; the prize cannot be paid");
    return;
  }
  switch (prizeType) {
    case PrizeTypes::Coin:
      db->CurrencyProfile.Coin.AddValue(prizeCount);
      if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->ResourceCoinSource(static_cast<float>(prizeCount), "Quest", "Quest");
      return;
    case PrizeTypes::Motor:
      // Looked up at payment time; when no unowned vehicle is left the pointer is null and nothing
      // is given.
      if (auto* item = db->VehiclesProfile.GetFirstUnBoughtItem()) item->FreeBuy();
      return;
    case PrizeTypes::Character:
      if (auto* item = db->CharactersProfile.GetFirstUnBoughtItem()) item->FreeBuy();
      return;
    case PrizeTypes::Weapon:
      if (auto* item = db->weaponProfile.GetFirstUnBoughtItem()) item->FreeBuy();
      return;
  }
  LogLine(LogLevel::Error, "Quest: unknown prize type ", static_cast<int>(prizeType), "; nothing paid");
}

// ---------------------------------------------------------------- Quest

const char* Quest::TypeName(QuesTypes type) {
  const auto names = platform::EnumNames<QuesTypes>::names();
  const int i = static_cast<int>(type);
  // An authored number can lie outside the enum, hence the range check before indexing.
  // CheckLastSessionDoone recognises an unknown type by the empty name.
  return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "";
}

int32_t Quest::Day() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? db->Profile.daysInstalled : 0;
}

bool Quest::InTimeTrial() {
  Manager* m = Manager::Instance();
  return m && m->gameMode == Manager::GameType::TimeTrial;
}

void Quest::CheckLastSessionDoone() {
  // The table checks only log; bad entries stay in the table as they are.
  if (questStructs.empty()) platform::Log::Error("Quest: the daily quest table is empty");
  for (size_t i = 0; i < questStructs.size(); ++i) {
    const QuestStruct& q = questStructs[i];
    if (TypeName(q.quesType)[0] == '\0')
      LogLine(LogLevel::Error, "Quest: entry ", i, " has unknown quest type ", static_cast<int>(q.quesType));
    if (q.quesCount < 1)
      LogLine(LogLevel::Error, "Quest: entry ", i, " has target ", q.quesCount, " (below 1)");
  }
  const std::string d = std::to_string(Day());
  // On install day 12 both keys end in "12". A day without keys yields an unpaid quest with a
  // count of 0.
  done = PlayerPrefs::HasKey(questDoneKEY + d);
  currentQuestCount = PlayerPrefs::HasKey(questCountKEY + d) ? PlayerPrefs::GetInt(questCountKEY + d, 0) : 0;
}

const Quest::QuestStruct* Quest::GetDailyQuest() const {
  if (questStructs.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(questStructs.size());
  // Adding n keeps the index in range for a negative day: with 4 entries, day 9 gives 1 and day -1
  // gives (-1 + 4) % 4 = 3.
  const int32_t i = ((Day() % n) + n) % n;
  return &questStructs[static_cast<size_t>(i)];
}

void Quest::CheckQuestDone(QuesTypes type) {
  if (done || !InTimeTrial()) return;
  const QuestStruct* q = GetDailyQuest();
  if (!q) return;
  if (type == q->quesType) {
    currentQuestCount += 1;
    PlayerPrefs::SetInt(questCountKEY + std::to_string(Day()), currentQuestCount);
    UpdateHud();
  }
  // Tested for events of other types too, so a count that was loaded already at the target, but
  // without the paid mark, is paid at the next event in a time trial.
  if (currentQuestCount >= q->quesCount) {
    // Set before paying, so further events return at the top of this method.
    done = true;
    TakePrize();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->EventDailyQuest(TypeName(q->quesType));
  }
}

void Quest::UpdateHud() {
  if (!InTimeTrial()) return;
  const QuestStruct* q = GetDailyQuest();
  // On the last step the count equals the target, so the banner is skipped and TakePrize shows the
  // prize on the HUD instead.
  if (!q || done || currentQuestCount >= q->quesCount) return;
  if (HUDPage* hud = HUDPage::Instance())
    hud->DailyQueUpdate(q->GetTitle(),
                        std::to_string(currentQuestCount) + " / " + std::to_string(q->quesCount));
  if (AudioManager* audio = AudioManager::Instance()) {
    // Progress and a fresh quest sound different: a count of 0 means the quest is merely being
    // announced.
    if (currentQuestCount > 0) {
      audio->SFX.Statistic.show.Play();
    } else {
      audio->SFX.PlayNotif();
    }
  }
}

// Does not test `done` itself; CheckQuestDone does that before calling.
void Quest::TakePrize() {
  const QuestStruct* q = GetDailyQuest();
  if (!q) return;
  if (HUDPage* hud = HUDPage::Instance()) hud->DailyQuestPrize();
  q->GetPrize();
  // Written after the prize is paid. Loading checks just that the key exists, so the text stored
  // under it does not matter.
  PlayerPrefs::SetString(questDoneKEY + std::to_string(Day()), "Done");
}

}  // namespace game
