#pragma once
// Prepares Persian text for display: Yeh normalisation, shaping into visual order and
// wrapping into lines of a fixed number of words.
#include <string>
#include <string_view>

namespace game {

class PersianTextFixHelper {
 public:
  // Latin text (first character a cased letter, or middle character a cased letter or
  // a digit) comes back unchanged; otherwise the Arabic Yeh becomes the Farsi Yeh, the
  // text is shaped and wrapped into lines of `wordsNumInRow` words, each line ending
  // with a space.
  static std::string GetStringFixed(std::string_view str, int wordsNumInRow);
  static std::string ToPersian(std::string_view str, int wordsNumInRow);
};

class Helper {
 public:
  // The text-input flavour: no Latin test, the Yeh replacement only when asked, and
  // without the trailing space of the last line.
  class PersianTextFixHelper {
   public:
    static std::string GetPersian(std::string_view str, int wordsNumInRow, bool fixedYe);
  };
};

}  // namespace game
