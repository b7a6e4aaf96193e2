#pragma once
// Random picks from the shared generator. The M and H flavours reseed that generator
// first (with the whole seconds of game time, or with 0), which changes the sequence
// every other user of it sees afterwards.
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace game {

class RandomHelper {
 public:
  // [min, max); min when max <= min.
  static int RangeL(int min, int max);
  // Reseeded with the whole seconds of game time since start.
  static int RangeM(int min, int max);
  // Reseeded with the seconds field of today's date at midnight (0): the same bounds
  // always give the same value.
  static int RangeH(int min, int max);

  // A random element; an empty array gives a default value and a logged error.
  template <class T>
  static T GetChooseL(const std::vector<T>& obj) {
    return Pick(obj, 0, static_cast<int>(obj.size()), &RangeL, "GetChooseL");
  }
  template <class T>
  static T GetChooseM(const std::vector<T>& obj) {
    return Pick(obj, 0, static_cast<int>(obj.size()), &RangeM, "GetChooseM");
  }
  template <class T>
  static T GetChooseH(const std::vector<T>& obj) {
    return Pick(obj, 0, static_cast<int>(obj.size()), &RangeH, "GetChooseH");
  }

  // The element at a random index in [min, max) (at `min` when max <= min); bounds that
  // leave the array give a default value and a logged error.
  template <class T>
  static T GetRangeL(const std::vector<T>& obj, int min, int max) {
    return Pick(obj, min, max, &RangeL, "GetRangeL");
  }
  template <class T>
  static T GetRangeM(const std::vector<T>& obj, int min, int max) {
    return Pick(obj, min, max, &RangeM, "GetRangeM");
  }
  template <class T>
  static T GetRangeH(const std::vector<T>& obj, int min, int max) {
    return Pick(obj, min, max, &RangeH, "GetRangeH");
  }

 private:
  template <class T>
  static T Pick(const std::vector<T>& obj, int min, int max, int (*draw)(int, int), const char* what) {
    const int size = static_cast<int>(obj.size());
    // An empty range draws `min` itself, so only `min` has to be inside then.
    if (min < 0 || min >= size || (max > min && max > size)) {
      platform::LogLine(platform::LogLevel::Error, "RandomHelper.", what, ": no element in [", min, ", ", max,
                        ") of an array of ", size);
      return T{};
    }
    return obj[static_cast<size_t>(draw(min, max))];
  }
};

}  // namespace game
