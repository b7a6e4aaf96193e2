/*
 * Stores the mute switches and the control scheme, and decides whether the app is older than the
 * versions announced for it. Settings::Init picks the default scheme and Load falls back on the
 * scheme in memory, so Init belongs before Load. For the version checks, ParseVersion turns the
 * app's text into a float and CheckVersion compares that with the normal or forced value last set
 * or loaded.
 */
#include "foundation/data/Settings.h"

#include <cctype>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/TextCodec.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

void Settings::Init() {
  controller = Controller::Simple;
  if (English()) QuickPlay = true;
}

void Settings::Save() {
  PlayerPrefs::SetInt(AudioMuteKey, AudioMute ? 1 : 0);
  PlayerPrefs::SetInt(MusicMuteKey, MusicMute ? 1 : 0);
  PlayerPrefs::SetInt(ControllerKey, static_cast<int>(controller));
}

void Settings::Load() {
  AudioMute = PlayerPrefs::GetInt(AudioMuteKey, 0) != 0;
  MusicMute = PlayerPrefs::GetInt(MusicMuteKey, 0) != 0;
  const int stored = PlayerPrefs::GetInt(ControllerKey, static_cast<int>(controller));
  if (stored < static_cast<int>(Controller::Button) || stored > static_cast<int>(Controller::Gyro)) {
    platform::LogLine(platform::LogLevel::Error, "Settings: stored control scheme ", stored,
                      " is not one of the schemes; keeping ", static_cast<int>(controller));
    // The mute switches are already read by now, so only the scheme keeps its value; the stored
    // number stays until the next Save.
    return;
  }
  controller = static_cast<Controller>(stored);
}

void Version::SetVersion(float normal, float force) {
  normalUpdateVersion = normal;
  forceUpdateVersion = force;
  Save();
}

bool Version::ParseVersion(std::string_view text, float& out) {
  size_t b = 0;
  while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
  size_t e = b;
  // The cast matters because isdigit is undefined for negative char values; the bounds test lets
  // the scan run to the end of the text.
  auto digit = [&](size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
  while (digit(e)) ++e;
  if (e == b) return false;
  // One fractional part at most: the number ends at the second dot.
  if (e < text.size() && text[e] == '.' && digit(e + 1)) {
    ++e;
    while (digit(e)) ++e;
  }
  // For "1.25.3" the scan stops at the second dot and passes "1.25"; for "2." it passes "2", as a
  // dot counts only with a digit after it.
  return platform::text::ParseFloat(text.substr(b, e - b), out);
}

bool Version::CheckVersion(std::string_view appVersion, float announced) const {
  if (settings && settings->English()) return true;
  float app = 0.f;
  if (!ParseVersion(appVersion, app)) {
    platform::LogLine(platform::LogLevel::Error, "Version: the app version \"", appVersion,
                      "\" is not a number; no update is asked for");
    return true;
  }
  // App 1.5 against an announced 1.75 gives false, so an update is due.
  return app >= announced;
}

bool Version::CheckNormalUpdate() const {
  return CheckVersion(platform::Application::version(), normalUpdateVersion);
}

bool Version::CheckForceUpdate() const {
  return CheckVersion(platform::Application::version(), forceUpdateVersion);
}

void Version::Save() {
  PlayerPrefs::SetFloat(VersionNormalUpdate, normalUpdateVersion);
  PlayerPrefs::SetFloat(VersionForceUpdate, forceUpdateVersion);
}

void Version::Load() {
  // With nothing stored the announced version is 0, which no parsed app version falls below, as
  // the parser takes no sign.
  normalUpdateVersion = PlayerPrefs::GetFloat(VersionNormalUpdate, 0.f);
  forceUpdateVersion = PlayerPrefs::GetFloat(VersionForceUpdate, 0.f);
}

}  // namespace game
