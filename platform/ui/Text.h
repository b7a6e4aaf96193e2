#pragma once
// Text: UTF-8 text drawn in a font inside its rectangle. Code points are drawn left to
// right as given (see Font.h). fontSize is in canvas units; glyphs are rasterised at the
// size they appear on screen.
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void set_text(const std::string& t) { text_ = t; }
  // The font: by name ("" DejaVu Sans) and weight, or a font object.
  const std::shared_ptr<Font>& font() const;
  void set_font(std::shared_ptr<Font> f);
  void SetFont(const std::string& name, bool bold);
  int fontSize() const { return fontSize_; }
  void set_fontSize(int s) { fontSize_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void set_horizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void set_verticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float s) { lineSpacing_ = s; }
  // Best fit: the largest size in [bestFitMinSize, bestFitMaxSize] that fits the rectangle.
  bool bestFit() const { return bestFit_; }
  void set_bestFit(bool b) { bestFit_ = b; }
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;

  // Size of the whole text on one line per paragraph, in canvas units.
  float preferredWidth();
  float preferredHeight();
  // The layout as last drawn (or freshly made): glyphs in layout pixels of `layoutPixelSize`.
  const TextLayout& CurrentLayout();
  // The size actually used (differs from fontSize with best fit).
  int usedFontSize();

  // An input field shows its caret after the last character.
  void set_caretVisible(bool v) { caretVisible_ = v; }

  void Draw(DrawList2D& out, const GraphicDrawState& state) override;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget_);
    v("text", text_);
    v("font", fontName_);
    v("bold", bold_);
    v("fontSize", fontSize_);
    v("alignment", alignment_);
    v("horizontalOverflow", horizontalOverflow_);
    v("verticalOverflow", verticalOverflow_);
    v("lineSpacing", lineSpacing_);
    v("bestFit", bestFit_);
    v("bestFitMinSize", bestFitMinSize);
    v("bestFitMaxSize", bestFitMaxSize);
    if constexpr (V::reading) font_.reset();  // picked again from the name on first use
  }

 private:
  // Screen pixels per canvas unit at this text, from its transform.
  float PixelScale() const;
  // Lays out again when anything that shapes the layout changed.
  void EnsureLayout(float pixelScale);
  void EnsureLayout(float pixelScale, const Rect& rect);

  std::string text_;
  std::string fontName_;
  bool bold_ = false;
  mutable std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  bool caretVisible_ = false;

  struct LayoutKey {
    const Font* font = nullptr;
    uint64_t generation = 0;
    int rasterSize = 0;
    float width = 0, height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode h = HorizontalWrapMode::Wrap;
    VerticalWrapMode v = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 0, maxSize = 0, fontSize = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey key_;
  std::string layoutText_;  // the text key_ was laid out for
  bool hasLayout_ = false;
  TextLayout layout_;
  float layoutScale_ = 1;  // layout pixels per canvas unit
  int usedSize_ = 0;       // font size in canvas units after best fit
};

}  // namespace platform
