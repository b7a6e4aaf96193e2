#pragma once
// Bloom post-processing: a settings record and the camera component that applies it.
//
// The pass, after the camera's image is drawn: pixels brighter than `bloomThreshold` are
// taken at 1/`downsample` size, blurred `blurPasses` times, tinted by `bloomTint` and added
// back `bloomIntensity` times; then the picture is pulled towards its grey value times the
// colorize colour by the colorize alpha, darkened towards `vignetteColor` (by its alpha)
// from `vignetteBeginRadius` outwards over `vignetteExpandRadius` (radii in fractions of the
// half diagonal), and given `contrast` (around mid grey) and `brightness` (a multiplier).
//
// The record is shared, not copied: a weather preset owns one and the camera's BloomEffect
// points at it, so animating the live settings changes that preset (the game keeps a
// scratch copy for that reason).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

// A colour with 8-bit channels.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color32&) const = default;
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  static Color32 FromColor(const Color& c);
  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

struct BloomSettings {
  std::string name;
  bool enabled = true;  // the record's own switch
  float bloomThreshold = 0.8f;
  float bloomIntensity = 1.f;
  Color bloomTint = Color::white();
  Color32 colorizeColor{255, 255, 255, 0};
  float vignetteBeginRadius = 0.6f;
  float vignetteExpandRadius = 0.6f;
  Color vignetteColor{0, 0, 0, 0};
  float contrast = 1.f;
  float brightness = 1.f;
  int blurPasses = 2;  // 1..8
  int downsample = 4;  // 1..16

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("enabled", enabled);
    v("bloomThreshold", bloomThreshold);
    v("bloomIntensity", bloomIntensity);
    v("bloomTint", bloomTint);
    v("colorizeColor", colorizeColor);
    v("vignetteBeginRadius", vignetteBeginRadius);
    v("vignetteExpandRadius", vignetteExpandRadius);
    v("vignetteColor", vignetteColor);
    v("contrast", contrast);
    v("brightness", brightness);
    v("blurPasses", blurPasses);
    v("downsample", downsample);
  }
};

// On a camera: applies `settings` while enabled (and while the record's own switch is on).
class BloomEffect : public Behaviour {
 public:
  const std::shared_ptr<BloomSettings>& settings() const { return settings_; }
  void set_settings(std::shared_ptr<BloomSettings> s) { settings_ = std::move(s); }
  // Whether this camera's frame gets the pass now.
  bool applies() const { return isActiveAndEnabled() && settings_ && settings_->enabled; }

  template <class V>
  void Fields(V& v) {
    // Authored inline; the game swaps in its presets' records at run time.
    if constexpr (V::reading) {
      BloomSettings s;
      bool present = v.source().is_object() && v.source().contains("settings");
      v("settings", s);
      if (present) settings_ = std::make_shared<BloomSettings>(s);
    } else {
      BloomSettings s = settings_ ? *settings_ : BloomSettings{};
      v("settings", s);
    }
  }

 private:
  std::shared_ptr<BloomSettings> settings_;
};

}  // namespace platform
