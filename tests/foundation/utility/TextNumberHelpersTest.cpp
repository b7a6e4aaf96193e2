// Coin figures, clock texts, date texts and name chores.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/utility/DateTimeHelper.h"
#include "foundation/utility/StringHelper.h"
#include "foundation/utility/TextInputHelper.h"
#include "foundation/utility/TimeHelper.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// The rows sit on both sides of each point where a comma appears, such as 999 and 1,000. INT_MIN
// has its own row because its magnitude, 2,147,483,648, does not fit in an int, so negating the
// value first would overflow.
TEST(StringHelper, MoneyFormatTable) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {12345, "12,345"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {2147483647, "2,147,483,647"},
      // Negative figures: the sign never gets a separator after it.
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-123456, "-123,456"},
      {INT_MIN, "-2,147,483,648"},
  };
  // The value is streamed into the message because all rows share this one expectation; without it
  // a failure would not say which row broke.
  for (const auto& [value, expected] : cases) EXPECT_EQ(StringHelper::MoneyFormat(value), expected) << value;
}

TEST(TimeHelper, ClockTextsTable) {
  EXPECT_EQ(TimeHelper::GetZeroValue(5), "05");
  EXPECT_EQ(TimeHelper::GetZeroValue(10), "10");
  // The two-place width counts digits and not the sign: -5 is padded to "-05", while -12 already
  // has two digits and stays.
  EXPECT_EQ(TimeHelper::GetZeroValue(-5), "-05");
  EXPECT_EQ(TimeHelper::GetZeroValue(-12), "-12");

  // 60 seconds and more roll into a minute.
  const std::vector<std::pair<int, std::string>> styles = {
      {0, "00 : 00"},   {59, "00 : 59"},   {60, "01 : 00"},    {61, "01 : 01"},   {120, "02 : 00"},
      {125, "02 : 05"}, {3599, "59 : 59"}, {6000, "100 : 00"}, {-65, "-01 : 05"}, {INT_MAX, "35791394 : 07"},
  };
  // Minutes are the value divided by 60 and never roll into hours, so 6000 reads as 100 minutes.
  // INT_MAX is 35791394 * 60 + 7. For -65 the sign is written once in front and the rest is split
  // as 65, giving 1 and 05.
  for (const auto& [value, expected] : styles) EXPECT_EQ(TimeHelper::GetTimeStyle(value), expected) << value;

  // The HM variants take minutes, not seconds: 135 is 2 * 60 + 15, so it reads as 2 hours and 15
  // minutes.
  EXPECT_EQ(TimeHelper::GetTimeStyleHM(60), "01 : 00");
  EXPECT_EQ(TimeHelper::GetTimeStyleHM(135), "02 : 15");
  EXPECT_EQ(TimeHelper::GetTimeStyleShowHM(60), "01 H : 00 M");
  EXPECT_EQ(TimeHelper::GetTimeStyleShowHM(59), "00 H : 59 M");
  // Here the leading minutes are not padded but the seconds are, so 5 gives "0:05". The flag
  // chooses between a tight colon (true) and one with spaces around it (false).
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutes(75, true), "1:15");
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutes(60, false), "1 : 00");
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutes(5, true), "0:05");
  // The float variant adds a third part in hundredths of a second: 75.5 is 1 minute, 15 seconds
  // and 50 hundredths. The fractions used, .5 and .25, are exact in binary, so rounding cannot
  // move the last digit.
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutesF(75.5f, true), "1:15:50");
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutesF(60.f, false), "1 : 00 : 00");
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutesF(9.25f, true), "0:09:25");
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutesF(-61.5f, true), "-1:01:50");
}

TEST(TimeHelper, NonFiniteTimeIsAnErrorNotAHang) {
  platform::LogCapture cap;
  // Dividing by zero in floating point gives infinity here, which has no minutes or seconds to
  // split into. The result is the zero text plus a logged error.
  EXPECT_EQ(TimeHelper::GetTimeStyleWithoutZeroMinutesF(1.f / 0.f, true), "0:00:00");
  EXPECT_TRUE(cap.Contains("not a finite number", platform::LogLevel::Error));
}

TEST(DateTimeHelper, TextRoundTrip) {
  // The fields run from year down to second, and the text writes them in that order without
  // padding, so month 5 is "5" and not "05".
  const platform::DateTime t{2024, 5, 7, 9, 5, 0};
  EXPECT_EQ(DateTimeHelper::GetString(t), "2024|5|7|9|5|0");
  EXPECT_EQ(DateTimeHelper::Parse("2024|5|7|9|5|0"), t);
  // The clock is read once and kept, so both sides of the check use the same moment even if a
  // second passes in between.
  const platform::DateTime now = platform::DateTime::Now();
  EXPECT_EQ(DateTimeHelper::Parse(DateTimeHelper::GetString(now)), now);
}

TEST(DateTimeHelper, MalformedTextGivesTheDefault) {
  // The rows fail for different reasons: too few or too many fields, a field that is not a number,
  // the wrong separator, values outside the calendar (month 13, 29 February in the non-leap year
  // 2023, hour 24, year 0), and a number too large for an int.
  const std::vector<std::string> bad = {
      "",
      "2024|5|7|9|5",
      "2024|5|7|9|5|0|1",
      "2024|5|7|9|x|0",
      "2024-05-07 09:05:00",
      "2024|13|7|9|5|0",
      "2023|2|29|0|0|0",
      "2024|5|7|24|0|0",
      "0|1|1|0|0|0",
      "2024|5|7|9|5|99999999999",
  };
  const platform::DateTime fallback{2000, 1, 1, 0, 0, 0};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    // A fresh capture for each row keeps an error logged by an earlier row from satisfying this
    // row's check.
    platform::LogCapture cap;
    EXPECT_EQ(DateTimeHelper::Parse(text), platform::DateTime{});
    EXPECT_EQ(DateTimeHelper::Parse(text, fallback), fallback);
    EXPECT_TRUE(cap.Contains("is not a stored date", platform::LogLevel::Error));
  }
}

TEST(DateTimeHelper, ParseLogsTheTextAndEachField) {
  platform::LogCapture cap;
  DateTimeHelper::Parse("2024|5|7|9|5|0");
  std::vector<std::string> texts;
  for (const auto& l : cap.lines()) texts.push_back(l.text);
  // The whole list is compared, so order matters and an extra line fails: first the full text,
  // then one line per field from left to right.
  EXPECT_EQ(texts, (std::vector<std::string>{"Time : 2024|5|7|9|5|0", "2024", "5", "7", "9", "5", "0"}));
}

TEST(DateTimeHelper, ComponentArithmetic) {
  using platform::DateTime;
  const DateTime a{2024, 6, 10, 12, 30, 40};
  const DateTime b{2000, 3, 5, 2, 10, 20};
  // Each field is subtracted on its own: 2024 - 2000, 6 - 3, 10 - 5 and so on. This is not elapsed
  // time. Every field of a is larger than its partner in b, so no borrowing comes into play.
  EXPECT_EQ(DateTimeHelper::Mines(a, b), (DateTime{24, 3, 5, 10, 20, 20}));
  // Span takes the earlier value first, the reverse of Mines, so the swapped arguments give the
  // same result.
  EXPECT_EQ(DateTimeHelper::Span(b, a), (DateTime{24, 3, 5, 10, 20, 20}));
  EXPECT_EQ(DateTimeHelper::Plus(DateTime{10, 2, 3, 4, 5, 6}, DateTime{20, 3, 4, 5, 6, 7}),
            (DateTime{30, 5, 7, 9, 11, 13}));
  EXPECT_EQ(DateTimeHelper::Multiply(DateTime{10, 2, 3, 4, 5, 6}, 2), (DateTime{20, 4, 6, 8, 10, 12}));
  EXPECT_EQ(DateTimeHelper::Devide(DateTime{20, 4, 6, 8, 10, 12}, 2), (DateTime{10, 2, 3, 4, 5, 6}));

  // Results the calendar has no place for are refused.
  platform::LogCapture cap;
  EXPECT_EQ(DateTimeHelper::Plus(a, b), DateTime{});  // second 60
  EXPECT_EQ(DateTimeHelper::Devide(a, 0), DateTime{});
  EXPECT_EQ(DateTimeHelper::Devide(a, -1), DateTime{});
  EXPECT_EQ(DateTimeHelper::Multiply(a, INT_MAX), DateTime{});
  // Each of the four refused calls must log; the check is a lower bound, so further error lines
  // would not fail it.
  EXPECT_GE(cap.Count(platform::LogLevel::Error), 4);
}

TEST(TextInputHelper, NamingAndSpaces) {
  // Unwanted characters are dropped, not converted: the capitals A and R vanish instead of
  // becoming lower case, along with the space and the hyphen.
  EXPECT_EQ(TextInputHelper::ClearTextForNaming("Ali Reza-7"), "lieza7");
  // Most ASCII punctuation survives. What goes is the hyphen, the tilde, the space, both bytes of
  // the Persian letter and the capital Z.
  EXPECT_EQ(TextInputHelper::ClearTextForNaming("a@b`c!#$%^&*()_=+;0-~ \xD8\xA8Z"), "a@b`c!#$%^&*()_=+;0");
  EXPECT_EQ(TextInputHelper::ClearTextForNaming(""), "");
  EXPECT_EQ(TextInputHelper::ClearSpaceInText(" a b  c "), "abc");
  EXPECT_EQ(TextInputHelper::ClearSpaceInText(""), "");
  EXPECT_TRUE(TextInputHelper::IsEngChar(U'q'));
  EXPECT_FALSE(TextInputHelper::IsEngChar(U'Q'));
  EXPECT_FALSE(TextInputHelper::IsEngChar(U'1'));
}

TEST(TextInputHelper, ContainsCustomMatchesAndLogsEachStart) {
  platform::LogCapture cap;
  EXPECT_TRUE(TextInputHelper::ContainsCustom("abcab", "cab"));
  EXPECT_FALSE(TextInputHelper::ContainsCustom("abcab", "abd"));
  // An empty item matches nothing and logs nothing, which is why the list below holds three lines
  // and not more.
  EXPECT_FALSE(TextInputHelper::ContainsCustom("abc", ""));
  // One line per place the first character stands; the last character of the item is
  // never listed: "cab" at 2, then "abd" at 0 and at 3.
  std::vector<std::string> texts;
  for (const auto& l : cap.lines()) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Name: abcab / Matched: c a ", "Name: abcab / Matched: a b ",
                                             "Name: abcab / Matched: a b "}));
}

TEST(StringHelper, ContainsPersianAndNameLists) {
  EXPECT_TRUE(StringHelper::ContainsPersian("\xD8\xA8\xD8\xA7", "\xD8\xA7"));
  // An empty item counts as not contained, unlike std::string::find, which finds an empty string
  // at position 0.
  EXPECT_FALSE(StringHelper::ContainsPersian("ab", ""));
  EXPECT_FALSE(StringHelper::ContainsPersian("ab", "abc"));
  EXPECT_FALSE(StringHelper::ContainsPersian("ab", "ba"));
  const std::vector<std::string> names = {"a", "b", "a"};
  // With duplicates the first index wins: "a" stands at 0 and 2 and gives 0. A name that is not in
  // the list gives -1.
  EXPECT_EQ(StringHelper::CheckExistName("a", names), 0);
  EXPECT_EQ(StringHelper::CheckExistName("b", names), 1);
  EXPECT_EQ(StringHelper::CheckExistName("c", names), -1);
}

}  // namespace
}  // namespace game
