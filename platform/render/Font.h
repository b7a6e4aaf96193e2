#pragma once
// Fonts through FreeType: glyphs rasterised on demand into atlas textures, metrics, text
// measuring and line layout (wrapping, alignment, overflow, line spacing).
//
// Text is laid out left to right exactly as its code points come: there is no reshaping
// or reordering, so Persian that the game has already shaped into presentation forms
// appears as given.
//
// Fonts by name: "" and "DejaVuSans" are DejaVu Sans (regular, or bold with `bold`); any
// other name is the file <name>.ttf (bold: <name>-Bold.ttf) in the system DejaVu folder.
// A font whose file is missing or unreadable logs one error and draws every visible
// character as a hollow box, so a text still shows where it is and nothing crashes.
//
// Layout coordinates are pixels of the raster size, origin at the top left of the layout
// box, y down.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Texture2D;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<TextAnchor> {
  static std::span<const char* const> names();
};
template <>
struct EnumNames<HorizontalWrapMode> {
  static std::span<const char* const> names();
};
template <>
struct EnumNames<VerticalWrapMode> {
  static std::span<const char* const> names();
};

// One rasterised glyph at one pixel size.
struct GlyphInfo {
  std::shared_ptr<Texture2D> texture;  // atlas page; null for glyphs without ink (space)
  Vector2 uvMin{0, 0}, uvMax{0, 0};    // top-left and bottom-right in the page
  int width = 0, height = 0;           // bitmap size in pixels
  int bearingX = 0;                    // pen to the bitmap's left edge
  int bearingY = 0;                    // baseline up to the bitmap's top edge
  float advance = 0;                   // pen movement in pixels
};

struct FontMetrics {
  float ascender = 0;    // baseline to the top of the tallest glyphs, positive
  float descender = 0;   // baseline to the bottom, negative
  float lineHeight = 0;  // baseline to baseline
};

struct TextLayoutSettings {
  int pixelSize = 14;
  float width = 0, height = 0;  // the box the text is laid into, in pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
};

struct PlacedGlyph {
  char32_t codePoint = 0;
  size_t sourceIndex = 0;  // index of the code point in the laid-out text
  float x = 0, y = 0;      // top-left of the bitmap in layout pixels
  float width = 0, height = 0;
  std::shared_ptr<Texture2D> texture;
  Vector2 uvMin{0, 0}, uvMax{0, 0};
};

struct TextLine {
  size_t first = 0, count = 0;  // code points of the text on this line (without the break)
  float x = 0;                  // left edge after alignment
  float width = 0;
  float baseline = 0;  // y of the baseline
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // only glyphs with ink
  std::vector<TextLine> lines;      // lines that are shown
  int pixelSize = 0;
  float width = 0;         // widest shown line
  float height = 0;        // from the first line's top to the last line's bottom
  bool truncated = false;  // lines were dropped because they did not fit
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

class Font {
 public:
  static constexpr int kMaxPixelSize = 256;  // larger text is drawn scaled up
  static constexpr int kPageSize = 512;
  static constexpr int kMaxPages = 8;  // beyond this the atlas starts afresh

  // The shared font object for a name (see the header comment). Never null.
  static std::shared_ptr<Font> Get(const std::string& name = "", bool bold = false);
  // Whether Get finds a font file for the name (the content check asks, without loading it).
  static bool Exists(const std::string& name, bool bold = false);
  // The font read from a file path (tests, tools). Never null; a bad file gives the box
  // fallback with a logged error.
  static std::shared_ptr<Font> FromFile(const std::string& path, const std::string& name, bool bold);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool bold() const { return bold_; }
  // False when the file could not be read and boxes stand in for glyphs.
  bool loaded() const { return face_ != nullptr; }

  // Sizes are clamped to [1, kMaxPixelSize].
  FontMetrics Metrics(int pixelSize);
  // The glyph of a code point at a size (rasterised on first use).
  GlyphInfo Glyph(char32_t codePoint, int pixelSize);
  // Width of the widest line and height of all lines, without wrapping.
  Vector2 MeasureText(std::u32string_view text, int pixelSize, float lineSpacing = 1);
  Vector2 MeasureText(std::string_view utf8, int pixelSize, float lineSpacing = 1) {
    return MeasureText(DecodeUtf8(utf8), pixelSize, lineSpacing);
  }
  TextLayout Layout(std::u32string_view text, const TextLayoutSettings& settings);
  // The largest size in [minSize, maxSize] whose layout fits the box without dropping
  // lines or running past it; minSize when none does.
  int BestFitSize(std::u32string_view text, TextLayoutSettings settings, int minSize, int maxSize);

  // Bumps whenever the atlas starts afresh; cached layouts of an older generation must be
  // redone (their textures stay valid while held).
  uint64_t generation() const { return generation_; }
  const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

 private:
  struct Library;
  Font(std::shared_ptr<Library> lib, std::string name, bool bold);
  void Open(const std::string& path);
  void SetSize(int pixelSize);
  GlyphInfo Rasterise(char32_t cp, int pixelSize);
  GlyphInfo BoxGlyph(char32_t cp, int pixelSize);
  // Reserves a w x h area (plus padding) in the atlas, starting a new page (or a fresh
  // atlas) when needed.
  bool Allocate(int w, int h, std::shared_ptr<Texture2D>& page, int& x, int& y);
  void ResetAtlas();

  std::shared_ptr<Library> lib_;
  std::string name_;
  bool bold_ = false;
  void* face_ = nullptr;  // FT_Face
  int currentSize_ = 0;
  std::map<uint64_t, GlyphInfo> glyphs_;  // (size << 32 | code point)
  std::map<int, FontMetrics> metrics_;
  std::vector<std::shared_ptr<Texture2D>> pages_;
  std::shared_ptr<Texture2D> shelfPage_;  // the shared page being filled
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace platform
