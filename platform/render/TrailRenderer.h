#pragma once
// A ribbon behind a moving object: while `emitting`, the object's position is sampled each
// frame (a new point once it moved `minVertexDistance` from the last); points older than
// `time` seconds (scaled) fall away. Drawn as a camera-facing strip whose width goes from
// `startWidth` at the head to `endWidth` at the tail and whose colour goes from
// `startColor` to `endColor`.
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

class TrailRenderer : public Renderer {
 public:
  struct Point {
    Vector3 position;
    float time;
  };

  float time() const { return time_; }
  void set_time(float t);
  float startWidth() const { return startWidth_; }
  void set_startWidth(float w);
  float endWidth() const { return endWidth_; }
  void set_endWidth(float w);
  const Color& startColor() const { return startColor_; }
  void set_startColor(const Color& c) { startColor_ = c; }
  const Color& endColor() const { return endColor_; }
  void set_endColor(const Color& c) { endColor_ = c; }
  // Both ends at once.
  void set_color(const Color& c) { startColor_ = endColor_ = c; }
  bool emitting() const { return emitting_; }
  void set_emitting(bool e) { emitting_ = e; }
  float minVertexDistance() const { return minVertexDistance_; }
  void set_minVertexDistance(float d);

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  const std::vector<Point>& points() const { return points_; }
  // Samples the object's position at scaled time `now`; the engine calls it every frame.
  void Sample(float now);

  Box3 bounds() override;
  void Collect(RenderCollector& out) override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("time", time_);
    v("startWidth", startWidth_);
    v("endWidth", endWidth_);
    v("startColor", startColor_);
    v("endColor", endColor_);
    v("emitting", emitting_);
    v("minVertexDistance", minVertexDistance_);
    if constexpr (V::reading) {
      set_time(time_);
      set_startWidth(startWidth_);
      set_endWidth(endWidth_);
      set_minVertexDistance(minVertexDistance_);
    }
  }

 protected:
  void LateUpdate() override;
  void OnDeactivated() override;
  const std::shared_ptr<Material>& FallbackMaterial() const override;

 private:
  float time_ = 5.f;
  float startWidth_ = 1.f;
  float endWidth_ = 0.f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
  bool emitting_ = true;
  float minVertexDistance_ = 0.1f;
  std::vector<Point> points_;  // oldest first
  std::shared_ptr<Mesh> strip_;
};

}  // namespace platform
