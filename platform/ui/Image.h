#pragma once
// Image: a sprite or a flat colour filling its rectangle, or part of it (Filled: a bar
// or a radial wipe by `fillAmount`).
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  const Sprite& sprite() const { return sprite_; }
  void set_sprite(const Sprite& s) { sprite_ = s; }
  Type type() const { return type_; }
  void set_type(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void set_fillOrigin(int o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float f);  // clamped to [0, 1]
  bool fillClockwise() const { return fillClockwise_; }
  void set_fillClockwise(bool c) { fillClockwise_ = c; }
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool p) { preserveAspect_ = p; }

  // Resizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void Draw(DrawList2D& out, const GraphicDrawState& state) override;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget_);
    v("sprite", sprite_);
    v("imageType", type_);  // "type" names the component in templates
    v("fillMethod", fillMethod_);
    v("fillOrigin", fillOrigin_);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise_);
    v("preserveAspect", preserveAspect_);
    if constexpr (V::reading) fillAmount_ = std::clamp(fillAmount_, 0.f, 1.f);
  }

 private:
  Sprite sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

template <>
struct EnumNames<Image::Type> {
  static std::span<const char* const> names();
};
template <>
struct EnumNames<Image::FillMethod> {
  static std::span<const char* const> names();
};

}  // namespace platform
