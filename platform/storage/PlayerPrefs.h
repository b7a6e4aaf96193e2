#pragma once
// The engine's one preference store, as the game calls it. Opened on first use at
// AppPaths::DataDir()/prefs.sqlite unless Open was called first.
#include <cstdint>
#include <string>

#include "platform/storage/PreferenceStore.h"

namespace platform {

class PlayerPrefs {
 public:
  // A directory (existing, or given with a trailing '/') gets prefs.sqlite inside it; anything
  // else is the file itself.
  static bool Open(const std::string& dirOrFile);
  static void Close();  // the next call opens the default file again

  static int GetInt(const std::string& key, int defaultValue = 0) {
    return store().GetInt(key, defaultValue);
  }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
    return store().GetFloat(key, defaultValue);
  }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return store().GetString(key, defaultValue);
  }
  static bool HasKey(const std::string& key) { return store().HasKey(key); }
  static bool SetInt(const std::string& key, int32_t value) { return store().SetInt(key, value); }
  static bool SetFloat(const std::string& key, float value) { return store().SetFloat(key, value); }
  static bool SetString(const std::string& key, const std::string& value) {
    return store().SetString(key, value);
  }
  static bool DeleteKey(const std::string& key) { return store().DeleteKey(key); }
  static bool DeleteAll() { return store().DeleteAll(); }
  static std::string path() { return store().path(); }

  // The open store (opening the default one if needed).
  static PreferenceStore& store();
};

}  // namespace platform
