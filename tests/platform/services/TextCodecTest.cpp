/*
 * Checks the text forms of floats, doubles, integers and dates, which must not depend on the
 * locale. One shared set of round trips runs in the C locale and again with a decimal comma in
 * force, for iostreams and, where possible, for the C functions. The remaining tests cover strict
 * parsing, where a failure must leave the output untouched, and calendar arithmetic. The locale
 * and LOCPATH belong to the whole process, so the comma test restores them before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "platform/core/TextCodec.h"

using platform::DateTime;
namespace text = platform::text;

namespace {

// Compares floats by bit pattern, because == treats -0.0f and 0.0f as equal and would miss a lost
// sign.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

void ExpectCodecRoundTrips() {
  const float floats[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          0.5f,
                          123456.789f,
                          1e20f,
                          -2.5e-8f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float f : floats) {
    const std::string s = text::FormatFloat(f);
    EXPECT_EQ(s.find(','), std::string::npos) << s;
    // The starting value is not in the list, so a parser that reports success without writing a
    // result is caught.
    float back = 42.0f;
    ASSERT_TRUE(text::ParseFloat(s, back)) << s;
    EXPECT_EQ(Bits(back), Bits(f)) << s;
  }
  float nanBack = 0;
  ASSERT_TRUE(text::ParseFloat(text::FormatFloat(std::numeric_limits<float>::quiet_NaN()), nanBack));
  // NaN is unequal even to itself, so it is tested by kind and not by value or bits.
  EXPECT_TRUE(std::isnan(nanBack));

  // The shortest digits that read back to the same float are expected, so 0.1f gives 0.1 and not
  // 0.100000001.
  EXPECT_EQ(text::FormatFloat(0.1f), "0.1");
  EXPECT_EQ(text::FormatFloat(0.5f), "0.5");
  EXPECT_EQ(text::FormatDouble(0.1), "0.1");
  double d = 0;
  // The sum is 0.30000000000000004 and not 0.3, so formatting with too few digits would fail here.
  ASSERT_TRUE(text::ParseDouble(text::FormatDouble(0.1 + 0.2), d));
  EXPECT_EQ(d, 0.1 + 0.2);
  float half = 0;
  EXPECT_TRUE(text::ParseFloat("0.5", half));
  EXPECT_EQ(half, 0.5f);
  // The comma must be refused even while the current locale uses it as the decimal point.
  EXPECT_FALSE(text::ParseFloat("0,5", half));

  DateTime t;
  ASSERT_TRUE(DateTime::Parse("2024-02-29 23:59:58", t));
  EXPECT_EQ(t.ToText(), "2024-02-29 23:59:58");
}

// Compiles a comma-decimal locale into a private directory when none is installed.
std::string FindCommaLocale(std::string& privateDir) {
  // Returns a name that setlocale accepts, or an empty string when no such locale can be had. A
  // successful setlocale call also switches the locale, so it is set back to C before returning
  // and the caller decides when to switch.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) {
      std::setlocale(LC_ALL, "C");
      return name;
    }
  }
  if (access("/usr/bin/localedef", X_OK) != 0 || access("/usr/share/i18n/locales/de_DE", R_OK) != 0)
    return {};
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/nl-locale-XXXXXX";
  if (!mkdtemp(tmpl)) return {};
  // Set before the locale is compiled, so the caller can remove the directory even when a later
  // step fails.
  privateDir = tmpl;
  const std::string cmd =
      "/usr/bin/localedef -i de_DE -f UTF-8 " + privateDir + "/de_DE.UTF-8 >/dev/null 2>&1";
  (void)std::system(cmd.c_str());
  // The command's exit status is ignored; whether the compiled number rules exist decides if the
  // locale can be used.
  if (!std::filesystem::exists(privateDir + "/de_DE.UTF-8/LC_NUMERIC")) return {};
  // glibc looks for locales in LOCPATH, so it must be set before the setlocale call. The caller
  // unsets it.
  setenv("LOCPATH", privateDir.c_str(), 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return {};
  std::setlocale(LC_ALL, "C");
  return "de_DE.UTF-8";
}

}  // namespace

TEST(TextCodec, RoundTripsInTheCLocale) {
  ExpectCodecRoundTrips();
}

TEST(TextCodec, RoundTripsUnderACommaDecimalLocale) {
  // iostreams: a comma-decimal facet (made here, so no system locale is needed for it).
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a stream writes 123456 as
    // 123.456.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the facet, so it needs no delete. Streams created from now on
  // use this locale, which is why the stream is made after it. It has no name, so the C functions
  // are not affected and need the separate step below.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::ostringstream streamed;
  streamed << 0.5;
  EXPECT_EQ(streamed.str(), "0,5");
  // C functions (printf, strtod): a real German locale when one can be had.
  std::string privateDir;
  const std::string name = FindCommaLocale(privateDir);
  if (!name.empty() && std::setlocale(LC_ALL, name.c_str())) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    EXPECT_STREQ(printed, "0,5");  // the locale really is in force
  } else {
    std::cout << "note: no comma-decimal C locale here; checked the iostream locale only\n";
  }
  ExpectCodecRoundTrips();
  // Both locales are restored before the private directory is removed, so later tests run under
  // the plain C rules again.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  if (!privateDir.empty()) {
    unsetenv("LOCPATH");
    std::filesystem::remove_all(privateDir);
  }
}

TEST(TextCodec, ParsesWholeTextOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Blanks around the number and one leading sign are allowed. Everything else must be part of the
  // number, and 1e999 is refused as too large and not turned into infinity.
  const Case floats[] = {{"1.5", true, 1.5f}, {"  -2.25\t", true, -2.25f},
                         {"+3", true, 3.0f},  {"1e3", true, 1000.0f},
                         {"", false, 0},      {"  ", false, 0},
                         {"1.5x", false, 0},  {"1 5", false, 0},
                         {"+-1", false, 0},   {"++1", false, 0},
                         {"0x10", false, 0},  {"1e999", false, 0},
                         {"abc", false, 0},   {"1,5", false, 0}};
  for (const Case& c : floats) {
    // The starting value shows that a failed parse leaves the caller's variable alone.
    float v = -99.0f;
    EXPECT_EQ(text::ParseFloat(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -99.0f) << '"' << c.text << '"';
  }
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  // Both ends of the 32-bit range are accepted, and the first value beyond each end is refused
  // without wrapping round.
  const IntCase ints[] = {{"2147483647", true, INT32_MAX},
                          {"-2147483648", true, INT32_MIN},
                          {" +42 ", true, 42},
                          {"2147483648", false, 0},
                          {"-2147483649", false, 0},
                          {"12.0", false, 0},
                          {"4 2", false, 0},
                          {"", false, 0},
                          {"-", false, 0}};
  for (const IntCase& c : ints) {
    int v = -99;
    EXPECT_EQ(text::ParseInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -99) << '"' << c.text << '"';
  }
}

TEST(DateTime, ParseIsStrict) {
  // The form is fixed to the character, without blanks, signs or short fields. The later entries
  // have the right form but do not exist in the calendar or on the clock, such as 29 February
  // 2023, year 0 or second 60.
  const char* bad[] = {"",
                       "2024-01-01",
                       "2024-01-01 00:00",
                       "2024-01-01T00:00:00",
                       "2024-1-01 00:00:00",
                       "2024-01-01 00:00:00 ",
                       " 2024-01-01 00:00:00",
                       "+024-01-01 00:00:00",
                       "2024-01-0a 00:00:00",
                       "2024/01/01 00:00:00",
                       "0000-01-01 00:00:00",
                       "2024-00-10 00:00:00",
                       "2024-13-01 00:00:00",
                       "2023-02-29 00:00:00",
                       "2024-04-31 00:00:00",
                       "2024-01-01 24:00:00",
                       "2024-01-01 00:60:00",
                       "2024-01-01 00:00:60"};
  for (const char* s : bad) {
    // Each field has a different valid value, so a failed parse that had already stored some of
    // its fields would be noticed.
    DateTime t{2000, 5, 6, 7, 8, 9};
    EXPECT_FALSE(DateTime::Parse(s, t)) << '"' << s << '"';
    EXPECT_EQ(t, (DateTime{2000, 5, 6, 7, 8, 9})) << '"' << s << '"';
  }
  DateTime t;
  ASSERT_TRUE(DateTime::Parse("0001-01-01 00:00:00", t));
  ASSERT_TRUE(DateTime::Parse("9999-12-31 23:59:59", t));
  EXPECT_EQ(t.ToText(), "9999-12-31 23:59:59");
}

TEST(DateTime, CalendarArithmetic) {
  struct Case {
    DateTime date;
    int dayOfYear;
    int dayOfWeek;
  };
  // Day of year counts from 1 and day of week from 0 for Sunday, as 31 December 2023 shows. 1
  // March is day 61 in 2000 but day 60 in 1900, because a century is a leap year only when 400
  // divides it.
  const Case cases[] = {
      {{2024, 1, 1}, 1, 1},     {{2024, 2, 29}, 60, 4},   {{2024, 3, 1}, 61, 5}, {{2023, 3, 1}, 60, 3},
      {{2024, 12, 31}, 366, 2}, {{2023, 12, 31}, 365, 0}, {{2000, 3, 1}, 61, 3}, {{1900, 3, 1}, 60, 4},
      {{1970, 1, 1}, 1, 4},     {{1969, 12, 31}, 365, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.date.DayOfYear(), c.dayOfYear) << c.date.ToText();
    EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek) << c.date.ToText();
  }

  const DateTime feb28{2024, 2, 28, 12, 0, 0};
  EXPECT_EQ(feb28.AddDays(1).ToText(), "2024-02-29 12:00:00");
  EXPECT_EQ(feb28.AddDays(2).ToText(), "2024-03-01 12:00:00");
  // 28 February is day 59 of the year, so going back 59 days lands on the last day of the year
  // before.
  EXPECT_EQ(feb28.AddDays(-59).ToText(), "2023-12-31 12:00:00");
  EXPECT_EQ((DateTime{2023, 12, 31, 23, 59, 59}).AddSeconds(1).ToText(), "2024-01-01 00:00:00");
  // Times before 1970 are negative and must round down to the earlier day: -1 s is 23:59:59 on the
  // day before, not a time on 1 January.
  EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}).AddSeconds(-1).ToText(), "1969-12-31 23:59:59");
  EXPECT_EQ(feb28.AddDays(366).SecondsSince(feb28), 366 * 86400);
  // The result is this date minus the argument, so it is negative when the argument is later.
  EXPECT_EQ(feb28.SecondsSince(feb28.AddSeconds(90)), -90);
  // Half of 28 February and the whole of the 29th lie between the two, which makes 1.5 days.
  EXPECT_DOUBLE_EQ((DateTime{2024, 3, 1, 0, 0, 0}).DaysSince(DateTime{2024, 2, 28, 12, 0, 0}), 1.5);
  // 951782400 is 11016 days of 86400 s: 10957 days from 1970 to 2000, and 59 more to 29 February.
  EXPECT_EQ(DateTime::FromEpochSeconds(951782400).ToText(), "2000-02-29 00:00:00");
  EXPECT_EQ((DateTime{2000, 2, 29, 0, 0, 0}).ToEpochSeconds(), 951782400);

  const DateTime local = DateTime::Now(), utc = DateTime::UtcNow();
  EXPECT_TRUE(local.IsValid());
  EXPECT_TRUE(utc.IsValid());
  EXPECT_LE(std::llabs(local.SecondsSince(utc)), 15 * 3600);  // time-zone offsets stay within 14 h
}
