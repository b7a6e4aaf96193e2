#pragma once
// The vendor SDKs' keys: the analytics game key and secret key of this build, and the ad
// network's application key of each store build. They are never part of the sources or the
// content: the build passes them (CMake cache settings, see CMakeLists.txt), or a machine
// keeps them in an untracked file in the data directory, `sdk-keys.json`:
//   { "analyticsGameKey": "...", "analyticsSecretKey": "...",
//     "adwellKeyCafeBazaar": "...", "adwellKeyMyket": "..." }
// A key present in the file wins over the build's. Empty by default. A key of the wrong
// form is refused with a logged error that names the setting, never the value.
#include <string>

namespace platform::sdk {

struct SdkKeys {
  std::string analyticsGameKey;     // 32 lowercase hexadecimal digits
  std::string analyticsSecretKey;   // 40 lowercase hexadecimal digits
  std::string adwellKeyCafeBazaar;  // 70 lowercase letters
  std::string adwellKeyMyket;       // 70 lowercase letters

  static inline const char* const kOverrideFile = "sdk-keys.json";

  // The keys as the build and the data directory give them; read once and kept.
  static const SdkKeys& Get();
  // Forgets what was read, so the next Get() reads again (tests, a changed data directory).
  static void Reload();

  static bool ValidHexKey(const std::string& key, size_t length);
  static bool ValidLetterKey(const std::string& key, size_t length);
};

}  // namespace platform::sdk
