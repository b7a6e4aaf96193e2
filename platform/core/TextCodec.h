#pragma once
// Numbers and dates as text, the same on every locale: the game stores floats and dates as
// strings and must read them back wherever it runs. Numbers use '.' and no grouping.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
namespace text {

// Shortest text that reads back to the same value ("0.1" for 0.1f); "nan", "inf", "-inf".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt(int64_t value);

// Whole-text parses. Leading and trailing ASCII spaces/tabs are allowed, as is a leading '+';
// anything else around the number (a comma decimal, units, a second number) fails. Out of range
// fails. On failure `out` is left unchanged.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, int& out);  // 32-bit
bool ParseInt64(std::string_view text, int64_t& out);

}  // namespace text

// A calendar date and time of day with no time zone attached (Now() is local, UtcNow() is UTC).
// Proleptic Gregorian calendar, years 1 to 9999 for text.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  static DateTime Now();
  static DateTime UtcNow();

  bool IsValid() const;
  int DayOfYear() const;  // 1..366
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddDays(int64_t days) const { return AddSeconds(days * 86400); }
  // This minus `earlier`; negative when `earlier` is later.
  int64_t SecondsSince(const DateTime& earlier) const;
  double DaysSince(const DateTime& earlier) const { return SecondsSince(earlier) / 86400.0; }

  // Seconds from 1970-01-01 00:00:00 counted in the same (zone-less) calendar.
  int64_t ToEpochSeconds() const;
  static DateTime FromEpochSeconds(int64_t seconds);

  // "yyyy-MM-dd HH:mm:ss"
  std::string ToText() const;
  // Exactly that format; malformed or impossible dates (2023-02-29, 24:00:00) fail and leave
  // `out` unchanged.
  static bool Parse(std::string_view text, DateTime& out);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace platform
