// Right-to-left output of real Persian words with brackets, numbers and Latin words, glyph
// by glyph: brackets face the words they enclose, and placeholders survive shaping.
#include <gtest/gtest.h>

#include <string>

#include "foundation/utility/Fa.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/Utf8Text.h"

namespace game {
namespace {

std::u32string Line(std::u32string_view s) {
  return Fa::faConvertLine(s);
}

TEST(PersianBrackets, RealWordsShapeGlyphByGlyph) {
  struct Case {
    const char* name;
    std::u32string input, expected;
  };
  const Case cases[] = {
      // salam: Seen initial, Lam medial, Alef final, Meem alone (after Alef).
      {"salam", U"\u0633\u0644\u0627\u0645", U"\u0645\uFE8E\uFEE0\uFEB3"},
      // bazi (jadid): the brackets face the word inside them.
      {"bazi (jadid)", U"\u0628\u0627\u0632\u06CC (\u062C\u062F\u06CC\u062F)",
       U"(\uFEAA\uFBFE\uFEAA\uFE9F) \u06CC\uFEAF\uFE8E\uFE91"},
      // [sekke] bazi: square brackets at the start of the line.
      {"[sekke] bazi", U"[\u0633\u06A9\u0647] \u0628\u0627\u0632\u06CC",
       U"\u06CC\uFEAF\uFE8E\uFE91 [\uFEEA\uFB91\uFEB3]"},
      // sekke {0}: a placeholder keeps its braces as they are.
      {"sekke {0}", U"\u0633\u06A9\u0647 {0}", U"{0} \uFEEA\uFB91\uFEB3"},
      // A Latin word in brackets inside Persian reads left to right, brackets and all.
      {"beh (ab) beh", U"\u0628 (ab) \u0628", U"\u0628 (ab) \u0628"},
      // An unmatched closer after a number is mirrored like any bracket of the text.
      {"1) beh", U"1) \u0628", U"\u0628 (1"},
      // The space between a number and a word stays between them.
      {"50 sekke", U"50 \u0633\u06A9\u0647", U"\uFEEA\uFB91\uFEB3 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Line(c.input), c.expected);
  }
}

TEST(PersianBrackets, LinesWithoutPersianStayAsTheyAre) {
  for (std::u32string s : {U"Hello (world)", U"(1) [2] {3}", U"\u06F1\u06F2 (x)", U")("}) {
    EXPECT_EQ(Line(s), s);
  }
}

TEST(PersianBrackets, TheDisplayFixerMirrorsBracketsToo) {
  // One line of two words, each line ending with a space.
  EXPECT_EQ(PersianTextFixHelper::GetStringFixed(
                utf8::Encode(U"\u0628\u0627\u0632\u06CC (\u062C\u062F\u06CC\u062F)"), 50),
            utf8::Encode(U"(\uFEAA\uFBFE\uFEAA\uFE9F) \u06CC\uFEAF\uFE8E\uFE91 "));
  EXPECT_EQ(Fa::faConvert(utf8::Encode(U"(\u0628)\n(b)")), utf8::Encode(U"(\u0628)\n(b)"));
}

}  // namespace
}  // namespace game
