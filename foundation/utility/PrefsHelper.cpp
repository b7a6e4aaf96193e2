/*
 * Reads and writes typed preferences on top of the string, int and float store. Each
 * value-returning read checks for the key first and stores the default when it is missing. The
 * pointer forms pass the current value as that default, then assign the result back. Booleans and
 * dates are kept as strings, enums as ints.
 */
#include "foundation/utility/PrefsHelper.h"

#include <cctype>

#include "foundation/utility/DateTimeHelper.h"
#include "platform/core/Log.h"

namespace game {

using platform::PlayerPrefs;

namespace {

bool IsBlank(unsigned char c) {
  return std::isspace(c) != 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Equal lengths are required up front, so one index can run over both texts.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Returns void so that the pointer forms can log and leave in a single return statement.
void NoTarget(const char* what, const std::string& key) {
  platform::LogLine(platform::LogLevel::Error, "PrefsHelper.", what, ": no value to read \"", key, "\" into");
}

}  // namespace

// " TRUE " is trimmed and matches. Blank text shrinks to an empty view and reads as false, as do
// "1" and "yes".
bool PrefsHelper::ParseBool(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(text[e - 1]))) --e;
  return EqualsNoCase(std::string_view(text).substr(b, e - b), "true");
}

void PrefsHelper::SetBool(const std::string& key, bool value) {
  PlayerPrefs::SetString(key, BoolText(value));
}

bool PrefsHelper::GetBool(const std::string& key, bool defaultValue) {
  // A stored text that is not "true" gives false here, not defaultValue.
  if (PlayerPrefs::HasKey(key)) return ParseBool(PlayerPrefs::GetString(key, ""));
  SetBool(key, defaultValue);
  return defaultValue;
}

void PrefsHelper::GetBool(const std::string& key, bool* value) {
  // Checked before the dereference below; on null the store is not touched, so a missing key stays
  // missing.
  if (!value) return NoTarget("GetBool", key);
  *value = GetBool(key, *value);
}

std::string PrefsHelper::GetString(const std::string& key, const std::string& defaultValue) {
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetString(key, defaultValue);
  PlayerPrefs::SetString(key, defaultValue);
  return defaultValue;
}

void PrefsHelper::GetString(const std::string& key, std::string* value) {
  if (!value) return NoTarget("GetString", key);
  *value = GetString(key, *value);
}

int PrefsHelper::GetInt(const std::string& key, int defaultValue) {
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, defaultValue);
  // From here on the stored number wins: if a first call with default 3 finds no key, a later call
  // with default 5 still returns 3.
  PlayerPrefs::SetInt(key, defaultValue);
  return defaultValue;
}

void PrefsHelper::GetInt(const std::string& key, int* value) {
  if (!value) return NoTarget("GetInt", key);
  *value = GetInt(key, *value);
}

float PrefsHelper::GetFloat(const std::string& key, float defaultValue) {
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetFloat(key, defaultValue);
  PlayerPrefs::SetFloat(key, defaultValue);
  return defaultValue;
}

void PrefsHelper::GetFloat(const std::string& key, float* value) {
  if (!value) return NoTarget("GetFloat", key);
  *value = GetFloat(key, *value);
}

// The stored number comes back as a plain int, with no check that it names a value of the enum.
int PrefsHelper::GetEnum(const std::string& key, int defaultValue) {
  return GetInt(key, defaultValue);
}

platform::DateTime PrefsHelper::GetDateTime(const std::string& key) {
  return GetDateTime(key, MinDate());
}

platform::DateTime PrefsHelper::GetDateTime(const std::string& key, const platform::DateTime& defaultValue) {
  // An existing key is only read: its text goes to the parser along with the default, and nothing
  // is written back.
  if (PlayerPrefs::HasKey(key)) return DateTimeHelper::Parse(PlayerPrefs::GetString(key, ""), defaultValue);
  PlayerPrefs::SetString(key, DateTimeHelper::GetString(defaultValue));
  return defaultValue;
}

void PrefsHelper::GetDateTime(const std::string& key, platform::DateTime* value) {
  if (!value) return NoTarget("GetDateTime", key);
  *value = GetDateTime(key, *value);
}

platform::DateTime PrefsHelper::SetDateTime(const std::string& key) {
  return GetDateTime(key);
}

platform::DateTime PrefsHelper::SetDateTime(const std::string& key, const platform::DateTime& defaultValue) {
  return GetDateTime(key, defaultValue);
}

}  // namespace game
