#pragma once
// Graphic: the base of everything drawn on a canvas (images, texts). A graphic needs a
// RectTransform on its object (one is added when missing). It is drawn when its object
// is active and the graphic enabled; it takes pointer hits when `raycastTarget` is set.
//
// Sprite: a region of a texture, by value. In templates:
//   "sprite": { "texture": "UI/Icons", "rect": [x, y, width, height] }
// with the rect in texture pixels, origin top left; no rect means the whole texture.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/DrawList2D.h"

namespace platform {

class RectTransform;
class Canvas;
class Texture2D;

struct Sprite {
  std::string name;
  std::string texture;       // texture resource path (see TextureAssets)
  Vector4 rect{0, 0, 0, 0};  // x, y, width, height in pixels; zero size: all of it

  static Sprite FromTexture(std::shared_ptr<Texture2D> tex, const Rect& region = {});
  bool empty() const { return texture.empty() && !tex_; }
  // The loaded texture (null, logged once, when the resource is missing).
  std::shared_ptr<Texture2D> GetTexture() const;
  // The region in pixels, resolved against the texture.
  Rect PixelRect() const;
  Vector2 size() const {
    Rect r = PixelRect();
    return {r.width, r.height};
  }
  bool operator==(const Sprite& o) const {
    return texture == o.texture && rect == o.rect && name == o.name && tex_ == o.tex_;
  }

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("texture", texture);
    v("rect", rect);
  }

 private:
  mutable std::shared_ptr<Texture2D> tex_;
  mutable bool loadTried_ = false;
};

// What the canvas walk hands a graphic to draw with.
struct GraphicDrawState {
  float alpha = 1;  // product of the CanvasGroups above
  bool hasClip = false;
  Rect clip;  // top-left pixels
  float screenHeight = 0;
  // The object's rectangle as the walk worked it out (null: ask the object).
  RectTransform* rectTransform = nullptr;
  Rect rect;
};

class Graphic : public Behaviour {
 public:
  Graphic() { uiKind_ = UiKind::Graphic; }
  const Color& color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool r) { raycastTarget_ = r; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // The colour a selectable's state puts on top (pressed, disabled...); white when none.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  // An extra alpha of the drawn graphic that leaves `color` alone (a toggle's check mark).
  float rendererAlpha() const { return rendererAlpha_; }
  void set_rendererAlpha(float a) { rendererAlpha_ = a; }
  // color x tint x renderer alpha x group alpha.
  Color DrawColor(float groupAlpha) const;

  // Adds this graphic's quads to `out`.
  virtual void Draw(DrawList2D& out, const GraphicDrawState& state) = 0;

  void OnActivated() override;

 protected:
  // Local (y-up, pivot origin) to top-left screen pixels.
  static Vector2 ToScreen(const Matrix4x4& localToWorld, float x, float y, float screenHeight);
  Color color_ = Color::white();
  bool raycastTarget_ = true;

 private:
  Color tint_ = Color::white();
  float rendererAlpha_ = 1;
};

}  // namespace platform
