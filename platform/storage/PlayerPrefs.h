#pragma once
// The engine's one preference store, as the game calls it. Opened on first use at
// AppPaths::DataDir()/prefs.sqlite unless Open was called first.
#include <cstdint>
#include <string>

#include "platform/storage/PreferenceStore.h"

namespace platform {

class PlayerPrefs {
 public:
  // The store at `dir`/prefs.sqlite (empty: the data directory). `dir` is always a folder:
  // a missing one is created (0700, with its parents); a path taken by a file is refused
  // (false, logged, the file left alone) and preferences are kept in memory for the run.
  static bool Open(const std::string& dir);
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
