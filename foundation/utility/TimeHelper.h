#pragma once
// Clock texts for timers and durations ("02 : 05", "1:15", "1:15:50").
#include <string>

namespace game {

class TimeHelper {
 public:
  // Two digits at least: 5 gives "05", -5 gives "-05", 123 gives "123".
  static std::string GetZeroValue(int value);
  // Seconds as "mm : ss"; 60 seconds and more roll into minutes (60 gives "01 : 00").
  // A negative duration gets its sign in front ("-01 : 05").
  static std::string GetTimeStyle(int value);
  // Minutes as "hh : mm".
  static std::string GetTimeStyleHM(int minute);
  // Minutes as "hh H : mm M".
  static std::string GetTimeStyleShowHM(int minute);
  // Seconds as "m:ss" (nospaceBetweenNumber) or "m : ss", minutes without padding.
  static std::string GetTimeStyleWithoutZeroMinutes(int value, bool nospaceBetweenNumber);
  // Float seconds as "m:ss:hh" (hundredths cut, not rounded) or "m : ss : hh".
  static std::string GetTimeStyleWithoutZeroMinutesF(float value, bool nospaceBetweenNumber);
};

}  // namespace game
