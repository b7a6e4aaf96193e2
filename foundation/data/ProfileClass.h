#pragma once
// Who the player is: the backend's user name, the registered nickname and phone, the A/B
// group, days since install, the rate-us flag and the three volumes.
#include <cstdint>
#include <string>

#include "foundation/data/IDBItem.h"

namespace game {

class ProfileClass : public IDBItem {
 public:
  static inline const std::string ProfileKEY = "Profile_";
  static inline const std::string DayOfInstallKey = "DayOfInstallKey";
  static inline const std::string MusicVolumeKEY = "Music_Volume";
  static inline const std::string SFXVolumeKEY = "SFX_Volume";
  static inline const std::string VoiceVolumeKEY = "Voice_Volume";

  std::string userName;
  std::string name;
  std::string phoneNumber;
  std::string ABtest;
  std::string ABtestKEY = "ABtestingKEY_";
  std::string ABtestAnalyticsName = "Control_Touch";
  int32_t daysInstalled = 0;
  bool rateUs = false;
  std::string rateUsKEY = "rateUsKEY";
  float MusicVolume = 1.f;
  float SFXVolume = 1.f;
  float VoiceVolume = 1.f;

  bool registered() const { return !userName.empty(); }
  bool completedProfile() const { return !name.empty(); }

  void SaveProfile(const std::string& user);
  void UpdateProfile(const std::string& nickName, const std::string& phone);
  // Sets the flag and saves: the volumes are written together with it.
  void SetRateUs();

  const std::string& dayOfInstallKey() const { return DayOfInstallKey; }
  // Today's day of the year under the install key (a new user only).
  void SetInstallDay();
  // Draws the group from the engine's generator ("Control" above 0.5, else "A"), stores it
  // and logs it (a new user only).
  void SetABtesting();
  std::string ABtestStoreKey() const { return ABtestKEY + ABtestAnalyticsName; }

  // "Control_Swipe" for "Control", "Control_TouchHold" for "A", else empty.
  std::string GetABtestName() const;
  bool CheckABtest(const std::string& abTestName) const { return abTestName == ABtest; }

  // Days from the install day to today by day of the year; no year is stored, so a smaller
  // day today means the year turned (install 360, today 5: 10 days).
  static int32_t DaysInstalled(int32_t installDay, int32_t today);

  void Init() override;
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("userName", userName);
    v("name", name);
    v("phoneNumber", phoneNumber);
    v("ABtest", ABtest);
    v("rateUs", rateUs);
    v("MusicVolume", MusicVolume);
    v("SFXVolume", SFXVolume);
    v("VoiceVolume", VoiceVolume);
  }
};

}  // namespace game
