/*
 * Records where the object has been and turns those points into a ribbon mesh. LateUpdate feeds
 * Sample, which drops expired points and may append the current position; Collect then builds the
 * strip from what is left. The points are world positions, so the ribbon stays behind when the
 * object moves.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::TrailRenderer, "TrailRenderer");

namespace {
// NaN and both infinities become 0, as do negative values.
float NonNegative(float v) {
  return std::isfinite(v) ? std::max(0.f, v) : 0.f;
}
}  // namespace

const std::shared_ptr<Material>& TrailRenderer::FallbackMaterial() const {
  static const std::shared_ptr<Material> m = [] {
    auto p = std::make_shared<Material>("Particles/Alpha");
    p->name = "Default-Trail";
    return p;
  }();
  return m;
}

void TrailRenderer::set_time(float t) {
  time_ = NonNegative(t);
}
void TrailRenderer::set_startWidth(float w) {
  startWidth_ = NonNegative(w);
}
void TrailRenderer::set_endWidth(float w) {
  endWidth_ = NonNegative(w);
}
void TrailRenderer::set_minVertexDistance(float d) {
  minVertexDistance_ = NonNegative(d);
}

void TrailRenderer::LateUpdate() {
  Sample(Time::time());
}

void TrailRenderer::OnDeactivated() {
  // Without this, a reactivated object could be joined by a ribbon to the place where it was
  // switched off.
  points_.clear();
  Renderer::OnDeactivated();
}

void TrailRenderer::Sample(float now) {
  // Expiry runs before the emitting check, so a trail that has stopped emitting still fades away.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
  if (!emitting_ || !transform()) return;
  Vector3 pos = transform()->position();
  if (points_.empty() || glm::length(pos - points_.back().position) >= minVertexDistance_)
    points_.push_back({pos, now});
}

Box3 TrailRenderer::bounds() {
  Box3 b;
  // Each point is padded by half the larger width on all axes, as the strip can turn any way to
  // face the camera.
  float w = std::max(startWidth_, endWidth_) * 0.5f;
  for (auto& p : points_) {
    b.Encapsulate(p.position - Vector3(w));
    b.Encapsulate(p.position + Vector3(w));
  }
  return b;
}

void TrailRenderer::Collect(RenderCollector& out) {
  if (points_.size() < 2) return;
  if (!strip_) {
    strip_ = std::make_shared<Mesh>("Trail");
    strip_->dynamic = true;
  }
  Mesh& m = *strip_;
  // Rebuilt on every call because the strip depends on the camera position and on the age of each
  // point.
  m.Clear();
  float now = Time::time();
  Vector3 cam = out.cameraPosition();
  size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& p = points_[i];
    // The newest point has no successor and reuses the segment before it; the check for two points
    // above makes that index valid.
    Vector3 tangent = i + 1 < n ? points_[i + 1].position - p.position : p.position - points_[i - 1].position;
    Vector3 toCam = cam - p.position;
    Vector3 side = glm::cross(tangent, toCam);
    float l = glm::length(side);
    // The cross product vanishes when the trail runs straight at the camera or two points
    // coincide; the camera's right then stands in.
    side = l > 1e-9f ? side / l : out.cameraRight();
    // 0 at the head (newest), 1 at the tail.
    float t = time_ > 0 ? std::clamp((now - p.time) / time_, 0.f, 1.f) : 0.f;
    // With time 5, widths 1 to 0 and a point 2 seconds old, t is 0.4 and the width 0.6.
    float w = startWidth_ + (endWidth_ - startWidth_) * t;
    Color c = Color::LerpUnclamped(startColor_, endColor_, t);
    Vector3 nrm = glm::length(toCam) > 1e-9f ? glm::normalize(toCam) : -out.frame().forward;
    for (int s = 0; s < 2; ++s) {
      m.vertices.push_back(p.position + side * (s == 0 ? -w * 0.5f : w * 0.5f));
      m.normals.push_back(nrm);
      m.uv.push_back({1.f - t, static_cast<float>(s)});
      m.colors.push_back(c);
    }
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i + 1, so point 2 joins point 3 with triangles 4, 6, 5 and
      // 5, 6, 7.
      uint32_t a = static_cast<uint32_t>(i * 2);
      m.triangles.insert(m.triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  m.RecalculateBounds();
  m.MarkChanged();
  DrawItem item;
  item.mesh = strip_;
  item.material = DrawMaterial();
  item.object = gameObject();
  item.kind = DrawKind::Trail;
  item.layer = gameObject()->layer;
  // The vertices are already in world space, so no model matrix is set; the item's position is the
  // head of the trail.
  item.worldPosition = points_.back().position;
  out.Add(std::move(item), m.bounds());
}

}  // namespace platform
