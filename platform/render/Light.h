#pragma once
// Lights. The renderer shades with one directional light (the brightest enabled one, the
// sun) and up to four point lights, plus RenderSettings' ambient colour. A directional
// light shines along its transform's forward.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Directional", "Point"};
    return n;
  }
};

class Light : public Behaviour {
 public:
  static constexpr int kMaxPointLights = 4;

  LightType type() const { return type_; }
  void set_type(LightType t) { type_ = t; }
  const Color& color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void set_intensity(float i) { intensity_ = i < 0 ? 0 : i; }
  float range() const { return range_; }  // point lights: reach in world units
  void set_range(float r) { range_ = r < 0.001f ? 0.001f : r; }
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int m) { cullingMask_ = m; }

  // The directional light the renderer uses (brightest enabled one), or null.
  static Light* Sun();

  template <class V>
  void Fields(V& v) {
    v("lightType", type_);  // "type" names the component in templates
    v("color", color_);
    v("intensity", intensity_);
    v("range", range_);
    if constexpr (V::reading) {
      set_intensity(intensity_);
      set_range(range_);
    }
  }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  LightType type_ = LightType::Directional;
  Color color_ = Color::white();
  float intensity_ = 1.f;
  float range_ = 10.f;
  int cullingMask_ = -1;
};

}  // namespace platform
