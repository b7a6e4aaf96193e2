/*
 * Builds the quads for an image: one rectangle for a simple, full or bar fill, or a fan of
 * triangles for a radial fill. Draw first settles the rectangle and the texture region, shrinking
 * the rectangle if the aspect is to be kept. It then cuts the shape in local y-up coordinates and
 * converts each corner to screen pixels and texture coordinates. Cutting never changes the
 * mapping, so a partial fill reveals part of the sprite instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Kept in the same order as the enumerators of Image::Type, as kFillNames is for FillMethod.
constexpr const char* kTypeNames[] = {"Simple", "Filled"};
constexpr const char* kFillNames[] = {"Horizontal", "Vertical", "Radial360"};

float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

std::span<const char* const> EnumNames<Image::Type>::names() {
  return kTypeNames;
}
std::span<const char* const> EnumNames<Image::FillMethod>::names() {
  return kFillNames;
}

void Image::set_fillAmount(float f) {
  fillAmount_ = std::clamp(f, 0.f, 1.f);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || sprite_.empty()) return;
  Vector2 size = sprite_.size();
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void Image::Draw(DrawList2D& out, const GraphicDrawState& st) {
  RectTransform* rt = st.rectTransform ? st.rectTransform : rectTransform();
  if (!rt) return;
  Color col = DrawColor(st.alpha);
  if (col.a <= 0) return;
  // The rectangle in the state counts only when its rectTransform is set; otherwise the object is
  // asked.
  Rect r = st.rectTransform ? st.rect : rt->rect();
  if (r.width <= 0 || r.height <= 0) return;

  std::shared_ptr<Texture2D> tex;
  Vector2 uv0{0, 0}, uv1{1, 1};  // the region's top-left and bottom-right
  if (!sprite_.empty()) {
    tex = sprite_.GetTexture();
    if (tex) {
      Rect pr = sprite_.PixelRect();
      float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
      uv0 = {pr.x / tw, pr.y / th};
      uv1 = {(pr.x + pr.width) / tw, (pr.y + pr.height) / th};
      // Shrinks the longer side and shares out the spare room by the pivot. A square sprite in a
      // 200 by 100 rectangle with pivot x 0.5 becomes 100 wide and moves right by 50.
      if (preserveAspect_ && pr.width > 0 && pr.height > 0) {
        float aspect = pr.width / pr.height;
        Vector2 pivot = rt->pivot();
        if (r.width / r.height > aspect) {
          float w = r.height * aspect;
          r.x += (r.width - w) * pivot.x;
          r.width = w;
        } else {
          float h = r.width / aspect;
          r.y += (r.height - h) * pivot.y;
          r.height = h;
        }
      }
    }
  }

  // Fixed after the aspect fit and before any fill cut, as uvAt measures against the whole image.
  // A horizontal fill of 0.25 from the left thus shows the first quarter of the region. Vertically
  // the mapping is flipped, since local y goes up and texture y goes down.
  const Rect full = r;
  auto uvAt = [&](float x, float y) {
    return Vector2(uv0.x + (x - full.x) / full.width * (uv1.x - uv0.x),
                   uv0.y + (full.y + full.height - y) / full.height * (uv1.y - uv0.y));
  };
  Matrix4x4 m = transform()->localToWorldMatrix();
  float sh = st.screenHeight;
  auto base = [&] {
    Quad2D q;
    q.color = col;
    q.texture = tex;
    q.hasClip = st.hasClip;
    q.clip = st.clip;
    return q;
  };
  auto addRect = [&](float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    Quad2D q = base();
    const Vector2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // TL, TR, BR, BL on screen
    for (int i = 0; i < 4; ++i) {
      q.corners[i] = ToScreen(m, local[i].x, local[i].y, sh);
      q.uv[i] = uvAt(local[i].x, local[i].y);
    }
    out.Add(q);
  };
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;

  // A full radial fill also ends here, as a single rectangle instead of a fan.
  if (type_ == Type::Simple || fillAmount_ >= 1.f) {
    addRect(x0, y0, x1, y1);
    return;
  }
  if (fillAmount_ <= 0.f) return;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Any origin other than Right fills from the left; likewise below, any other than Top fills
      // from the bottom.
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right))
        addRect(x1 - r.width * fillAmount_, y0, x1, y1);
      else
        addRect(x0, y0, x0 + r.width * fillAmount_, y1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top))
        addRect(x0, y1 - r.height * fillAmount_, x1, y1);
      else
        addRect(x0, y0, x1, y0 + r.height * fillAmount_);
      return;
    case FillMethod::Radial360: {
      // Angles are measured on the rectangle squashed to a square, so a quarter fill
      // always reaches the middle of the next edge.
      static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
      float start = kStart[std::clamp(fillOrigin_, 0, 3)];
      float sweep = 360.f * fillAmount_ * (fillClockwise_ ? -1.f : 1.f);
      // Pushes a direction out to the edge of the square from -1 to 1 by dividing by its larger
      // coordinate: 45 degrees gives (1,1) and 0 degrees gives (1,0).
      auto onSquare = [](float deg) {
        float a = deg * math::kDeg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        return d / std::max(std::abs(d.x), std::abs(d.y));
      };
      std::vector<Vector2> pts{onSquare(start)};
      // Rectangle corners crossed by the sweep, in sweep order.
      float end = start + sweep;
      float step = sweep < 0 ? -90.f : 90.f;
      // Finds the first corner, at an odd multiple of 45 degrees, in the direction of the sweep.
      // Clockwise from the bottom, -90 leads to -135. With a fill of 0.5 the sweep ends at -270,
      // so the corners -135 and -225 are added, giving four points and three triangles that cover
      // the left half.
      float corner = sweep < 0 ? std::floor((start - 45.f) / 90.f) * 90.f + 45.f
                               : std::ceil((start - 45.f) / 90.f) * 90.f + 45.f;
      if (corner == start) corner += step;
      while (sweep < 0 ? corner > end : corner < end) {
        pts.push_back(onSquare(corner));
        corner += step;
      }
      pts.push_back(onSquare(end));
      float cx = x0 + r.width * 0.5f, cy = y0 + r.height * 0.5f;
      auto local = [&](const Vector2& p) {
        return Vector2(cx + p.x * r.width * 0.5f, cy + p.y * r.height * 0.5f);
      };
      Vector2 c = local({0, 0});
      Vector2 sc = ToScreen(m, c.x, c.y, sh);
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = local(pts[i]), b = local(pts[i + 1]);
        Vector2 sa = ToScreen(m, a.x, a.y, sh), sb = ToScreen(m, b.x, b.y, sh);
        // The local points are swapped along with the screen points, so each corner keeps its own
        // texture coordinates.
        if (Cross(sc, sa, sb) < 0) {  // keep every triangle clockwise on screen
          std::swap(a, b);
          std::swap(sa, sb);
        }
        Quad2D q = base();
        // The list takes quads, so a triangle repeats its last corner.
        const Vector2 scr[4] = {sc, sa, sb, sb};
        const Vector2 loc[4] = {c, a, b, b};
        for (int k = 0; k < 4; ++k) {
          q.corners[k] = scr[k];
          q.uv[k] = uvAt(loc[k].x, loc[k].y);
        }
        out.Add(q);
      }
      return;
    }
  }
}

}  // namespace platform
