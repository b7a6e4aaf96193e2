#pragma once
// What a behaviour receives with OnCollisionEnter/Stay/Exit. The record lives for the
// duration of the call; copy what you need.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  // Points out of the other collider, towards this one.
  Vector3 normal{0, 0, 0};
  // Distance between the surfaces at this point; negative while they interpenetrate.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;        // the other collider
  GameObject* gameObject = nullptr;    // the other collider's object
  Rigidbody* rigidbody = nullptr;      // the other side's rigid body, null for a static collider
  Transform* transform = nullptr;      // the other rigid body's transform, else the collider's
  std::vector<ContactPoint> contacts;  // empty on exit
  // Velocity of the other side relative to this one when the contact was found.
  Vector3 relativeVelocity{0, 0, 0};

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace platform
