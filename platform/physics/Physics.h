#pragma once
// Scene queries and global settings of the running engine's PhysicsWorld. Queries see the
// current transforms, also of objects moved since the last physics step. Without a
// PhysicsWorld in the engine, queries find nothing.
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
  UseGlobal = 0,  // follow Physics::queriesHitTriggers
  Ignore = 1,
  Collide = 2
};

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the hit rigid body's transform, else the collider's
  Rigidbody* rigidbody = nullptr;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  // The closest hit along the ray within maxDistance (infinite: unlimited). Colliders the
  // ray starts inside are not hit. A zero direction hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void set_gravity(const Vector3& g);
  // Whether queries hit triggers by default (true).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool hit);

  // Changes the collision matrix of the running world (the authored matrix comes from the
  // layers file).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace platform
