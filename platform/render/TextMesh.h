#pragma once
// Text in the world (name tags above riders): the text laid out with a font (Font.h), drawn
// as quads in the object's XY plane, readable from a camera looking along +Z. One layout
// pixel is characterSize / 10 world units, so a line of fontSize 10 with characterSize 1 is
// about one unit tall. `anchor` says which point of the text's box sits at the object's
// position (and how lines align). `color` tints the glyphs; the material defaults to
// "Unlit/Text".
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

namespace platform {

class TextMesh : public Renderer {
 public:
  static constexpr int kDefaultFontSize = 13;

  const std::string& text() const { return text_; }
  void set_text(const std::string& t);
  int fontSize() const { return fontSize_; }  // 0: the default size
  void set_fontSize(int s);
  float characterSize() const { return characterSize_; }
  void set_characterSize(float s);
  const Color& color() const { return color_; }
  void set_color(const Color& c);
  TextAnchor anchor() const { return anchor_; }
  void set_anchor(TextAnchor a);
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float s);
  const std::string& fontName() const { return fontName_; }
  void set_font(const std::string& name, bool bold = false);
  bool bold() const { return bold_; }

  // Size of the text's box in world units (unscaled by the transform).
  Vector2 size();

  Box3 bounds() override;
  void Collect(RenderCollector& out) override;
  void Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("characterSize", characterSize_);
    v("color", color_);
    v("anchor", anchor_);
    v("lineSpacing", lineSpacing_);
    v("font", fontName_);
    v("bold", bold_);
    if constexpr (V::reading) {
      set_fontSize(fontSize_);
      set_characterSize(characterSize_);
      set_lineSpacing(lineSpacing_);
      dirty_ = true;
    }
  }

 protected:
  const std::shared_ptr<Material>& FallbackMaterial() const override;

 private:
  void Rebuild();
  struct Page {
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Mesh> mesh;
  };
  std::string text_;
  int fontSize_ = 0;
  float characterSize_ = 1.f;
  Color color_ = Color::white();
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.f;
  std::string fontName_;
  bool bold_ = false;

  bool dirty_ = true;
  std::shared_ptr<Font> font_;
  uint64_t generation_ = 0;
  std::vector<Page> pages_;
  Vector2 size_{0, 0};
};

}  // namespace platform
