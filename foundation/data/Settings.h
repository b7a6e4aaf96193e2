#pragma once
// The edition and play modes of the build, the mute switches and the control scheme; and
// the app versions the backend announces.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "foundation/data/IDBItem.h"
#include "platform/core/Fields.h"

namespace game {

class Settings : public IDBItem {
 public:
  enum class Language { Farsi = 0, English = 1 };
  enum class Controller { Button = 0, Simple = 1, Gyro = 2 };

  static inline const std::string AudioMuteKey = "Settings_AudioMute";
  static inline const std::string MusicMuteKey = "Settings_MusicMute";
  static inline const std::string ControllerKey = "Settings_Controller";

  Language language = Language::Farsi;  // authored per build
  bool QuickPlay = false;               // forced on in the English edition; not stored
  bool LevelMode = false;               // not stored
  bool HyperCasualMode = false;         // not stored
  bool AudioMute = false;
  bool MusicMute = false;
  Controller controller = Controller::Simple;

  bool English() const { return language == Language::English; }

  // Control scheme Simple; quick play in the English edition.
  void Init() override;
  void Save() override;
  // A stored control scheme outside the enumeration is logged and keeps the current one.
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("language", language);
    v("QuickPlay", QuickPlay);
    v("LevelMode", LevelMode);
    v("HyperCasualMode", HyperCasualMode);
    v("AudioMute", AudioMute);
    v("MusicMute", MusicMute);
    v("controller", controller);
  }
};

class Version : public IDBItem {
 public:
  static inline const std::string VersionNormalUpdate = "VersionNormalUpdate";
  static inline const std::string VersionForceUpdate = "VersionForceUpdate";

  float normalUpdateVersion = 0.f;
  float forceUpdateVersion = 0.f;

  // The database's edition decides whether the checks apply (the English edition never
  // asks for an update); set by the database when it registers the record.
  const Settings* settings = nullptr;

  void SetVersion(float normal, float force);
  // False means an update is due. True in the English edition; otherwise the app's version
  // is at least the announced one.
  bool CheckNormalUpdate() const;
  bool CheckForceUpdate() const;

  // The leading decimal number of a version text, read without the locale: "1.2.3" is 1.2.
  // False (out unchanged) when the text does not start with a number.
  static bool ParseVersion(std::string_view text, float& out);
  // The same checks against a given app version text. A text that does not start with a
  // number is logged and asks for no update, so a broken build never locks the player out.
  bool CheckVersion(std::string_view appVersion, float announced) const;

  void Init() override {}
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("normalUpdateVersion", normalUpdateVersion);
    v("forceUpdateVersion", forceUpdateVersion);
  }
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::Settings::Language> {
  static std::span<const char* const> names() {
    static constexpr std::array<const char*, 2> n{"Farsi", "English"};
    return n;
  }
};
template <>
struct EnumNames<game::Settings::Controller> {
  static std::span<const char* const> names() {
    static constexpr std::array<const char*, 3> n{"Button", "Simple", "Gyro"};
    return n;
  }
};
}  // namespace platform
