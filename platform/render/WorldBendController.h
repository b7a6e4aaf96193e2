#pragma once
// The world bend: every vertex drawn with a bending shader is displaced by a quadratic of
// its distance along Z ahead of the pivot, so a straight road seems to climb, dip and turn.
//
//   dv = max(0, z - pivot.z - bias.x),  dh = max(0, z - pivot.z - bias.y)
//   y += verticalBend   * kCurvature * dv^2
//   x -= horizontalBend * kCurvature * dh^2
//
// kCurvature is chosen so that the slope of the bent surface, in degrees, is bend x
// distance / 10: a roadside object turned by that angle lines up with the bent road.
// Nothing behind the pivot (plus bias) moves. The bend vector is (vertical, horizontal, z):
// its x and y are the two bend amounts, so writing either form updates the other.
// BendPoint gives on the CPU exactly what the vertex shader does.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Transform;

struct BendParams {
  static constexpr float kCurvature = 0.1f / (2.f * math::kRad2Deg);
  bool enabled = false;
  Vector3 pivot{0, 0, 0};
  float vertical = 0, horizontal = 0;
  Vector2 bias{0, 0};
  Vector3 Apply(const Vector3& world) const {
    if (!enabled) return world;
    return {world.x - Shift(world.z), world.y + Rise(world.z), world.z};
  }
  // What Apply takes from x and adds to y at depth z (enabled or not).
  float Shift(float z) const {
    float dh = std::max(0.f, z - pivot.z - bias.y);
    return horizontal * kCurvature * dh * dh;
  }
  float Rise(float z) const {
    float dv = std::max(0.f, z - pivot.z - bias.x);
    return vertical * kCurvature * dv * dv;
  }
};

class WorldBendController : public Behaviour {
 public:
  // Name of the sky shader's texture-scroll vector ("Sky/Dome").
  static constexpr const char* kSkyScrollProperty = "_CurveScroll";

  // The first enabled controller of active objects, or null.
  static WorldBendController* Active();
  // The bend every renderer uses this frame (disabled when no controller is active).
  static BendParams Current();

  float verticalBend() const { return bend_.x; }
  void set_verticalBend(float v);
  float horizontalBend() const { return bend_.y; }
  void set_horizontalBend(float v);
  const Vector3& bendVector() const { return bend_; }
  void set_bendVector(const Vector3& v);
  // The pivot object (the bend starts at its position); null: the world origin.
  Transform* pivotPoint() const { return pivot_.get(); }
  void set_pivotPoint(Transform* t) { pivot_.Reset(t); }
  Vector3 pivotPosition() const;
  Vector2 bias() const { return bias_; }
  void set_bias(const Vector2& b) { bias_ = b; }
  float biasX() const { return bias_.x; }
  float biasY() const { return bias_.y; }

  BendParams params() const;
  // Where `worldPos` is drawn once bent.
  Vector3 BendPoint(const Vector3& worldPos) const { return params().Apply(worldPos); }

  template <class V>
  void Fields(V& v) {
    v("bendVector", bend_);
    v("pivotPoint", pivot_);
    v("bias", bias_);
    if constexpr (V::reading) set_bendVector(bend_);
  }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  Vector3 bend_{0, 0, 0};
  Ref<Transform> pivot_;
  Vector2 bias_{0, 0};
};

}  // namespace platform
