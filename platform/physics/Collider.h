#pragma once
// Collider components. A collider belongs to the nearest rigid body on its object or an
// ancestor; without one it is static. Static colliders may move (the world scrolls): the
// physics world picks up their transforms before every step and every query.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRec;
struct Access;
}  // namespace physics_detail

// A collider's shape at world scale, centred on the collider's centre, in its object's
// rotation.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere and capsule
  float height = 2.f;                     // capsule, end to end including the caps
  int direction = 1;                      // capsule axis: 0 X, 1 Y, 2 Z
  bool operator==(const ColliderGeometry&) const = default;
};

// A component (not a behaviour: it runs no script hooks) that can be switched on and off.
class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool isActiveAndEnabled() const override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t);

  // World-space box around the collider; empty (all zero) while it is disabled or its
  // object inactive.
  Bounds bounds() const;
  // The rigid body this collider moves with (on its object or an ancestor), or null.
  Rigidbody* attachedRigidbody() const;

  // Centre in the object's local space.
  virtual Vector3 localCenter() const = 0;
  // Shape for a given absolute world scale of the object.
  virtual ColliderGeometry geometry(const Vector3& scale) const = 0;
  // Centre in world space.
  Vector3 worldCenter() const;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled_);
    v("isTrigger", isTrigger_);
  }

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 protected:
  // The shape or centre changed: the world looks again before its next query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Access;
  bool enabled_ = true;
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  const Vector3& size() const { return size_; }
  void set_size(const Vector3& s) {
    size_ = s;
    ShapeChanged();
  }

  Vector3 localCenter() const override { return center_; }
  ColliderGeometry geometry(const Vector3& scale) const override;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center_);
    v("size", size_);
  }

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void set_radius(float r) {
    radius_ = r;
    ShapeChanged();
  }

  Vector3 localCenter() const override { return center_; }
  ColliderGeometry geometry(const Vector3& scale) const override;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center_);
    v("radius", radius_);
  }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void set_center(const Vector3& c) {
    center_ = c;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void set_radius(float r) {
    radius_ = r;
    ShapeChanged();
  }
  // End to end, caps included; a height below twice the radius makes a sphere.
  float height() const { return height_; }
  void set_height(float h) {
    height_ = h;
    ShapeChanged();
  }
  // Axis along which the capsule extends: 0 X, 1 Y, 2 Z.
  int direction() const { return direction_; }
  void set_direction(int d);

  Vector3 localCenter() const override { return center_; }
  ColliderGeometry geometry(const Vector3& scale) const override;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

  void OnActivated() override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace platform
