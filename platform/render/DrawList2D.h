#pragma once
// What the UI layer hands the renderer each frame: screen-space quads in draw order,
// drawn alpha-blended on top of the 3D image. Pixel coordinates, origin at the top left.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

struct Quad2D {
  // Four corners, clockwise from top-left (so rotated and radially cut quads fit too).
  Vector2 corners[4];
  Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color color;
  std::shared_ptr<Texture2D> texture;  // null: flat colour
  bool hasClip = false;
  Rect clip;  // scissor in pixels
  // The texture's alpha is coverage (glyph atlases): drawn colour = `color` with its alpha
  // times the texture's alpha; the texture's colour channels are ignored. Off: colour x texture.
  bool alphaMask = false;
};

class DrawList2D {
 public:
  void Clear() { quads_.clear(); }
  void Add(const Quad2D& q) { quads_.push_back(q); }
  // Axis-aligned quad with optional texture region.
  void AddRect(const Rect& r, const Color& c, std::shared_ptr<Texture2D> tex = nullptr,
               Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
  const std::vector<Quad2D>& quads() const { return quads_; }

 private:
  std::vector<Quad2D> quads_;
};

}  // namespace platform
