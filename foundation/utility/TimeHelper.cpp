/*
 * Builds clock texts from integer or float durations. The integer styles share SplitSixty, which
 * separates the sign from the magnitude, and then differ only in padding and separators. The float
 * style does its own split because it also needs the fraction of a second.
 */
#include "foundation/utility/TimeHelper.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Log.h"

namespace game {

namespace {

// Both parts are magnitudes and the sign is kept apart, so it is printed once in front: -65 splits
// into true, 1, 5 and reads "-01 : 05".
struct Split {
  bool negative;
  int64_t major;  // minutes (or hours)
  int64_t minor;  // seconds (or minutes), 0..59
};

// Whole units of 60 roll over into the larger unit.
Split SplitSixty(int value) {
  // Widened first because negating the smallest int would overflow.
  const int64_t wide = value;
  const int64_t magnitude = wide < 0 ? -wide : wide;
  return {wide < 0, magnitude / 60, magnitude % 60};
}

std::string Padded(int64_t value) {
  const int64_t magnitude = value < 0 ? -value : value;
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, "0");
  return value < 0 ? "-" + digits : digits;
}

std::string Sign(bool negative) {
  return negative ? "-" : "";
}

}  // namespace

std::string TimeHelper::GetZeroValue(int value) {
  return Padded(value);
}

std::string TimeHelper::GetTimeStyle(int value) {
  const Split s = SplitSixty(value);
  return Sign(s.negative) + Padded(s.major) + " : " + Padded(s.minor);
}

std::string TimeHelper::GetTimeStyleHM(int minute) {
  const Split s = SplitSixty(minute);
  return Sign(s.negative) + Padded(s.major) + " : " + Padded(s.minor);
}

std::string TimeHelper::GetTimeStyleShowHM(int minute) {
  const Split s = SplitSixty(minute);
  return Sign(s.negative) + Padded(s.major) + " H : " + Padded(s.minor) + " M";
}

std::string TimeHelper::GetTimeStyleWithoutZeroMinutes(int value, bool nospaceBetweenNumber) {
  const Split s = SplitSixty(value);
  const char* sep = nospaceBetweenNumber ? ":" : " : ";
  return Sign(s.negative) + std::to_string(s.major) + sep + Padded(s.minor);
}

std::string TimeHelper::GetTimeStyleWithoutZeroMinutesF(float value, bool nospaceBetweenNumber) {
  // NaN or infinity would make the integer casts below undefined.
  if (!std::isfinite(value)) {
    platform::LogLine(platform::LogLevel::Error, "TimeHelper: time value ", value,
                      " is not a finite number; shown as 0");
    value = 0.f;
  }
  const bool negative = value < 0.f;
  float rest = std::fabs(value);
  // Minutes by whole 60-second steps; the checks catch float rounding at a boundary.
  float minutes = std::floor(rest / 60.f);
  rest -= minutes * 60.f;
  // The quotient may round so that the remainder lands just outside 0..60; these two corrections
  // move one minute across, or clamp to 0 when there is no minute to borrow.
  if (rest >= 60.f) {
    rest -= 60.f;
    minutes += 1.f;
  }
  if (rest < 0.f) {
    if (minutes >= 1.f) {
      rest += 60.f;
      minutes -= 1.f;
    } else {
      rest = 0.f;
    }
  }
  // For 75.5 the minutes are 1 and rest is 15.5, which gives 15 whole seconds and 50 hundredths.
  const int64_t wholeSeconds = static_cast<int64_t>(rest);
  const int64_t hundredths = static_cast<int64_t>((rest - static_cast<float>(wholeSeconds)) * 100.f);
  const char* sep = nospaceBetweenNumber ? ":" : " : ";
  // Minutes are printed from the floating value because they can exceed int64_t. The largest float
  // divided by 60 has 37 digits, which fits the buffer.
  char minuteText[64];
  std::snprintf(minuteText, sizeof minuteText, "%.0f", static_cast<double>(minutes));
  return Sign(negative) + minuteText + sep + Padded(wholeSeconds) + sep + Padded(hundredths);
}

}  // namespace game
