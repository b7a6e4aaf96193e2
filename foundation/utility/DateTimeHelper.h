#pragma once
// Date texts ("2024|5|7|9|5|0", the form dates are stored in) and component-wise date
// arithmetic.
#include <string>
#include <string_view>

#include "platform/core/TextCodec.h"

namespace game {

class DateTimeHelper {
 public:
  // Year, month, day, hour, minute and second without leading zeros, joined by "|".
  static std::string GetString(const platform::DateTime& time);
  // The inverse of GetString. Text that is not six "|"-separated integers making a real
  // date gives `fallback` (the default date-time unless told otherwise), with a logged error.
  static platform::DateTime Parse(std::string_view time,
                                  const platform::DateTime& fallback = platform::DateTime{});

  // Component-wise |a - b|, a - b, a + b, a * multiply and a / Devide (integer division; a
  // divisor of 0 gives 0 in every component). A result outside the calendar is refused
  // with a logged error and gives the default date-time.
  static platform::DateTime Span(const platform::DateTime& a, const platform::DateTime& b);
  static platform::DateTime Mines(const platform::DateTime& a, const platform::DateTime& b);
  static platform::DateTime Plus(const platform::DateTime& a, const platform::DateTime& b);
  static platform::DateTime Multiply(const platform::DateTime& a, int multiply);
  static platform::DateTime Devide(const platform::DateTime& a, int Devide);
};

}  // namespace game
