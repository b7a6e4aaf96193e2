#pragma once
// UTF-8 <-> code point conversion and the few Unicode character classes the text
// helpers need (the game's strings are UTF-8; shaping works on code points).
#include <string>
#include <string_view>

namespace game {

namespace utf8 {

// Decodes UTF-8. Malformed bytes become U+FFFD; `valid`, when given, tells whether
// the whole text was well formed.
std::u32string Decode(std::string_view text, bool* valid = nullptr);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);

// Upper- or lower-case letter of any script (Unicode categories Lu and Ll).
bool IsCasedLetter(char32_t c);
// Decimal digit of any script (category Nd), Persian and Arabic-Indic digits included.
bool IsDecimalDigit(char32_t c);
// White space as a word splitter sees it: the space separators, line and paragraph
// separators, U+0009 to U+000D and U+0085.
bool IsWhiteSpace(char32_t c);

}  // namespace utf8

}  // namespace game
