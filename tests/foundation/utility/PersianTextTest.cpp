// Persian shaping and the display fixers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utility/Fa.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/Utf8Text.h"

namespace game {
namespace {

std::string U8(std::u32string_view s) {
  return utf8::Encode(s);
}

// The letters as the shaper must know them: Arabic-block code, isolated presentation
// form, whether it joins on both sides, whether its Arabic-block code also shows the
// presentation form when alone.
struct LetterRow {
  const char* name;
  char32_t arabic;
  char32_t iso;
  bool dual;
  bool isoAlone;
};
const std::vector<LetterRow> kLetters = {
    {"Alef", 0x0627, 0xFE8D, false, false},       {"AlefMadda", 0x0622, 0xFE81, false, false},
    {"AlefHamzaA", 0x0623, 0xFE83, false, true},  {"AlefHamzaB", 0x0625, 0xFE87, false, true},
    {"WawHamza", 0x0624, 0xFE85, false, true},    {"YehHamza", 0x0626, 0xFE89, true, true},
    {"Beh", 0x0628, 0xFE8F, true, false},         {"Peh", 0x067E, 0xFB56, true, false},
    {"Teh", 0x062A, 0xFE95, true, false},         {"Theh", 0x062B, 0xFE99, true, false},
    {"TehMarbuta", 0x0629, 0xFE93, false, true},  {"Jeem", 0x062C, 0xFE9D, true, false},
    {"Tcheh", 0x0686, 0xFB7A, true, false},       {"Hah", 0x062D, 0xFEA1, true, false},
    {"Khah", 0x062E, 0xFEA5, true, false},        {"Dal", 0x062F, 0xFEA9, false, false},
    {"Thal", 0x0630, 0xFEAB, false, false},       {"Reh", 0x0631, 0xFEAD, false, false},
    {"Zain", 0x0632, 0xFEAF, false, false},       {"Jeh", 0x0698, 0xFB8A, false, false},
    {"Seen", 0x0633, 0xFEB1, true, false},        {"Sheen", 0x0634, 0xFEB5, true, false},
    {"Sad", 0x0635, 0xFEB9, true, false},         {"Dad", 0x0636, 0xFEBD, true, false},
    {"Tah", 0x0637, 0xFEC1, true, false},         {"Zah", 0x0638, 0xFEC5, true, false},
    {"Ain", 0x0639, 0xFEC9, true, false},         {"Ghain", 0x063A, 0xFECD, true, false},
    {"Feh", 0x0641, 0xFED1, true, false},         {"Qaf", 0x0642, 0xFED5, true, false},
    {"Kaf", 0x0643, 0xFED9, true, true},          {"Keheh", 0x06A9, 0xFB8E, true, false},
    {"Gaf", 0x06AF, 0xFB92, true, false},         {"Lam", 0x0644, 0xFEDD, true, false},
    {"Meem", 0x0645, 0xFEE1, true, false},        {"Noon", 0x0646, 0xFEE5, true, false},
    {"Waw", 0x0648, 0xFEED, false, false},        {"Heh", 0x0647, 0xFEE9, true, false},
    {"AlefMaksura", 0x0649, 0xFEEF, false, true}, {"Yeh", 0x064A, 0xFEF1, true, true},
    {"FarsiYeh", 0x06CC, 0xFBFC, true, false},
};

constexpr char32_t kBeh = 0x0628;
constexpr char32_t kBehFinal = 0xFE90, kBehInitial = 0xFE91, kBehMedial = 0xFE92;

TEST(FaTables, HoldBothKeysOfEveryLetter) {
  EXPECT_EQ(Fa::charStorage().size(), 82u);
  EXPECT_EQ(Fa::boolStorage().size(), 82u);
}

// Every letter, through both of its keys, in each position of a word. The shaped line
// is in visual order, so a word "x y" comes back as "y' x'".
TEST(FaShaping, EveryLetterInEveryPosition) {
  for (const LetterRow& l : kLetters) {
    for (char32_t key : {l.arabic, l.iso}) {
      SCOPED_TRACE(std::string(l.name) + (key == l.arabic ? " (base)" : " (presentation)"));
      const char32_t alone = (key == l.arabic && !l.isoAlone) ? l.arabic : l.iso;
      const char32_t fin = l.iso + 1;
      const char32_t ini = l.dual ? l.iso + 2 : l.iso;
      const char32_t med = l.dual ? l.iso + 3 : l.iso + 1;
      // A letter that never joins forward breaks the word: the Beh after it starts a new
      // word (alone) rather than taking its final form.
      const char32_t behAfter = l.dual ? kBehFinal : kBeh;

      EXPECT_EQ(Fa::convertChar(0, key, 0), alone);
      EXPECT_EQ(Fa::convertChar(0, key, kBeh), ini);
      EXPECT_EQ(Fa::convertChar(kBeh, key, 0), fin);
      EXPECT_EQ(Fa::convertChar(kBeh, key, kBeh), med);
      EXPECT_EQ(Fa::convertChar(key, kBeh, 0), behAfter);

      // Presentation forms A (U+FB50..) are not treated as Persian characters by the
      // line shaper: they stay as typed, but their neighbours still join to them.
      const bool shaped = Fa::isFarsi(key);
      auto f = [&](char32_t form) { return shaped ? form : key; };
      EXPECT_EQ(Fa::faConvertLine(std::u32string{key}), (std::u32string{f(alone)}));
      EXPECT_EQ(Fa::faConvertLine(std::u32string{key, kBeh}), (std::u32string{behAfter, f(ini)}));
      EXPECT_EQ(Fa::faConvertLine(std::u32string{kBeh, key}), (std::u32string{f(fin), kBehInitial}));
      EXPECT_EQ(Fa::faConvertLine(std::u32string{kBeh, kBeh, key, kBeh}),
                (std::u32string{behAfter, f(med), kBehMedial, kBehInitial}));
    }
  }
}

TEST(FaShaping, CharactersOutsideTheTablesPassThroughAndBreakJoins) {
  // Hamza, tatweel, a diacritic, the zero-width non-joiner and a Latin letter.
  for (char32_t other : {U'\u0621', U'\u0640', U'\u064E', U'\u200C', U'x'}) {
    SCOPED_TRACE(static_cast<unsigned>(other));
    EXPECT_EQ(Fa::convertChar(kBeh, other, kBeh), other);
    EXPECT_EQ(Fa::convertChar(other, kBeh, other), kBeh);
  }
  EXPECT_EQ(Fa::convertChar(0, kBeh, 0), kBeh);
}

TEST(FaShaping, IsFarsiRanges) {
  for (unsigned c : {0x0600u, 0x06FFu, 0xFE70u, 0xFEFFu}) EXPECT_TRUE(Fa::isFarsi(c)) << std::hex << c;
  for (unsigned c : {0x05FFu, 0x0700u, 0xFB56u, 0xFDFFu, 0xFE6Fu, 0xFF00u, unsigned('a')})
    EXPECT_FALSE(Fa::isFarsi(c)) << std::hex << c;
}

TEST(FaShaping, LinesSplitLikeALineReader) {
  const std::string b = U8(U"\u0628");
  EXPECT_EQ(Fa::faConvert(""), "");
  EXPECT_EQ(Fa::faConvert("ab\r\ncd\ref\ngh\n"), "ab\ncd\nef\ngh");
  EXPECT_EQ(Fa::faConvert(b + "\n\n" + b), b + "\n\n" + b);
}

struct FixCase {
  const char* name;
  std::u32string input;
  int words;
  std::u32string expected;
};

TEST(PersianTextFixHelper, GetStringFixedCases) {
  const std::u32string beh5 = U"\u0628\u0628\u0628\u0628\u0628";
  const std::u32string beh5Shaped = U"\uFE90\uFE92\uFE92\uFE92\uFE91";
  const std::u32string beh6Shaped = U"\uFE90\uFE92\uFE92\uFE92\uFE92\uFE91";
  const std::vector<FixCase> cases = {
      {"latin capital", U"Ali", 50, U"Ali"},
      {"latin lower", U"ali", 50, U"ali"},
      {"ascii digit in the middle", U"\u0628\u06331\u0628\u0628", 50, U"\u0628\u06331\u0628\u0628"},
      {"persian digit in the middle", U"\u0628\u0633\u06F1\u0628\u0628", 50,
       U"\u0628\u0633\u06F1\u0628\u0628"},
      {"latin first", U"a\u0628\u0628\u0628\u0628", 50, U"a\u0628\u0628\u0628\u0628"},
      {"empty", U"", 50, U" "},
      {"lone beh", U"\u0628", 50, U"\u0628 "},
      {"arabic yeh becomes farsi yeh", U"\u064A", 50, U"\u06CC "},
      {"beh alef", U"\u0628\u0627", 50, U"\uFE8E\uFE91 "},
      {"lam alef without ligature", U"\u0644\u0627", 50, U"\uFE8E\uFEDF "},
      // (The middle characters of these texts are spaces, so the Latin test passes them on.)
      {"latin word keeps its order", beh5 + U" ab \u0628", 50, U"\u0628 ab " + beh5Shaped + U" "},
      {"ascii digits keep their order", beh5 + U" 12 \u0628", 50, U"\u0628 12 " + beh5Shaped + U" "},
      {"persian digits keep their order", beh5 + U"\u0628 \u06F1\u06F2\u06F3 \u0628", 50,
       U"\u0628 \u06F1\u06F2\u06F3 " + beh6Shaped + U" "},
      {"arabic-indic digits keep their order", beh5 + U" \u0661\u0662 \u0628", 50,
       U"\u0628 \u0661\u0662 " + beh5Shaped + U" "},
      {"two input lines, one output line", U"\u0628\u0628\n\u062F\u062F", 100000,
       U"\uFE90\uFE91 \u062F\uFEA9 "},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PersianTextFixHelper::GetStringFixed(U8(c.input), c.words), U8(c.expected));
    EXPECT_EQ(PersianTextFixHelper::ToPersian(U8(c.input), c.words), U8(c.expected));
  }
}

TEST(PersianTextFixHelper, PersianDigitRunAloneKeepsItsOrder) {
  // Arabic-script letters have no case, and a first character that is a digit is not
  // Latin, so a text starting with Persian digits is shaped.
  EXPECT_EQ(Fa::faConvertLine(std::u32string(U"\u06F1\u06F2\u06F3")), U"\u06F1\u06F2\u06F3");
  // The same placement as ASCII digits: the number keeps its order, and the space between
  // it and the word stays between them in the right-to-left line.
  EXPECT_EQ(Fa::faConvertLine(std::u32string(U"\u06F1\u06F2 \u0628")), U"\u0628 \u06F1\u06F2");
  EXPECT_EQ(Fa::faConvertLine(std::u32string(U"12 \u0628")), U"\u0628 12");
}

TEST(PersianTextFixHelper, WrapsWordsIntoLinesInReadingOrder) {
  // Six distinct words of 1 to 6 Dals. Dal never joins forward, so a shaped word of k
  // Dals is the lone Dal followed by k-1 initial-column forms.
  std::u32string sentence;
  for (int k = 1; k <= 6; ++k) sentence += (k > 1 ? U" " : U"") + std::u32string(k, U'\u062F');
  auto shaped = [](int k) { return U"\u062F" + std::u32string(k - 1, U'\uFEA9'); };
  // In visual order the first word of the sentence sits at the end of the first line.
  const std::u32string line1 =
      shaped(5) + U" " + shaped(4) + U" " + shaped(3) + U" " + shaped(2) + U" " + shaped(1) + U" ";
  const std::u32string line2 = shaped(6) + U" ";
  EXPECT_EQ(PersianTextFixHelper::GetStringFixed(U8(sentence), 5), U8(line1 + U"\n" + line2));
}

TEST(PersianTextFixHelper, DoubleSpaceGivesAnEmptyWord) {
  EXPECT_EQ(PersianTextFixHelper::GetStringFixed(U8(U"\u0628  \u0628"), 2), U8(U" \u0628 \n\u0628 "));
}

TEST(HelperPersianTextFixHelper, GetPersianCases) {
  using H = Helper::PersianTextFixHelper;
  EXPECT_EQ(H::GetPersian("", 100000, true), "");
  EXPECT_EQ(H::GetPersian(U8(U"\u064A"), 100000, true), U8(U"\u06CC"));
  EXPECT_EQ(H::GetPersian(U8(U"\u064A"), 100000, false), U8(U"\uFEF1"));
  // No Latin test: Latin text goes through the shaper (and keeps its order).
  EXPECT_EQ(H::GetPersian("Ali Reza", 100000, true), "Ali Reza");
  EXPECT_EQ(H::GetPersian(U8(U"\u0628\u0627 \u0628"), 100000, true), U8(U"\u0628 \uFE8E\uFE91"));
}

TEST(PersianTextFixHelper, BadUtf8IsReplacedNotCrashed) {
  const std::string bad = std::string("\xD8") + "\xFF";
  const std::string out = PersianTextFixHelper::GetStringFixed(bad, 50);
  EXPECT_EQ(out, U8(U"\uFFFD\uFFFD "));
}

}  // namespace
}  // namespace game
