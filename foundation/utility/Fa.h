#pragma once
// The Persian letter shaper. Text components draw code points left to right without
// joining or bidirectional reordering, so Persian text is turned into presentation
// forms and put into visual order before it is shown.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class Fa {
 public:
  // Key: a letter's Arabic-block code or its isolated presentation form. Value: the
  // forms isolated, final, initial, medial.
  using CharForms = std::array<char32_t, 4>;
  // Key as above. Value: joins to the following character, joins to the preceding one.
  using JoinFlags = std::array<int, 2>;

  // Built once, on first use; read-only afterwards.
  static const std::unordered_map<char32_t, CharForms>& charStorage();
  static const std::unordered_map<char32_t, JoinFlags>& boolStorage();

  // U+0600..U+06FF and U+FE70..U+FEFF.
  static bool isFarsi(char32_t ch);
  // Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits: a run of them
  // keeps its reading order, as ASCII digits do.
  static bool isFarsiDigit(char32_t ch);
  // The form of `curr` between `prev` and `next` (0 = no character); non-letters
  // come back unchanged.
  static char32_t convertChar(char32_t prev, char32_t curr, char32_t next);

  // One line shaped and put into visual order. Latin words and numbers keep their reading
  // order; spaces and punctuation beside them belong to the right-to-left text, and its
  // paired brackets are mirrored so they face the words they enclose ("(new)" around a
  // Persian word reads as it should). A line without a Persian letter stays as it is.
  static std::string faConvertLine(std::string_view input);
  static std::u32string faConvertLine(std::u32string_view input);
  // Every line (split at "\n", "\r\n" or a lone "\r") through faConvertLine, joined
  // with "\n".
  static std::string faConvert(std::string_view input);
  static std::u32string faConvert(std::u32string_view input);
};

}  // namespace game
