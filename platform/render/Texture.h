#pragma once
// CPU-side RGBA8 textures. Backends upload a texture when its version changes; the null
// backend never uploads. Fonts, sprites, render textures and procedural images use it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Texture2D {
 public:
  Texture2D(int width, int height, const std::string& name = "");
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  uint32_t id() const { return id_; }            // unique per texture, never reused
  uint64_t version() const { return version_; }  // bumps on every change of pixels
  // RGBA8, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  void Fill(const Color& c);
  void Resize(int width, int height);
  bool filterLinear = true;
  bool repeat = false;

  // A 1x1 white texture shared by flat-colour draws.
  static std::shared_ptr<Texture2D> White();

 private:
  int width_, height_;
  std::string name_;
  uint32_t id_;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

}  // namespace platform
