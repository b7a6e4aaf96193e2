#pragma once
// Chores for texts typed by the player: name filtering, spaces, matching, and the
// Persian fix of a text input.
#include <string>
#include <string_view>

namespace platform {
class InputField;
}

namespace game {

class TextInputHelper {
 public:
  // Keeps only the characters allowed in a name: digits, lower-case Latin letters and
  // @ ` ! # $ % ^ & * ( ) _ = + ; (everything else, upper case and spaces included, is
  // dropped).
  static std::string ClearTextForNaming(std::string_view txt);
  // The text without its U+0020 spaces.
  static std::string ClearSpaceInText(std::string_view txt);
  // True when `item` occurs in `str`; logs, for each place where the first character
  // of `item` stands, how much of it matched there.
  static bool ContainsCustom(std::string_view str, std::string_view item);
  // One of the 26 lower-case Latin letters.
  static bool IsEngChar(char32_t c);

  // The input's text replaced by its Persian fix (one line, Farsi Yeh).
  static void ToPersian(platform::InputField* input);
  // The Persian fix of the input's text (one line, Farsi Yeh).
  static std::string GetPersian(const platform::InputField* input);
};

}  // namespace game
