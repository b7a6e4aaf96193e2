/*
 * Turns numbers and calendar dates into text and back without consulting the locale. The number
 * functions are thin wrappers over two templates built on std::to_chars and std::from_chars. Date
 * arithmetic goes through one day count: fields become days since 1970-01-01, seconds are added or
 * subtracted as 64-bit integers, and the result is split into fields again. Text parsers write
 * their output only after the whole input has passed.
 */
#include "platform/core/TextCodec.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <type_traits>

namespace platform {
namespace text {
namespace {

template <class T>
std::string FormatShortest(T value) {
  // 64 bytes exceed the longest shortest-form double (24 characters) and int64_t (20), so the
  // error code goes untested. to_chars writes no terminator, hence the explicit end pointer.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// from_chars takes no '+'; accept one, but never "+-1" or "++1".
bool StripPlus(std::string_view& s) {
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-' || s.front() == '+') return false;
  }
  return !s.empty();
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  std::string_view s = Trim(text);
  if (!StripPlus(s)) return false;
  T value{};
  std::from_chars_result res;
  if constexpr (std::is_floating_point_v<T>) {
    res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  } else {
    res = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  }
  // from_chars stops quietly at the first character it can't use, so the end pointer must be
  // checked too: "1,5" parses as 1 with ",5" left over and is rejected here.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  out = value;
  return true;
}

}  // namespace

std::string FormatFloat(float value) {
  return FormatShortest(value);
}
std::string FormatDouble(double value) {
  return FormatShortest(value);
}
std::string FormatInt(int64_t value) {
  return FormatShortest(value);
}

bool ParseFloat(std::string_view text, float& out) {
  return ParseWhole(text, out);
}
bool ParseDouble(std::string_view text, double& out) {
  return ParseWhole(text, out);
}
bool ParseInt(std::string_view text, int& out) {
  return ParseWhole(text, out);
}
bool ParseInt64(std::string_view text, int64_t& out) {
  return ParseWhole(text, out);
}

}  // namespace text

namespace {

// Howard Hinnant's days-from-civil and civil-from-days (day 0 = 1970-01-01).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year; January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before the month, with March as 0: April gives (153 * 1 + 2) / 5 = 31, the length of
  // March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, doe =
  // 146096, they give 145999 / 365 = 399; without the final term it would be year 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds towards minus infinity for times before 1970. Second -1 gives day -1, leaving 86399
// seconds, which is 1969-12-31 23:59:59; plain division would give day 0 and a negative time of
// day.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

DateTime FromTm(const std::tm& tm) {
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return t;
}

}  // namespace

DateTime DateTime::Now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

DateTime DateTime::UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return FromTm(tm);
}

bool DateTime::IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 &&
         minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int DateTime::DayOfYear() const {
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday (4).
  const int64_t days = DaysFromCivil(year, month, day);
  // The remainder of a negative count is -6 to 0, so 7 is added first: day -1 gives (-1 + 7 + 4) %
  // 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int64_t DateTime::ToEpochSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromEpochSeconds(int64_t seconds) {
  DateTime t;
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// Going through the epoch count carries across days, months and leap years: 2024-02-28 23:59:59
// plus 1 becomes 2024-02-29 00:00:00.
DateTime DateTime::AddSeconds(int64_t seconds) const {
  return FromEpochSeconds(ToEpochSeconds() + seconds);
}

int64_t DateTime::SecondsSince(const DateTime& earlier) const {
  return ToEpochSeconds() - earlier.ToEpochSeconds();
}

std::string DateTime::ToText() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

bool DateTime::Parse(std::string_view s, DateTime& out) {
  // yyyy-MM-dd HH:mm:ss
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  // The length check comes first because num() below reads at fixed offsets.
  if (s.size() != kShape.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (kShape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != kShape[i]) return false;
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  DateTime t;
  t.year = num(0, 4);
  t.month = num(5, 2);
  t.day = num(8, 2);
  t.hour = num(11, 2);
  t.minute = num(14, 2);
  t.second = num(17, 2);
  // IsValid() doesn't look at the year, so year 0000 has to be refused separately.
  if (t.year < 1 || !t.IsValid()) return false;
  out = t;
  return true;
}

}  // namespace platform
