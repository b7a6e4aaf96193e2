#pragma once
// Bullet-side records of the physics world; private to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics_detail {

struct BodyRec;
struct ColliderRec;

// The user pointer of every Bullet object: a single collider (static, or a trigger riding a
// body), a rigid body's compound of solid colliders, or both for a riding trigger.
struct ProxyTag {
  ColliderRec* collider = nullptr;
  BodyRec* body = nullptr;
};

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}

// What a collider's transform chain gave at the last look, kept until the transform (or an
// ancestor) changes or the centre moves: working it out walks the hierarchy, the check only
// compares.
struct ColliderLook {
  bool valid = false;
  uint32_t version = 0;
  Vector3 center{0, 0, 0};
  Pose pose;               // solid: pose in the body; own object: world pose of the centre
  Vector3 scale{1, 1, 1};  // absolute world scale
};

// The walk up to an own object's world pose, kept so that when only the root of its
// hierarchy moved (the scrolling world) the pose is its root's position added to what the
// rest of the walk gave, the very sum the whole walk ends with.
struct ChainLook {
  static constexpr int kMaxLevels = 8;
  int levels = 0;          // below the root; 0 when nothing is kept
  Vector3 point{0, 0, 0};  // the local point walked up (the collider's centre)
  std::array<const Transform*, kMaxLevels> chain{};
  std::array<uint32_t, kMaxLevels> localVersions{};
  const Transform* root = nullptr;
  Quaternion rootRotation{1, 0, 0, 0};
  Vector3 rootScale{1, 1, 1};
  Vector3 turned{0, 0, 0};  // the point through every level, the root's position not yet added
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
};

struct ColliderRec {
  Collider* collider = nullptr;
  uint64_t id = 0;
  BodyRec* body = nullptr;  // the rigid body it moves with; null when static
  bool trigger = false;
  int layer = 0;     // 0-31
  int rawLayer = 0;  // the object's layer as last seen (may be out of range)
  ColliderGeometry geometry;
  std::unique_ptr<btCollisionShape> shape;
  // Own Bullet object: static colliders and triggers riding a body. Solid colliders of a
  // body are children of its compound instead.
  std::unique_ptr<btCollisionObject> object;
  ProxyTag tag;
  Pose pose;  // own object: last world pose given to Bullet; child: pose in the body
  int childIndex = -1;
  size_t slot = 0;         // index in WorldState::colliders
  bool badPose = false;    // a non-finite pose was reported
  bool shapeDirty = true;  // its shape's settings were set since the last sync looked
  // Own object: its broadphase box was worked out (by a query's sync) since its pose or
  // shape last changed.
  bool aabbFresh = false;
  ColliderLook look;
  ChainLook chain;
  // The contact hooks its behaviours take (Behaviour::ContactHook bits), as of the step
  // `heardStep`.
  uint64_t heardStep = 0;
  uint8_t heard = 0;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRec*> solids;    // compound children in child order
  std::vector<ColliderRec*> triggers;  // riding triggers with their own objects
  ProxyTag tag;
  bool kinematic = false;
  Pose synced;  // transform pose when last pushed or written back
  // The body transform's world pose at the last look, kept while its version holds.
  bool nowValid = false;
  uint32_t nowVersion = 0;
  Pose now;
  Vector3 nowScale{1, 1, 1};  // its world scale, kept with `now`
  Vector3 contactVelocity{0, 0, 0};
  bool moveTo = false, turnTo = false;
  Vector3 movePosition{0, 0, 0};
  Quaternion moveRotation{1, 0, 0, 0};
  float dampingFor = -1;  // fixed step the Bullet damping was computed for
  size_t slot = 0;
  bool badPose = false;
};

struct PairKey {
  uint64_t a = 0, b = 0;  // collider ids, a < b
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct ActivePair {
  Ref<Collider> a, b;
};

// One contact found this step, oriented for the pair (normal out of b towards a).
struct FoundContact {
  Vector3 point;
  Vector3 normal;
  float separation;
};

struct FoundPair {
  PairKey key;
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  std::vector<FoundContact> contacts;
};

// Counts the steps, so the near callback can tell which contacts anyone takes once per step.
class ContactDispatcher : public btCollisionDispatcher {
 public:
  explicit ContactDispatcher(btCollisionConfiguration* config);
  uint64_t step = 0;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The dynamics world with the step's broadphase update: a box a query's sync has just
// brought up to date, with nothing moved since, is not set again.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct WorldState {
  WorldState();
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  ContactDispatcher dispatcher;
  SweepBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::array<uint32_t, 32> collide{};
  bool matrixDirty = false;
  // What the queries last synced against: nothing moved (no transform anywhere changed,
  // no collider came, went or changed shape) and the same frame means nothing to push.
  // A layer is only looked at once per frame.
  bool querySynced = false;
  uint64_t querySyncedChanges = 0;
  int querySyncedFrame = -1;
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::map<PairKey, ActivePair> active;
  std::vector<FoundPair> found;  // scratch, reused each step
};

// The collider a contact or hit on `tag` means; `index` is the compound child when the tag
// stands for a body.
inline ColliderRec* Resolve(const ProxyTag* tag, int index) {
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (tag->body && index >= 0 && index < static_cast<int>(tag->body->solids.size()))
    return tag->body->solids[index];
  return nullptr;
}
inline const ProxyTag* TagOf(const btCollisionObject* o) {
  return static_cast<const ProxyTag*>(o->getUserPointer());
}

// Shared between the step, the contact pass and the queries.
void SyncAll(WorldState& s, bool forStep);
// The sync a query needs: SyncAll unless nothing changed since the last one.
void SyncForQuery(WorldState& s);
bool LayersCollide(const WorldState& s, int a, int b);
void GatherContacts(WorldState& s);
// Sends the diff of found pairs against the active pairs.
void DispatchContacts(WorldState& s);
void SendTriggerExit(Collider& a, Collider& b);
// The contact hooks the behaviours hearing about this collider take (worked out once per
// step).
uint8_t HooksHeard(ColliderRec& r, uint64_t step);

}  // namespace platform::physics_detail

namespace platform::physics_detail {

// Private state of the components, for the world's own code.
struct Access {
  static ColliderRec*& rec(Collider& c) { return c.rec_; }
  static PhysicsWorld*& world(Collider& c) { return c.world_; }
  static BodyRec*& rec(Rigidbody& r) { return r.rec_; }
  static PhysicsWorld*& world(Rigidbody& r) { return r.world_; }
  static Vector3& velocity(Rigidbody& r) { return r.velocity_; }
  static Vector3& angularVelocity(Rigidbody& r) { return r.angularVelocity_; }
};

}  // namespace platform::physics_detail
