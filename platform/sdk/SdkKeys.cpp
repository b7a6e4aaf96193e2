/*
 * Puts the SDK keys together once and keeps them. Get starts from the build's macros, lets
 * ReadOverride lay the file's values over them, and then checks each result against kSlots, so one
 * rule covers both sources. The cache is filled without a lock, so the first Get after start or
 * Reload must not run on two threads at once.
 */
#include "platform/sdk/SdkKeys.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/AppPaths.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#ifndef NL_ANALYTICS_GAME_KEY
#define NL_ANALYTICS_GAME_KEY ""
#endif
#ifndef NL_ANALYTICS_SECRET_KEY
#define NL_ANALYTICS_SECRET_KEY ""
#endif
#ifndef NL_ADWELL_KEY_CAFEBAZAAR
#define NL_ADWELL_KEY_CAFEBAZAAR ""
#endif
#ifndef NL_ADWELL_KEY_MYKET
#define NL_ADWELL_KEY_MYKET ""
#endif

namespace platform::sdk {

namespace {

// An empty optional means not read yet, which differs from having read keys that are all blank.
std::optional<SdkKeys>& Cache() {
  static std::optional<SdkKeys> keys;
  return keys;
}

// The member pointer lets one loop handle every field. A new key needs an entry in kSlots to be
// overridden or checked.
struct Slot {
  const char* name;
  std::string SdkKeys::*key;
  bool hex;
  size_t length;
};

const Slot kSlots[] = {
    {"analyticsGameKey", &SdkKeys::analyticsGameKey, true, 32},
    {"analyticsSecretKey", &SdkKeys::analyticsSecretKey, true, 40},
    {"adwellKeyCafeBazaar", &SdkKeys::adwellKeyCafeBazaar, false, 70},
    {"adwellKeyMyket", &SdkKeys::adwellKeyMyket, false, 70},
};

// The untracked file's keys over `keys`; a missing file is the usual case and says nothing.
void ReadOverride(SdkKeys& keys) {
  const std::string path = AppPaths::DataFile(SdkKeys::kOverrideFile);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  std::string why;
  // A failed open sets failbit without eofbit and ends here, before the text it left empty could
  // be reported as bad JSON.
  if (!in.good() && !in.eof()) {
    Log::Error(path + ": cannot be read; the build's SDK keys are used");
    return;
  }
  if (!ParseJsonText(text.str(), j, why) || !j.is_object()) {
    Log::Error(path + ": not a JSON object (" + (why.empty() ? "wrong type" : why) +
               "); the build's SDK keys are used");
    return;
  }
  for (const Slot& s : kSlots) {
    auto it = j.find(s.name);
    if (it == j.end()) continue;
    if (!it->is_string()) {
      Log::Error(path + ": " + s.name + " is not a text; ignored");
      continue;
    }
    keys.*s.key = it->get<std::string>();
  }
}

}  // namespace

bool SdkKeys::ValidHexKey(const std::string& key, size_t length) {
  if (key.size() != length) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool SdkKeys::ValidLetterKey(const std::string& key, size_t length) {
  if (key.size() != length) return false;
  for (char c : key)
    if (c < 'a' || c > 'z') return false;
  return true;
}

const SdkKeys& SdkKeys::Get() {
  auto& cache = Cache();
  if (!cache) {
    SdkKeys keys;
    keys.analyticsGameKey = NL_ANALYTICS_GAME_KEY;
    keys.analyticsSecretKey = NL_ANALYTICS_SECRET_KEY;
    keys.adwellKeyCafeBazaar = NL_ADWELL_KEY_CAFEBAZAAR;
    keys.adwellKeyMyket = NL_ADWELL_KEY_MYKET;
    ReadOverride(keys);
    for (const Slot& s : kSlots) {
      std::string& k = keys.*s.key;
      if (k.empty()) continue;
      // A refused override does not bring the build's key back: a 31-digit analyticsGameKey from
      // the file has already replaced the built-in one, fails the length of 32 and is cleared.
      if (s.hex ? ValidHexKey(k, s.length) : ValidLetterKey(k, s.length)) continue;
      // The value stays out of the log.
      LogLine(LogLevel::Error, "SDK keys: ", s.name, " is not ", s.length,
              s.hex ? " lowercase hexadecimal digits" : " lowercase letters", "; it is ignored");
      k.clear();
    }
    cache = std::move(keys);
  }
  return *cache;
}

// References from an earlier Get() must not be used after this.
void SdkKeys::Reload() {
  Cache().reset();
}

}  // namespace platform::sdk
