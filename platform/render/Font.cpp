/*
 * Turns text into textured glyph rectangles with FreeType. Get or FromFile opens a face; Layout
 * then asks Metrics and Glyph for sizes and images, breaks the text into lines and places the
 * glyphs in a box. Glyph caches its results by size and character, and new images are packed into
 * atlas pages by Allocate. When the page limit is reached ResetAtlas drops pages and cache
 * together, while glyphs already handed out keep their page alive through a shared pointer. A font
 * without a usable face still works, with hollow boxes for letters.
 */
#include "platform/render/Font.h"

#include <ft2build.h>

#include <filesystem>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kPad = 1;  // empty texels around each glyph so filtering never bleeds

// The order matters: Layout takes value / 3 as the row and value % 3 as the column, so 5 is row 1,
// column 2, MiddleRight.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr const char* kHWrapNames[] = {"Wrap", "Overflow"};
constexpr const char* kVWrapNames[] = {"Truncate", "Overflow"};

// Newline and carriage return are not listed, because Layout splits at the first and trims the
// second itself.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

}  // namespace

std::span<const char* const> EnumNames<TextAnchor>::names() {
  return kAnchorNames;
}
std::span<const char* const> EnumNames<HorizontalWrapMode>::names() {
  return kHWrapNames;
}
std::span<const char* const> EnumNames<VerticalWrapMode>::names() {
  return kVWrapNames;
}

// Malformed input never fails the call: a bad byte yields U+FFFD and decoding resumes one byte
// later, so C3 41 gives U+FFFD and then 'A'. Each round consumes at least one byte, which is why
// the reserved size is enough.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Tested before the trailing bytes are read, which keeps the index below inside the view. One
    // U+FFFD stands for the cut-off rest.
    if (i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each trailing byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length. C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach, and is rejected.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Values that UTF-8 cannot carry are replaced first, so the branches below write only
    // well-formed sequences.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // The reverse of DecodeUtf8: 0x20AC is split into 2, 2 and 0x2C and written as E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// One FreeType library for every face; faces keep it alive through their font.
struct Font::Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) {
      // A null handle marks the failure; Open tests it and leaves the font without a face.
      ft = nullptr;
      Log::Error("Font: FreeType could not start; texts draw as boxes");
    }
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
  static std::shared_ptr<Library> Shared() {
    // Fonts in the static cache can outlive this pointer at exit. Their own lib_ copies then hold
    // the library until the last face is closed.
    static std::shared_ptr<Library> lib = std::make_shared<Library>();
    return lib;
  }
};

namespace {
struct FontKey {
  std::string name;
  bool bold;
  bool operator<(const FontKey& o) const { return name != o.name ? name < o.name : bold < o.bold; }
};
std::map<FontKey, std::shared_ptr<Font>>& FontCache() {
  static std::map<FontKey, std::shared_ptr<Font>> cache;
  return cache;
}
}  // namespace

Font::Font(std::shared_ptr<Library> lib, std::string name, bool bold)
    : lib_(std::move(lib)), name_(std::move(name)), bold_(bold) {}

Font::~Font() {
  // The destructor body runs before lib_ is released, and this order is needed: a face must be
  // closed while its library still exists.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

namespace {
// A font name comes from content; it must stay a plain file name.
bool SafeFontName(const std::string& name) {
  // FontFile pastes the name directly after kFontDir, so a separator or ".." could lead to another
  // directory.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
std::string FontFile(const std::string& name, bool bold) {
  return std::string(kFontDir) + name + (bold ? "-Bold" : "") + ".ttf";
}
}  // namespace

// Checks only that the file is there, not that FreeType can read it. The error_code overload turns
// file system errors into false instead of an exception.
bool Font::Exists(const std::string& name, bool bold) {
  const std::string n = name.empty() ? "DejaVuSans" : name;
  std::error_code ec;
  return SafeFontName(n) && std::filesystem::is_regular_file(FontFile(n, bold), ec);
}

// Does not return null. A font that failed to open is cached like the others, so its error is
// logged once per name and weight, and the empty name shares the entry of DejaVuSans.
std::shared_ptr<Font> Font::Get(const std::string& name, bool bold) {
  auto& cache = FontCache();
  FontKey key{name.empty() ? "DejaVuSans" : name, bold};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font(new Font(Library::Shared(), key.name, bold));
  if (!SafeFontName(key.name)) {
    Log::Error("Font: '" + key.name + "' is not a font name; texts in it draw as boxes");
  } else {
    font->Open(FontFile(key.name, bold));
  }
  cache.emplace(key, font);
  return font;
}

// Skips both the cache and the name check: each call opens the path as given and builds a separate
// font with its own atlas.
std::shared_ptr<Font> Font::FromFile(const std::string& path, const std::string& name, bool bold) {
  std::shared_ptr<Font> font(new Font(Library::Shared(), name, bold));
  font->Open(path);
  return font;
}

// On failure face_ stays null, which Metrics and Glyph take as the sign to use boxes.
void Font::Open(const std::string& path) {
  if (!lib_->ft) return;
  FT_Face face = nullptr;
  if (FT_New_Face(lib_->ft, path.c_str(), 0, &face) != 0 || !face) {
    Log::Error("Font: cannot read '" + path + "'; texts in font '" + name_ + "' draw as boxes");
    return;
  }
  // SetSize asks for arbitrary pixel sizes, which a font made only of fixed bitmaps cannot
  // provide.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    Log::Error("Font: '" + path + "' is not a scalable font; texts in font '" + name_ + "' draw as boxes");
    return;
  }
  // Rasterise passes code points straight to FT_Load_Char, which looks them up in the selected
  // map.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  face_ = face;
}

// A face has one active size at a time, so code that reads metrics or loads a glyph must call this
// first.
void Font::SetSize(int px) {
  if (!face_ || px == currentSize_) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(px));
  currentSize_ = px;
}

FontMetrics Font::Metrics(int pixelSize) {
  int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = metrics_.find(px);
  if (it != metrics_.end()) return it->second;
  FontMetrics m;
  if (face_) {
    SetSize(px);
    const FT_Size_Metrics& sm = static_cast<FT_Face>(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel: 1856 is 29 pixels. The descender is negative, below the
    // baseline.
    m.ascender = static_cast<float>(sm.ascender) / 64.f;
    m.descender = static_cast<float>(sm.descender) / 64.f;
    m.lineHeight = static_cast<float>(sm.height) / 64.f;
  }
  // Size 20 falls back to ascender 16, descender -4 and line height 23. All three are replaced
  // together so that they stay in proportion.
  if (!face_ || m.lineHeight <= 0) {
    m.ascender = std::round(0.8f * static_cast<float>(px));
    m.descender = -std::round(0.2f * static_cast<float>(px));
    m.lineHeight = std::round(1.15f * static_cast<float>(px));
  }
  metrics_.emplace(px, m);
  return m;
}

GlyphInfo Font::Glyph(char32_t cp, int pixelSize) {
  int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The size fills the upper 32 bits and the code point the lower ones, so the same letter at two
  // sizes has two entries. Clamping comes first, so oversized requests share one entry.
  uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // (A fresh atlas while rasterising clears the cache; this glyph then lives in the new one.)
  GlyphInfo g = face_ ? Rasterise(cp, px) : BoxGlyph(cp, px);
  glyphs_.emplace(key, g);
  // Returned by value, since a later reset of the atlas clears the map and would leave a reference
  // dangling.
  return g;
}

GlyphInfo Font::Rasterise(char32_t cp, int px) {
  GlyphInfo g;
  if (cp < 0x20 || cp == 0x7F) {
    if (cp == U'\t') g.advance = Glyph(U' ', px).advance * 4;
    return g;  // control characters take no room
  }
  SetSize(px);
  auto face = static_cast<FT_Face>(face_);
  // A character that the font lacks is not an error here: FreeType loads glyph 0, the font's own
  // missing-glyph shape.
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) {
    // A glyph FreeType cannot draw still shows as a box.
    return BoxGlyph(cp, px);
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<float>(slot->advance.x) / 64.f;
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // Spaces end here: they have an advance but no bitmap, so Layout moves the pen and places
  // nothing.
  if (w <= 0 || h <= 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  std::shared_ptr<Texture2D> page;
  int ax = 0, ay = 0;
  if (!Allocate(w, h, page, ax, ay)) return g;
  auto& px4 = page->MutablePixels();
  int pw = page->width();
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch rather than by w, because FreeType may pad them.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < w; ++x) {
      uint8_t v = row[x];
      size_t i = (static_cast<size_t>(ay + y) * static_cast<size_t>(pw) + static_cast<size_t>(ax + x)) * 4;
      // Coverage in every channel: the renderer may read red or alpha as the mask.
      px4[i] = px4[i + 1] = px4[i + 2] = px4[i + 3] = v;
    }
  }
  g.texture = page;
  g.width = w;
  g.height = h;
  float inv = 1.f / static_cast<float>(page->width());
  float invH = 1.f / static_cast<float>(page->height());
  // The coordinates enclose the glyph without its padding, which stays around it as an empty
  // border.
  g.uvMin = {static_cast<float>(ax) * inv, static_cast<float>(ay) * invH};
  g.uvMax = {static_cast<float>(ax + w) * inv, static_cast<float>(ay + h) * invH};
  return g;
}

// Stands in when there is no face or a glyph fails to load. At size 20 the box is 10 by 14 with a
// stroke of 1, an advance of 12, and its lower edge on the baseline.
GlyphInfo Font::BoxGlyph(char32_t cp, int px) {
  GlyphInfo g;
  float fpx = static_cast<float>(px);
  if (cp < 0x20 || cp == 0x7F) {
    if (cp == U'\t') g.advance = std::round(0.6f * fpx) * 4;
    return g;
  }
  g.advance = std::max(1.f, std::round(0.6f * fpx));
  if (IsSpace(cp)) return g;
  // One hollow box bitmap per size, shared by every character.
  uint64_t boxKey = (static_cast<uint64_t>(px) << 32) | 0xFFFFFFFFull;
  // The low word 0xFFFFFFFF lies past U+10FFFF, so this entry cannot collide with that of a real
  // character.
  auto it = glyphs_.find(boxKey);
  if (it != glyphs_.end()) {
    GlyphInfo b = it->second;
    b.advance = g.advance;
    return b;
  }
  int w = std::max(2, static_cast<int>(std::lround(0.5f * fpx)));
  int h = std::max(2, static_cast<int>(std::lround(0.7f * fpx)));
  int t = std::max(1, px / 14);  // stroke
  std::shared_ptr<Texture2D> page;
  int ax = 0, ay = 0;
  if (!Allocate(w, h, page, ax, ay)) return g;
  auto& px4 = page->MutablePixels();
  int pw = page->width();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool edge = x < t || y < t || x >= w - t || y >= h - t;
      size_t i = (static_cast<size_t>(ay + y) * static_cast<size_t>(pw) + static_cast<size_t>(ax + x)) * 4;
      uint8_t v = edge ? 255 : 0;
      px4[i] = px4[i + 1] = px4[i + 2] = px4[i + 3] = v;
    }
  g.texture = page;
  g.width = w;
  g.height = h;
  g.bearingX = std::max(0, static_cast<int>(std::lround(0.05f * fpx)));
  g.bearingY = h;
  float inv = 1.f / static_cast<float>(page->width());
  float invH = 1.f / static_cast<float>(page->height());
  g.uvMin = {static_cast<float>(ax) * inv, static_cast<float>(ay) * invH};
  g.uvMax = {static_cast<float>(ax + w) * inv, static_cast<float>(ay + h) * invH};
  // Stored only after Allocate has run, because a reset inside it would have wiped an earlier
  // entry.
  glyphs_.emplace(boxKey, g);
  return g;
}

// Everything has to go together: cached glyphs point into the pages, and a kept shelfPage_ would
// go on being filled without counting towards the page limit. generation_ counts the resets.
void Font::ResetAtlas() {
  glyphs_.clear();
  pages_.clear();
  shelfPage_.reset();
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++generation_;
}

// Packs glyphs left to right on shelves as high as their tallest glyph. With one texel of padding,
// a 10x12 and then an 8x20 glyph on a fresh page land at x 1 and x 13, and the next shelf starts
// at y 22.
bool Font::Allocate(int w, int h, std::shared_ptr<Texture2D>& page, int& x, int& y) {
  int needW = w + 2 * kPad, needH = h + 2 * kPad;
  if (needW > kPageSize || needH > kPageSize) {
    // Too big for a shared page: it gets a page of its own.
    if (static_cast<int>(pages_.size()) >= kMaxPages) ResetAtlas();
    // The current shelf is left as it is, so later small glyphs go on filling it unless a reset
    // came first.
    page = std::make_shared<Texture2D>(needW, needH, "FontAtlas " + name_);
    pages_.push_back(page);
    x = kPad;
    y = kPad;
    return true;
  }
  if (shelfPage_ && shelfX_ + needW > kPageSize) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  // Tested after the move to the next shelf, since that move may be what runs past the bottom of
  // the page.
  if (!shelfPage_ || shelfY_ + needH > kPageSize) {
    if (static_cast<int>(pages_.size()) >= kMaxPages) ResetAtlas();
    shelfPage_ = std::make_shared<Texture2D>(kPageSize, kPageSize, "FontAtlas " + name_);
    pages_.push_back(shelfPage_);
    shelfX_ = shelfY_ = shelfH_ = 0;
  }
  page = shelfPage_;
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += needW;
  shelfH_ = std::max(shelfH_, needH);
  return true;
}

// Lays the text out without wrapping or truncation and reports the widest line and the block
// height. Trailing spaces do not count towards the width, and empty text still has the height of
// one line.
Vector2 Font::MeasureText(std::u32string_view text, int pixelSize, float lineSpacing) {
  TextLayoutSettings s;
  s.pixelSize = pixelSize;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = lineSpacing;
  TextLayout l = Layout(text, s);
  return {l.width, l.height};
}

TextLayout Font::Layout(std::u32string_view text, const TextLayoutSettings& s) {
  TextLayout out;
  int px = std::clamp(s.pixelSize, 1, kMaxPixelSize);
  out.pixelSize = px;
  FontMetrics m = Metrics(px);
  float step = m.lineHeight * s.lineSpacing;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;

  std::vector<GlyphInfo> info(text.size());
  // The copies hold on to their pages, so an atlas reset halfway through this loop does not spoil
  // the glyphs fetched before it.
  for (size_t i = 0; i < text.size(); ++i) info[i] = Glyph(text[i], px);

  // Break into lines: paragraphs at '\n', then greedy wrapping at spaces; a word longer
  // than the box is broken where it overflows.
  std::vector<TextLine> lines;
  size_t p = 0;
  // The <= lets a final newline open one more, empty line: "a\n" gives two lines.
  while (p <= text.size()) {
    size_t paraEnd = text.find(U'\n', p);
    if (paraEnd == std::u32string_view::npos) paraEnd = text.size();
    size_t start = p;
    bool first = true;
    while (first || start < paraEnd) {
      first = false;
      float pen = 0;
      size_t i = start;
      size_t lastSpace = std::u32string_view::npos;
      while (i < paraEnd) {
        float adv = info[i].advance;
        // Requiring i > start puts at least one character on each line; without it a box narrower
        // than a glyph would loop forever. Spaces may hang over the edge, and 0.01 absorbs
        // rounding.
        if (wrap && i > start && pen + adv > s.width + 0.01f && !IsSpace(text[i])) break;
        if (IsSpace(text[i])) lastSpace = i;
        pen += adv;
        ++i;
      }
      size_t end = i;
      bool broke = i < paraEnd;
      // With characters 10 wide and a box of 35, "ab cd" stops at 'c' and goes back to the space,
      // giving "ab" and "cd". A space at the very start is no break point, as it would leave the
      // line empty.
      if (broke && lastSpace != std::u32string_view::npos && lastSpace > start) end = lastSpace;
      TextLine line;
      line.first = start;
      line.count = end - start;
      size_t visibleEnd = end;
      while (visibleEnd > start && (IsSpace(text[visibleEnd - 1]) || text[visibleEnd - 1] == U'\r'))
        --visibleEnd;
      // Trailing spaces stay in line.count but not in the width, so centred and right-aligned
      // lines are placed by their visible text.
      for (size_t k = start; k < visibleEnd; ++k) line.width += info[k].advance;
      lines.push_back(line);
      start = end;
      // Spaces are swallowed only after a wrap; those that open a paragraph are kept as
      // indentation.
      if (broke)
        while (start < paraEnd && IsSpace(text[start])) ++start;
    }
    p = paraEnd + 1;
  }

  // Vertical fit: a line is kept while its part above the baseline fits in the box.
  size_t shown = lines.size();
  // With step 23, ascender 16 and height 40 the lines need 16, 39 and 62, so two are kept.
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    shown = 0;
    while (shown < lines.size() && static_cast<float>(shown) * step + m.ascender <= s.height + 0.5f) ++shown;
    out.truncated = shown < lines.size();
  }
  lines.resize(shown);
  if (lines.empty()) return out;

  // The last line counts from ascender to descender instead of a full step: three lines with step
  // 23, ascender 16 and descender -4 make 66.
  float blockH = static_cast<float>(lines.size() - 1) * step + (m.ascender - m.descender);
  int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // A block taller than the box gives a negative top for middle and lower anchors, so the text
  // then sticks out above.
  float top = row == 0 ? 0.f : row == 1 ? (s.height - blockH) * 0.5f : s.height - blockH;
  out.height = blockH;
  for (size_t li = 0; li < lines.size(); ++li) {
    TextLine& line = lines[li];
    line.x = col == 0 ? 0.f : col == 1 ? (s.width - line.width) * 0.5f : s.width - line.width;
    line.baseline = top + m.ascender + static_cast<float>(li) * step;
    out.width = std::max(out.width, line.width);
    float pen = line.x;
    for (size_t k = line.first; k < line.first + line.count; ++k) {
      const GlyphInfo& g = info[k];
      if (g.texture && g.width > 0 && g.height > 0) {
        PlacedGlyph pg;
        pg.codePoint = text[k];
        pg.sourceIndex = k;
        pg.x = pen + static_cast<float>(g.bearingX);
        // y grows downwards while bearingY is measured up from the baseline, hence the
        // subtraction.
        pg.y = line.baseline - static_cast<float>(g.bearingY);
        pg.width = static_cast<float>(g.width);
        pg.height = static_cast<float>(g.height);
        pg.texture = g.texture;
        pg.uvMin = g.uvMin;
        pg.uvMax = g.uvMax;
        out.glyphs.push_back(std::move(pg));
      }
      pen += g.advance;
    }
  }
  out.lines = std::move(lines);
  return out;
}

// Bisects for the largest size that fits, which relies on larger sizes needing no less room, and
// returns minSize when none fits. Each size tried is fully laid out, so its glyphs enter the atlas
// too.
int Font::BestFitSize(std::u32string_view text, TextLayoutSettings s, int minSize, int maxSize) {
  minSize = std::clamp(minSize, 1, kMaxPixelSize);
  maxSize = std::clamp(maxSize, minSize, kMaxPixelSize);
  auto fits = [&](int size) {
    TextLayoutSettings t = s;
    t.pixelSize = size;
    // Truncation has to be off here, or the surplus lines would be dropped and any height would
    // seem to fit.
    t.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout l = Layout(text, t);
    if (l.width > s.width + 0.5f) return false;
    FontMetrics m = Metrics(size);
    // Uses the same measure as the truncation in Layout, up to the last baseline, so a size
    // accepted here keeps all its lines there.
    float needed = l.lines.empty()
                       ? 0.f
                       : static_cast<float>(l.lines.size() - 1) * m.lineHeight * s.lineSpacing + m.ascender;
    return needed <= s.height + 0.5f;
  };
  int lo = minSize, hi = maxSize, best = minSize;
  while (lo <= hi) {
    // For 10 to 20 with 13 the largest fit, the sizes tried are 15, 12, 13 and 14, and best ends
    // at 13.
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace platform
