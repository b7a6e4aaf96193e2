/*
 * Turns UTF-8 text into shaped lines of a fixed number of words, in visual order. Both public
 * routes decode to UTF-32, go through the same shape-and-wrap step and encode the result. They
 * differ in the Latin test, the choice of Yeh replacement and the last trailing space. Nothing is
 * kept between calls.
 */
#include "foundation/utility/PersianTextFixHelper.h"

#include <vector>

#include "foundation/utility/Fa.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/Log.h"

namespace game {

namespace {

constexpr char32_t kArabicYeh = 0x064A;
constexpr char32_t kFarsiYeh = 0x06CC;

std::u32string DecodeChecked(std::string_view str) {
  bool valid = true;
  std::u32string text = utf8::Decode(str, &valid);
  if (!valid) {
    platform::Log::Warning("PersianTextFixHelper: text is not valid UTF-8; bad bytes shown as U+FFFD");
  }
  return text;
}

// Samples at most two characters: in a text of four or five, the first and the one at index 2.
// "12345" passes by its middle digit alone.
bool LooksLatin(const std::u32string& text) {
  if (text.empty()) return false;
  if (utf8::IsCasedLetter(text.front())) return true;
  const char32_t middle = text[text.size() / 2];
  return utf8::IsCasedLetter(middle) || utf8::IsDecimalDigit(middle);
}

// Shapes `text` and wraps it. The shaped text is in visual order, so collecting words
// from its end gathers the sentence's first words first: the first line holds the
// first `wordsNumInRow` words.
std::u32string ShapeAndWrap(std::u32string text, int wordsNumInRow, bool fixedYe) {
  // Must come before shaping, which swaps letters for presentation forms that this comparison
  // would miss.
  if (fixedYe) {
    for (char32_t& c : text)
      if (c == kArabicYeh) c = kFarsiYeh;
  }
  const std::u32string shaped = Fa::faConvert(std::u32string_view(text));

  // Split at every single white-space character: two in a row give an empty word.
  std::vector<std::u32string_view> words;
  size_t start = 0;
  // The extra pass at i == size closes the last word, so empty text still gives one empty word and
  // wraps to a single space.
  for (size_t i = 0; i <= shaped.size(); ++i) {
    if (i == shaped.size() || utf8::IsWhiteSpace(shaped[i])) {
      words.emplace_back(shaped.data() + start, i - start);
      start = i + 1;
    }
  }

  std::vector<std::u32string> lines;
  std::vector<std::u32string_view> group;
  auto closeGroup = [&] {
    std::u32string line;
    // The group was gathered from the end, so it is reversed back into visual order. With two
    // words per row, shaped "d c b a" becomes "b a " and then "d c ".
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
      line += *it;
      line += U' ';
    }
    lines.push_back(std::move(line));
    group.clear();
  };
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    group.push_back(*it);
    // A count of zero or less never matches, which leaves all words on one line.
    if (static_cast<long long>(group.size()) == wordsNumInRow) closeGroup();
  }
  if (!group.empty()) closeGroup();

  std::u32string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back(U'\n');
    out += lines[i];
  }
  return out;
}

}  // namespace

std::string PersianTextFixHelper::GetStringFixed(std::string_view str, int wordsNumInRow) {
  std::u32string text = DecodeChecked(str);
  if (LooksLatin(text)) return std::string(str);
  return utf8::Encode(ShapeAndWrap(std::move(text), wordsNumInRow, true));
}

std::string PersianTextFixHelper::ToPersian(std::string_view str, int wordsNumInRow) {
  return GetStringFixed(str, wordsNumInRow);
}

std::string Helper::PersianTextFixHelper::GetPersian(std::string_view str, int wordsNumInRow, bool fixedYe) {
  std::u32string out = ShapeAndWrap(DecodeChecked(str), wordsNumInRow, fixedYe);
  // Each word is followed by a space, so this drops just the final one; earlier lines keep theirs.
  if (!out.empty()) out.pop_back();
  return utf8::Encode(out);
}

}  // namespace game
