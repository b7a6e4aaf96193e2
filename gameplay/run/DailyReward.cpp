/*
 * Offers a gift when the panel starts and grants it when the take button is pressed. Awake hides
 * the panel and connects the buttons; Start decides whether an offer is due, draws the day slots
 * and leaves the grant in `currentPrize`. ReciveReward runs that function and then writes the day
 * and the gift count to the preference store. While an offer is open, DaysGotReward is therefore
 * one ahead of the stored count.
 */
#include "gameplay/run/DailyReward.h"

#include <algorithm>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/TextCodec.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/Widgets.h"

NL_REGISTER_COMPONENT(game::DailyReward, "DailyReward");

namespace game {

using platform::LogLevel;
using platform::LogLine;
using platform::PlayerPrefs;

namespace {

using widgets::SetActive;
using widgets::SetText;

void SetIcon(platform::Image* image, const platform::Sprite& picture) {
  if (image) image->set_sprite(picture);
}

void LanguageFont(const platform::Ref<platform::Text>& text) {
  if (!text) return;
  if (UIHelper* helper = UIHelper::Instance()) helper->SetLanguageFont(text.get(), false);
}

// The picture of the item's first colour or outfit, the one the gift gives.
template <class Item>
platform::Sprite BasePicture(const Item* item) {
  // A null item gives an empty sprite, which Start takes as a sign to keep the general icon.
  return item ? widgets::ItemPicture(*item, 0) : platform::Sprite{};
}

}  // namespace

void DailyReward::Awake() {
  if (rewardTodayBtn) rewardTodayBtn->onClick.AddListener([this] { ReciveReward(); });
  if (exitPageyBtn) {
    exitPageyBtn->onClick.AddListener([this] { Hide(); });
    // The exit button stays hidden until ReciveReward has granted the gift.
    exitPageyBtn->gameObject()->SetActive(false);
  }
  SetActive(root, false);
  SetActive(fxOverlay, false);
  SetText(rewardTodayTitle, UIHelper::TextOf("DailyRewardTodayTitle"));
  SetText(rewardTomorowTitle, UIHelper::TextOf("DailyRewardTomorrowTitle"));
  LanguageFont(rewardTodayNumber);
  LanguageFont(rewardTomorowNumber);
}

void DailyReward::Hide() {
  SetActive(root, false);
}

void DailyReward::Start() {
  today_ = platform::DateTime::Now().DayOfYear();
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    platform::Log::Error("DailyReward: no player database; no gift today");
    Hide();
    return;
  }
  // A new user gets no gift on the first day: storing today as the last day makes the first offer
  // wait for another date.
  if (db->newUser) {
    PlayerPrefs::SetInt(lastDay, today_);
    PlayerPrefs::SetInt(DaysGotRewardKey, 0);
    gameObject()->SetActive(false);
    return;
  }
  DaysGotReward = PlayerPrefs::GetInt(DaysGotRewardKey, 0);
  if (DaysGotReward < 0 || DaysGotReward > kDays) {
    LogLine(LogLevel::Error, "DailyReward: stored gift day ", DaysGotReward, " outside 0..", kDays,
            "; clamped");
    // The count becomes a slot index and is compared with kDays, so it must lie in 0..7.
    DaysGotReward = std::clamp(DaysGotReward, 0, kDays);
  }
  // A missing day counts as another day (day numbers start at 1).
  if (PlayerPrefs::GetInt(lastDay, 0) == today_ || DaysGotReward >= kDays) {
    Hide();
    return;
  }
  // Raised in memory only. If the gift is not taken, the next start reads the old count and offers
  // the same day number again.
  DaysGotReward += 1;
  SetActive(root, true);
  if (AudioManager* audio = AudioManager::Instance())
    if (!audio->SFX.notif.empty()) audio->SFX.notif.front().Play();
  // Must come before the pictures are set below, because it puts a general icon in each slot and
  // would overwrite today's.
  ShowDays(today_);

  // Odd days give the first bike not owned, even days the first rider not owned.
  const bool bike = DaysGotReward % 2 == 1;
  auto* motor = db->VehiclesProfile.GetFirstUnBoughtItem();
  auto* rider = db->CharactersProfile.GetFirstUnBoughtItem();
  // An item counts as available only if its first type is not bought, as that is the one the gift
  // gives. Past this check the pointer of today's kind is not null; the other may be.
  const bool owned = bike ? (!motor || motor->types.empty() || motor->types.front().bought)
                          : (!rider || rider->types.empty() || rider->types.front().bought);
  if (owned) {
    // Everything of today's kind is owned: no gift, and the day is not counted.
    Hide();
    return;
  }
  const platform::Sprite todayIcon = bike ? BasePicture(motor) : BasePicture(rider);
  // The kinds alternate, so tomorrow's picture comes from the other list: after gift 3, a bike,
  // comes gift 4, a rider.
  const platform::Sprite tomorrowIcon = bike ? BasePicture(rider) : BasePicture(motor);
  if (!todayIcon.empty()) {
    SetIcon(rewardTodayImage.get(), todayIcon);
    const size_t slot = static_cast<size_t>(DaysGotReward - 1);
    if (slot < daysNth.size()) SetIcon(daysNth[slot].icon.get(), todayIcon);
  }
  if (!tomorrowIcon.empty()) SetIcon(rewardTomorowImage.get(), tomorrowIcon);
  // Looked up again when taken: the database may have been rebuilt meanwhile.
  const size_t index = bike ? static_cast<size_t>(motor - db->VehiclesProfile.Items.data())
                            : static_cast<size_t>(rider - db->CharactersProfile.Items.data());
  // Holds an index rather than the item's address, which would dangle if the list were
  // reallocated. The bounds checks cover a list that has become shorter.
  currentPrize = [bike, index] {
    DatabaseManager* now = DatabaseManager::Instance();
    if (!now) return;
    if (bike && index < now->VehiclesProfile.Items.size()) now->VehiclesProfile.Items[index].FreeBuy();
    if (!bike && index < now->CharactersProfile.Items.size()) now->CharactersProfile.Items[index].FreeBuy();
  };
}

void DailyReward::ShowDays(int today) {
  SetText(rewardTodayNumber, std::to_string(DaysGotReward));
  SetText(rewardTomorowNumber, std::to_string(DaysGotReward + 1));
  for (size_t j = 0; j < daysNth.size(); ++j) {
    DaysNth& d = daysNth[j];
    const int day = static_cast<int>(j);
    LanguageFont(d.Number);
    SetText(d.Number, std::to_string(day + 1));
    // Slots count from 0 and gifts from 1: with gift 3 on offer, slots 0 and 1 are ticked, and
    // slot 2 waits for ReciveReward.
    SetActive(d.ok, day < DaysGotReward - 1);
    // Neighbouring slots alternate between the two general icons, since the sum grows by one per
    // slot.
    if (d.icon)
      d.icon->set_sprite((day + today + DaysGotReward) % 2 == 1 ? evenRewardGeneralIcon
                                                                : oddRewardGeneralIcon);
  }
}

void DailyReward::ReciveReward() {
  // Empty when no offer was made or the gift is already taken, so a second press grants nothing.
  if (!currentPrize) {
    platform::Log::Warning("DailyReward: no gift to take");
    return;
  }
  // Checked here because `currentPrize` returns silently without a database, and the day would
  // then be counted with no gift given.
  if (!DatabaseManager::Instance()) {
    // Without the database the gift cannot be given, so the day is not counted either.
    platform::Log::Error("DailyReward: no player database; the gift stays for later");
    return;
  }
  currentPrize();
  // Counted only now, with the prize in hand.
  PlayerPrefs::SetInt(lastDay, today_);
  // The date stored with this count is the day of the offer, not of the press. A gift offered on
  // day 100 and taken after midnight leaves day 101 open for its own.
  PlayerPrefs::SetInt(DaysGotRewardKey, DaysGotReward);
  currentPrize = nullptr;
  const size_t slot = static_cast<size_t>(DaysGotReward - 1);
  if (slot < daysNth.size()) SetActive(daysNth[slot].ok, true);
  SetActive(fxOverlay, true);
  if (exitPageyBtn) exitPageyBtn->gameObject()->SetActive(true);
  SetActive(rewardTodayTouch, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.applauseSpecial.PlayOneShot();
}

}  // namespace game
