// Fonts: DejaVu Sans through FreeType, measuring, line layout, code points drawn as given,
// and the box fallback when a font file is missing.
#include "platform/render/Font.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace uitest {
namespace {

using namespace platform;

// Counts the pixels of a glyph's rectangle in its atlas page whose alpha is above 128, so faint
// antialiased edges do not count. uvMin times the page size gives the top-left pixel, and the
// fourth byte of each four-byte pixel is alpha. A glyph without a texture, such as a space, has no
// ink.
int InkOf(const GlyphInfo& g) {
  if (!g.texture) return 0;
  int ink = 0;
  int tw = g.texture->width();
  int x0 = static_cast<int>(g.uvMin.x * tw), y0 = static_cast<int>(g.uvMin.y * g.texture->height());
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.texture->pixels()[(static_cast<size_t>(y0 + y) * tw + x0 + x) * 4 + 3] > 128) ++ink;
  return ink;
}

TEST(Font, DejaVuRegularAndBoldLoadAndMeasure) {
  auto regular = Font::Get("", false);
  auto bold = Font::Get("DejaVuSans", true);
  ASSERT_TRUE(regular->loaded());
  ASSERT_TRUE(bold->loaded());
  EXPECT_EQ(Font::Get("DejaVuSans", false), regular);  // one object per name and weight
  FontMetrics m = regular->Metrics(20);
  EXPECT_GT(m.ascender, 14);
  EXPECT_LT(m.descender, 0);
  EXPECT_GT(m.lineHeight, 20);
  Vector2 one = regular->MeasureText("Hello", 20);
  Vector2 twice = regular->MeasureText("HelloHello", 20);
  EXPECT_NEAR(twice.x, 2 * one.x, 1);
  EXPECT_GT(bold->MeasureText("Hello", 20).x, one.x);
  EXPECT_NEAR(regular->MeasureText("Hello", 40).x, 2 * one.x, 3);
  Vector2 lines = regular->MeasureText("a\nbb\nc", 20);
  // Three lines are two baseline steps apart, plus the ascender of the first and the descender of
  // the last. The descender is negative, so subtracting it adds height: with 23, 18 and -5 the sum
  // is 46 + 18 + 5 = 69.
  EXPECT_NEAR(lines.y, 2 * m.lineHeight + m.ascender - m.descender, 0.01f);
  EXPECT_NEAR(lines.x, regular->MeasureText("bb", 20).x, 0.01f);
}

TEST(Font, LayoutWrapsAtSpacesBreaksLongWordsAlignsAndTruncates) {
  auto f = Font::Get();
  TextLayoutSettings s;
  s.pixelSize = 20;
  float word = f->MeasureText("word", 20).x;
  s.width = word * 2.5f;  // two words a line
  s.height = 1000;
  TextLayout l = f->Layout(DecodeUtf8("word word word word word"), s);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].first, 0u);
  // "word word " takes indices 0 to 9, so the second line's first character is 10 in the source
  // text.
  EXPECT_EQ(l.lines[1].first, 10u);  // the break skips the space
  for (auto& line : l.lines) EXPECT_LE(line.width, s.width);
  // A word longer than the box is broken where it overflows.
  l = f->Layout(DecodeUtf8("abcdefghijklmnopqrstuvwxyz"), s);
  EXPECT_GT(l.lines.size(), 1u);
  for (auto& line : l.lines) EXPECT_LE(line.width, s.width);
  // Alignment within the box; line spacing moves baselines.
  s.width = 300;
  s.height = 100;
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    s.alignment = a;
    l = f->Layout(DecodeUtf8("word"), s);
    ASSERT_EQ(l.lines.size(), 1u);
    // Counts on the enum running row by row with three anchors to a row. The three anchors tried
    // lie on the diagonal, so col also tells the row, which is why the checks below use it for top
    // and bottom.
    int col = static_cast<int>(a) % 3;
    // For a word 50 wide in the 300 box, x is 0, 125 or 250.
    EXPECT_NEAR(l.lines[0].x, col == 0 ? 0 : col == 1 ? (300 - word) / 2 : 300 - word, 0.01f);
    FontMetrics m = f->Metrics(20);
    float top = l.lines[0].baseline - m.ascender, bottom = l.lines[0].baseline - m.descender;
    if (col == 0) {
      EXPECT_NEAR(top, 0, 0.01f);
    } else if (col == 2) {
      EXPECT_NEAR(bottom, 100, 0.01f);
    }
  }
  s.alignment = TextAnchor::UpperLeft;
  s.lineSpacing = 2;
  l = f->Layout(DecodeUtf8("a\nb"), s);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_NEAR(l.lines[1].baseline - l.lines[0].baseline, 2 * f->Metrics(20).lineHeight, 0.01f);
  // Lines past the box are dropped unless vertical overflow is allowed.
  s.lineSpacing = 1;
  // The second baseline sits one pixel inside the box and the third falls a line height below it.
  // The second line's descender is left out of this height, yet the line must be kept.
  s.height = f->Metrics(20).lineHeight + f->Metrics(20).ascender + 1;  // room for two lines
  l = f->Layout(DecodeUtf8("1\n2\n3\n4"), s);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_TRUE(l.truncated);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(f->Layout(DecodeUtf8("1\n2\n3\n4"), s).lines.size(), 4u);
  // Best fit finds the largest size that fits.
  s.verticalOverflow = VerticalWrapMode::Truncate;
  s.width = word * 2.5f;
  s.height = 60;
  int best = f->BestFitSize(DecodeUtf8("word word word word word"), s, 4, 40);
  // Three lines at size 20 are too tall for 60, so the search has to go smaller.
  EXPECT_LT(best, 20);
  EXPECT_GE(best, 4);
  TextLayoutSettings t = s;
  t.pixelSize = best;
  EXPECT_FALSE(f->Layout(DecodeUtf8("word word word word word"), t).truncated);
  // One size up must fail to fit, otherwise best was not the largest. It is still within the 4 to
  // 40 range, since best is below 20. Overflow keeps every line, because dropped lines would hide
  // the excess height measured below.
  t.pixelSize = best + 1;
  t.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout bigger = f->Layout(DecodeUtf8("word word word word word"), t);
  EXPECT_TRUE(bigger.width > s.width ||
              (bigger.lines.size() - 1) * f->Metrics(best + 1).lineHeight + f->Metrics(best + 1).ascender >
                  s.height);
}

TEST(Font, PersianPresentationFormsAreDrawnAsGivenLeftToRight) {
  auto f = Font::Get();
  // Pre-shaped text (what the game's shaper produces): final, medial and initial forms.
  std::u32string text =
      DecodeUtf8("\xEF\xBB\xA5\xEF\xBA\x8E\xEF\xBB\xA4\xEF\xBB\xAC\xEF\xAF\xBF\xEF\xBB\xA3");
  ASSERT_EQ(text.size(), 6u);
  TextLayoutSettings s;
  s.pixelSize = 30;
  s.width = 1000;
  s.height = 100;
  TextLayout l = f->Layout(text, s);
  ASSERT_EQ(l.glyphs.size(), 6u);
  // Glyph order, source order and x must all run the same way.
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    EXPECT_EQ(l.glyphs[i].codePoint, text[i]);  // no reshaping, no reordering
    EXPECT_EQ(l.glyphs[i].sourceIndex, i);
    if (i > 0) {
      EXPECT_GT(l.glyphs[i].x, l.glyphs[i - 1].x);
    }
  }
  // The font has them: each form has its own shape.
  GlyphInfo fin = f->Glyph(0xFEE5, 30), ini = f->Glyph(0xFEE3, 30);
  EXPECT_GT(InkOf(fin), 20);
  // Packs width and height into one number, 20 by 25 giving 20025, so a difference in either is
  // enough.
  EXPECT_NE(fin.width * 1000 + fin.height, ini.width * 1000 + ini.height);
}

TEST(Font, AMissingFontLogsAnErrorAndDrawsBoxes) {
  // The capture has to exist before the font is requested, or the error would be missed.
  LogCapture log;
  auto f = Font::Get("NoSuchFontAnywhere", true);
  EXPECT_FALSE(f->loaded());
  EXPECT_TRUE(log.Contains("NoSuchFontAnywhere", LogLevel::Error));
  GlyphInfo a = f->Glyph(U'A', 24), space = f->Glyph(U' ', 24);
  EXPECT_GT(InkOf(a), 20);
  EXPECT_EQ(space.texture, nullptr);
  EXPECT_GT(space.advance, 0);
  TextLayoutSettings s;
  s.pixelSize = 24;
  s.width = 500;
  s.height = 100;
  // Four characters give three glyphs: the space only moves the pen.
  EXPECT_EQ(f->Layout(DecodeUtf8("ab c"), s).glyphs.size(), 3u);
  // Names from content cannot reach outside the font folder.
  LogCapture log2;
  // A refused name still yields a Font object to query, not null.
  EXPECT_FALSE(Font::Get("../../etc/passwd", false)->loaded());
  EXPECT_TRUE(log2.Contains("not a font name", LogLevel::Error));
  EXPECT_FALSE(Font::FromFile("/nonexistent/font.ttf", "Gone", false)->loaded());
}

TEST(Font, TheAtlasStartsAfreshWhenFullAndOldGlyphsStayDrawable) {
  // Needs the font file at exactly this path; without it the test stops at the next line.
  auto f = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Scratch", false);
  ASSERT_TRUE(f->loaded());
  // Taken before the atlas restarts, to be read again afterwards.
  GlyphInfo first = f->Glyph(U'W', 200);
  uint64_t gen = f->generation();
  // Up to 35 sizes of 26 letters. The generation is checked only between sizes, so the alphabet in
  // progress is finished after a restart.
  for (int size = 120; size <= 256 && f->generation() == gen; size += 4)
    for (char32_t c = U'A'; c <= U'Z'; ++c) f->Glyph(c, size);
  EXPECT_GT(f->generation(), gen);
  EXPECT_LE(static_cast<int>(f->pages().size()), Font::kMaxPages);
  ASSERT_TRUE(first.texture);
  EXPECT_GT(InkOf(first), 100);  // still held, still inked
  // Asking again after the restart must draw the glyph anew.
  EXPECT_GT(InkOf(f->Glyph(U'W', 200)), 100);
}

TEST(Font, Utf8DecodingReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // The literal holding \xFF is split because b is a hex digit and would be read as part of the
  // escape.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xD8\xB3", U"\u0633"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xE2\x82", U"\uFFFD"},                  // cut short
  };
  // A byte that cannot continue a valid sequence is replaced on its own, hence two marks for the
  // overlong form and three for the surrogate. A valid beginning that is cut short gets a single
  // mark for all its bytes.
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(EncodeUtf8(U"a\u0633\U0001F600"), "a\xD8\xB3\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace uitest
