#pragma once
// A rigid body: dynamic (simulated, writes its pose back to the transform after every
// physics step) or kinematic (moved by its transform or MovePosition; pushes dynamic bodies
// and takes part in contacts). Colliders on its object and on descendants without a body of
// their own move with it. The body's origin is its object's position, which also serves as
// its centre of mass.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
struct Access;
}  // namespace physics_detail

enum class ForceMode {
  Force = 0,          // mass * distance / time^2, over the step
  Acceleration = 5,   // distance / time^2, over the step, mass ignored
  Impulse = 1,        // mass * distance / time, at once
  VelocityChange = 2  // distance / time, at once, mass ignored
};

// Axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                           static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
  return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool k);
  float mass() const { return mass_; }
  void set_mass(float m);  // at least 1e-7
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool g);
  // Linear damping per second: velocity shrinks by 1 / (1 + drag * dt) each step.
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  RigidbodyConstraints constraints() const { return constraints_; }
  void set_constraints(RigidbodyConstraints c);

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& w);

  // Forces act on the next step; impulses and velocity changes at once. Kinematic bodies
  // ignore them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly to nothing at `radius` (radius 0:
  // full force at any distance). `upwardsModifier` lowers the apparent centre of the
  // explosion, which lifts the body.
  void AddExplosionForce(float explosionForce, const Vector3& position, float explosionRadius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Moves the body to this pose at the next physics step (a kinematic body sweeps there,
  // pushing what is in the way; a dynamic body is placed there).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  template <class V>
  void Fields(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("constraints", constraints_);
  }

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Access;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept while the body is not in a world, handed to it when it joins.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace platform
