#pragma once
// Typed access to the preference store. A typed read of a key that is missing returns the
// default and writes it under the key, so the key exists from then on; booleans are kept as
// the texts "True" and "False".
//
// The forms that take a pointer read into the pointed-to value: a stored key replaces it, a
// missing key gets the current value written and leaves it unchanged.
#include <string>
#include <type_traits>

#include "platform/core/TextCodec.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

class PrefsHelper {
 public:
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
  static void GetBool(const std::string& key, bool* value);

  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void GetString(const std::string& key, std::string* value);

  static int GetInt(const std::string& key, int defaultValue);
  static void GetInt(const std::string& key, int* value);

  static float GetFloat(const std::string& key, float defaultValue);
  static void GetFloat(const std::string& key, float* value);

  template <class E>
  requires std::is_enum_v<E>
  static void SetEnum(const std::string& key, E value) {
    platform::PlayerPrefs::SetInt(key, static_cast<int>(value));
  }
  static int GetEnum(const std::string& key, int defaultValue);
  template <class E>
  requires std::is_enum_v<E>
  static int GetEnum(const std::string& key, E defaultValue) {
    return GetEnum(key, static_cast<int>(defaultValue));
  }

  // Writes the value's text form as a text.
  template <class T>
  static void SetType(const std::string& key, const T& value) {
    platform::PlayerPrefs::SetString(key, TextOf(value));
  }

  // Dates in the utility library's date text form ("2024|5|7|9|5|0"). The one-argument
  // forms default to the minimum date, 0001-01-01 00:00:00.
  static platform::DateTime GetDateTime(const std::string& key);
  static platform::DateTime GetDateTime(const std::string& key, const platform::DateTime& defaultValue);
  static void GetDateTime(const std::string& key, platform::DateTime* value);
  // Despite the names these read too: only a missing key gets its default written.
  static platform::DateTime SetDateTime(const std::string& key);
  static platform::DateTime SetDateTime(const std::string& key, const platform::DateTime& defaultValue);

  // The text form of a boolean, and the reading of one: "true"/"false" in any letter case,
  // with surrounding blanks; any other text is false.
  static const char* BoolText(bool value) { return value ? "True" : "False"; }
  static bool ParseBool(const std::string& text);

  static constexpr platform::DateTime MinDate() { return platform::DateTime{1, 1, 1, 0, 0, 0}; }

 private:
  static std::string TextOf(bool v) { return BoolText(v); }
  static std::string TextOf(const std::string& v) { return v; }
  static std::string TextOf(const char* v) { return v ? v : ""; }
  static std::string TextOf(float v) { return platform::text::FormatFloat(v); }
  static std::string TextOf(double v) { return platform::text::FormatDouble(v); }
  template <class T>
  requires std::is_integral_v<T>
  static std::string TextOf(T v) { return platform::text::FormatInt(static_cast<int64_t>(v)); }
  template <class T>
  requires std::is_enum_v<T>
  static std::string TextOf(T v) { return platform::text::FormatInt(static_cast<int64_t>(v)); }
};

}  // namespace game
