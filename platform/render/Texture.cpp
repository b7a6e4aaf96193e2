/*
 * Stores RGBA8 pixels in one row-by-row byte array and builds the textured quads of the 2D draw
 * list. The writing methods raise the version after they change pixels, which is how a holder of
 * an uploaded copy learns that it is stale. Width and height are kept at 1 or more, so the array
 * is never empty after construction or Resize.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/render/DrawList2D.h"

namespace platform {
namespace {
std::atomic<uint32_t> g_nextTextureId{1};
// Out-of-range channels are clamped and the rest rounded, not cut: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, const std::string& name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(name), id_(g_nextTextureId++) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Four bytes per pixel: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
  ++version_;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

void Texture2D::Fill(const Color& c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
      pixels_[i] = ToByte(c.r);
      pixels_[i + 1] = ToByte(c.g);
      pixels_[i + 2] = ToByte(c.b);
      pixels_[i + 3] = ToByte(c.a);
    }
  // Raised once for the whole fill, where a SetPixel loop would raise it per pixel.
  ++version_;
}

// The old pixels are dropped, not scaled: all bytes become zero. The id stays the same.
void Texture2D::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  ++version_;
}

std::shared_ptr<Texture2D> Texture2D::White() {
  static std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, "White");
    t->Fill(Color::white());
    return t;
  }();
  return white;
}

void DrawList2D::AddRect(const Rect& r, const Color& c, std::shared_ptr<Texture2D> tex, Vector2 uvMin,
                         Vector2 uvMax) {
  Quad2D q;
  q.corners[0] = {r.x, r.y};
  q.corners[1] = {r.x + r.width, r.y};
  q.corners[2] = {r.x + r.width, r.y + r.height};
  q.corners[3] = {r.x, r.y + r.height};
  q.uv[0] = {uvMin.x, uvMin.y};
  q.uv[1] = {uvMax.x, uvMin.y};
  q.uv[2] = {uvMax.x, uvMax.y};
  q.uv[3] = {uvMin.x, uvMax.y};
  q.color = c;
  q.texture = std::move(tex);
  quads_.push_back(q);
}

}  // namespace platform
