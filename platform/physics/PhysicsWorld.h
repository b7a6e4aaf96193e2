#pragma once
// The physics system: a Bullet world mirroring the scene's colliders and rigid bodies.
// Added by the app or a test: engine.AddSystem<PhysicsWorld>().
//
// Each physics step: poses of moved static and kinematic colliders go into the world, the
// world steps once by the fixed step, dynamic bodies write their poses back, then trigger
// and collision enter/stay/exit go to every behaviour of both objects (and of the rigid
// body's object when the body sits on an ancestor). A pair reports only when one side has a
// rigid body (kinematic counts), two triggers never report to each other, and the layer
// matrix filters both kinds. Stay comes every step while the pair overlaps. A collider that
// is disabled or destroyed mid-contact sends trigger exits at once, and nothing for its
// collisions.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WorldState;
}

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world, or null.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;

  Vector3 gravity() const;
  void set_gravity(const Vector3& g);
  bool queriesHitTriggers() const;
  void set_queriesHitTriggers(bool hit);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);

  // Pushes moved transforms into the world; queries do this themselves.
  void SyncTransforms();

  size_t colliderCount() const;
  size_t bodyCount() const;
  // Pairs currently overlapping or touching (as last reported).
  size_t contactPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Register(Collider& c);
  // notify: send the trigger exits of its pairs (not from a destructor).
  void Unregister(Collider& c, bool notify = true);
  void ColliderChanged(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);
  // Something a query sees changed without a transform moving.
  void QueriesStale();
  std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                               int layerMask, QueryTriggerInteraction triggers, bool closestOnly);

  std::unique_ptr<physics_detail::WorldState> s_;
};

}  // namespace platform
