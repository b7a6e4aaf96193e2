/*
 * Keeps the player's profile in PlayerPrefs and works out how many days ago the game was
 * installed. The names, the phone number, the install day and the A/B group are written by their
 * own setters, while Save writes just the volumes and the rate-us flag. A name assigned straight
 * to its field is therefore lost unless its setter is called. Load replaces the texts and the flag
 * where a key exists, then derives daysInstalled from the stored day and today's.
 */
#include "foundation/data/ProfileClass.h"

#include "foundation/utility/PrefsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TextCodec.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

namespace {
// Ranges from 1 to 366, which is the range Load accepts for a stored install day.
int32_t Today() {
  return platform::DateTime::Now().DayOfYear();
}
}  // namespace

void ProfileClass::SaveProfile(const std::string& user) {
  userName = user;
  PlayerPrefs::SetString(ProfileKEY + "userName", userName);
}

void ProfileClass::UpdateProfile(const std::string& nickName, const std::string& phone) {
  name = nickName;
  phoneNumber = phone;
  PlayerPrefs::SetString(ProfileKEY + "name", name);
  PlayerPrefs::SetString(ProfileKEY + "phoneNumber", phoneNumber);
}

void ProfileClass::SetRateUs() {
  rateUs = true;
  Save();
}

void ProfileClass::SetInstallDay() {
  PlayerPrefs::SetInt(DayOfInstallKey, Today());
}

void ProfileClass::SetABtesting() {
  // The shared generator starts at the same seed every launch, so drawing from it gave every
  // new player the same group; the unseeded one is seeded per launch (per run under --seed).
  ABtest = platform::UnseededRandom::value() > 0.5f ? "Control" : "A";
  // The key contains ABtestAnalyticsName, here ABtestingKEY_Control_Touch, so a changed test name
  // no longer finds the group stored under the previous one.
  PlayerPrefs::SetString(ABtestStoreKey(), ABtest);
  platform::Log::Info("A/B group: " + ABtest);
}

std::string ProfileClass::GetABtestName() const {
  if (ABtest == "Control") return "Control_Swipe";
  if (ABtest == "A") return "Control_TouchHold";
  return "";
}

int32_t ProfileClass::DaysInstalled(int32_t installDay, int32_t today) {
  int32_t days = today - installDay;
  if (today < installDay) days += 365;
  return days;
}

void ProfileClass::Init() {
  MusicVolume = 1.f;
  SFXVolume = 1.f;
}

void ProfileClass::Save() {
  PlayerPrefs::SetFloat(ProfileKEY + MusicVolumeKEY, MusicVolume);
  PlayerPrefs::SetFloat(ProfileKEY + SFXVolumeKEY, SFXVolume);
  PlayerPrefs::SetFloat(ProfileKEY + VoiceVolumeKEY, VoiceVolume);
  PlayerPrefs::SetInt(rateUsKEY, rateUs ? 1 : 0);
}

void ProfileClass::Load() {
  PrefsHelper::GetFloat(ProfileKEY + MusicVolumeKEY, &MusicVolume);
  PrefsHelper::GetFloat(ProfileKEY + SFXVolumeKEY, &SFXVolume);
  PrefsHelper::GetFloat(ProfileKEY + VoiceVolumeKEY, &VoiceVolume);
  if (PlayerPrefs::HasKey(ProfileKEY + "userName"))
    userName = PlayerPrefs::GetString(ProfileKEY + "userName", userName);
  if (PlayerPrefs::HasKey(ProfileKEY + "name")) name = PlayerPrefs::GetString(ProfileKEY + "name", name);
  if (PlayerPrefs::HasKey(ProfileKEY + "phoneNumber"))
    phoneNumber = PlayerPrefs::GetString(ProfileKEY + "phoneNumber", phoneNumber);
  if (PlayerPrefs::HasKey(rateUsKEY)) rateUs = PlayerPrefs::GetInt(rateUsKEY, 0) == 1;
  if (PlayerPrefs::HasKey(ABtestStoreKey())) ABtest = PlayerPrefs::GetString(ABtestStoreKey(), ABtest);
  const int32_t today = Today();
  // Without a stored day the default is today, which gives 0 days and writes nothing.
  int32_t installDay = PlayerPrefs::GetInt(DayOfInstallKey, today);
  if (installDay < 1 || installDay > 366) {
    // No day of the year: count from today rather than report a nonsense age.
    platform::LogLine(platform::LogLevel::Warning, "ProfileClass: the stored install day ", installDay,
                      " is no day of the year; repaired to today (", today, ")");
    installDay = today;
    // Stored at once so that later launches count from this day; otherwise each launch would
    // repeat the repair and report 0 days again.
    PlayerPrefs::SetInt(DayOfInstallKey, installDay);
  }
  daysInstalled = DaysInstalled(installDay, today);
}

}  // namespace game
