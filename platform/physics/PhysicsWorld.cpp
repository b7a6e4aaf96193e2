/*
 * Mirrors active colliders and rigid bodies into a Bullet world, steps it and writes the results
 * back to the transforms. On registration a solid collider becomes a child of its nearest body's
 * compound shape; a trigger or static collider gets a collision object of its own. SyncAll later
 * pushes moved transforms, changed shapes and changed layers into Bullet, before a step and, when
 * something may have changed, before a query. FixedStep syncs, simulates, copies poses back and
 * only then gathers and dispatches contacts. Component and record point at each other, so the two
 * links are set and cleared together.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Below these speeds (m/s, rad/s) for a while a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Done before the minimums are applied, because std::max with NaN as its first argument returns
// NaN. Negative values pass here and are raised by those minimums.
float Sane(float v) {
  return std::isfinite(v) ? v : kMinExtent;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& raw) {
  ColliderGeometry g = raw;
  g.halfExtents = Vector3(Sane(g.halfExtents.x), Sane(g.halfExtents.y), Sane(g.halfExtents.z));
  g.radius = Sane(g.radius);
  g.height = Sane(g.height);
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      // A box with half extents 1, 1 and 0.01 gets a margin of min(0.04, 0.005) = 0.005, half its
      // thinnest side.
      Vector3 h = glm::max(g.halfExtents, Vector3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet rounds box edges by the margin; keep it well inside thin boxes.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ColliderGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
    case ColliderGeometry::Kind::Capsule: {
      float r = std::max(g.radius, kMinExtent);
      // The component's height counts the round caps, Bullet's only the cylinder between them.
      // Height 2 with radius 0.5 gives 1; height 0.8 with radius 0.5 gives 0, which leaves just a
      // ball.
      float cylinder = std::max(0.f, g.height - 2.f * r);
      if (g.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (g.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  // A kind outside the enum still gets a tiny shape, so callers can use the result without a null
  // check.
  return std::make_unique<btSphereShape>(kMinExtent);
}

// World place of a local point, world rotation and scale of a transform in one walk up the
// hierarchy (the transform's own getters walk it once each). Scale composes per axis, as
// lossyScale does.
struct WorldFrame {
  Vector3 point;
  Quaternion rotation;
  Vector3 scale;
};
// Each level scales, turns and then shifts the point. The point 0 of a child at (1, 0, 0), under a
// parent at (5, 0, 0) with scale 2, becomes (1, 0, 0) and then (7, 0, 0). A null transform gives
// the point back with no rotation and scale 1.
WorldFrame FrameOf(const Transform* t, Vector3 point = Vector3(0)) {
  Quaternion q(1, 0, 0, 0);
  Vector3 s(1);
  for (; t; t = t->parent()) {
    point = t->localRotation() * (t->localScale() * point) + t->localPosition();
    q = t->localRotation() * q;
    s = t->localScale() * s;
  }
  return {point, q, s};
}

// FrameOf for an own object, from `look` when only the hierarchy's root moved since it was
// kept (the same operations on the same values), else walked out and kept again.
WorldFrame ChainFrameOf(const Transform* t, Vector3 point, ChainLook& look) {
  if (look.levels > 0 && look.chain[0] == t && std::memcmp(&look.point, &point, sizeof(Vector3)) == 0) {
    bool same = true;
    // Goes from the bottom up and stops at the first change. A kept pointer to a level is followed
    // only once the level below is known to have the same parent, so a chain that was cut is not
    // walked past the cut.
    for (int i = 0; i < look.levels && same; ++i)
      same = look.chain[i]->localVersion() == look.localVersions[i];
    const Transform* root = look.root;
    // Every level below kept its pose and its parent, so the root is still the same object.
    // Compared bit for bit: equal values of another sign of zero could turn out otherwise.
    if (same && !root->parent() &&
        std::memcmp(&root->localRotation(), &look.rootRotation, sizeof(Quaternion)) == 0 &&
        std::memcmp(&root->localScale(), &look.rootScale, sizeof(Vector3)) == 0)
      return {look.turned + root->localPosition(), look.rotation, look.scale};
  }
  // Nothing counts as kept until the walk below reaches a root at a depth that fits; a deeper
  // hierarchy then simply misses the shortcut each time.
  look.levels = 0;
  look.point = point;
  Quaternion q(1, 0, 0, 0);
  Vector3 s(1);
  int levels = 0;
  for (; t; t = t->parent()) {
    if (!t->parent()) {
      // The root's position is left out of `turned`, so that when only that position changes, a
      // single addition gives the new point.
      Vector3 turned = t->localRotation() * (t->localScale() * point);
      point = turned + t->localPosition();
      q = t->localRotation() * q;
      s = t->localScale() * s;
      // A collider on the root itself has no level below to compare, and a chain of more than 8
      // levels was not recorded in full; neither is kept.
      if (levels > 0 && levels <= ChainLook::kMaxLevels) {
        look.levels = levels;
        look.root = t;
        look.rootRotation = t->localRotation();
        look.rootScale = t->localScale();
        look.turned = turned;
        look.rotation = q;
        look.scale = s;
      }
      break;
    }
    if (levels < ChainLook::kMaxLevels) {
      look.chain[levels] = t;
      look.localVersions[levels] = t->localVersion();
    }
    ++levels;
    point = t->localRotation() * (t->localScale() * point) + t->localPosition();
    q = t->localRotation() * q;
    s = t->localScale() * s;
  }
  return {point, q, s};
}

bool Finite(const Pose& p) {
  return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
         std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
         std::isfinite(p.rotation.z);
}

// A pose Bullet can take; a broken transform (NaN, infinity) keeps the last good one.
bool Usable(const Pose& p, const Component& c, bool& reported) {
  if (Finite(p)) {
    reported = false;
    return true;
  }
  if (!reported)
    LogLine(LogLevel::Error, "physics: object \"", c.name(),
            "\" has a non-finite position or rotation; not moved");
  reported = true;
  return false;
}

Pose TransformPose(const Transform* t) {
  WorldFrame f = FrameOf(t);
  return {f.point, f.rotation};
}

// The body transform's pose, walked out again only when it or an ancestor changed.
const Pose& BodyPose(BodyRec& b) {
  const Transform* t = b.rb->transform();
  uint32_t v = t->worldVersion();
  // The reference returned points into the record and changes with the next look; take a copy to
  // keep a pose over one.
  if (!b.nowValid || v != b.nowVersion) {
    WorldFrame f = FrameOf(t);
    b.now = {f.point, f.rotation};
    b.nowScale = f.scale;
    b.nowVersion = v;
    b.nowValid = true;
  }
  return b.now;
}

// After the body's transform was written: its pose, remembered for the next look.
Pose RememberBodyPose(BodyRec& b) {
  // The pose is read back through the hierarchy instead of taken from what was written, since
  // conversion to local values and back can round. `synced` must equal the next look exactly, or
  // SyncAll would take the simulation's own move for a move from outside.
  b.nowValid = false;
  return BodyPose(b);
}

ColliderGeometry GeometryOf(const Collider& c) {
  // Sizes use the absolute scale, so a mirrored object (negative scale) still gets positive
  // extents.
  return c.geometry(glm::abs(FrameOf(c.transform()).scale));
}

// The body transform's world scale (walked out with its pose).
const Vector3& BodyScale(BodyRec& b) {
  BodyPose(b);
  return b.nowScale;
}

// Pose of a collider's centre in its body's frame. The body carries no scale in Bullet, so
// the body object's scale is applied here.
Pose ChildPose(const Collider& c, BodyRec& b) {
  const Transform* bodyT = b.rb->transform();
  Vector3 p = c.localCenter();
  Quaternion q(1, 0, 0, 0);
  // Stops below the body's transform, whose position and rotation Bullet adds itself. Only the
  // body's scale is still missing: a centre at (1, 0, 0) under a body of scale 2 ends up at (2, 0,
  // 0).
  for (const Transform* t = c.transform(); t && t != bodyT; t = t->parent()) {
    p = t->localRotation() * (t->localScale() * p) + t->localPosition();
    q = t->localRotation() * q;
  }
  return {BodyScale(b) * p, q};
}

// `again` tells whether it had to be worked out again (else it is what the last sync saw).
const ColliderLook& Look(ColliderRec& r, bool* again = nullptr) {
  const Collider& c = *r.collider;
  const Transform* t = c.transform();
  uint32_t v = t->worldVersion();
  Vector3 center = c.localCenter();
  ColliderLook& k = r.look;
  if (again) *again = false;
  // The centre is compared too, because it belongs to the collider and can change without the
  // transform's version moving.
  if (k.valid && k.version == v && k.center == center) return k;
  if (again) *again = true;
  k.valid = true;
  k.version = v;
  k.center = center;
  // A solid child of a body has no object of its own and gets a pose in the body's frame. A
  // trigger riding a body has one, so it takes the world pose branch although `body` is set.
  if (r.body && !r.object) {
    k.pose = ChildPose(c, *r.body);
    k.scale = glm::abs(t == r.body->rb->transform() ? BodyScale(*r.body) : FrameOf(t).scale);
  } else {
    WorldFrame f = ChainFrameOf(t, center, r.chain);
    k.pose = {f.point, f.rotation};
    k.scale = glm::abs(f.scale);
  }
  return k;
}

// Keeps a layer usable as a shift count and as an index into the collision matrix. Callers store
// the raw value beside the result, so a bad layer is logged when it is first seen and not at each
// sync.
int ClampLayer(int layer, const Collider& c) {
  if (layer >= 0 && layer < kLayerCount) return layer;
  LogLine(LogLevel::Error, "physics: object \"", c.name(), "\" has layer ", layer,
          " (0-31 allowed); treated as 0");
  return 0;
}

void FilterOf(const WorldState& s, const ColliderRec& r, int& group, int& mask) {
  group = static_cast<int>(1u << r.layer);
  mask = static_cast<int>(s.collide[r.layer]);
}

// The broadphase sees a compound as one object, so it gets the layer bits of its solids together:
// solids on layers 1 and 3 give group 2 | 8 = 10. The contact pass checks the exact pair of layers
// again. A body without solids gets 0 and 0, which pairs with nothing.
void FilterOf(const WorldState& s, const BodyRec& b, int& group, int& mask) {
  uint32_t g = 0, m = 0;
  for (const ColliderRec* r : b.solids) {
    g |= 1u << r->layer;
    m |= s.collide[r->layer];
  }
  group = static_cast<int>(g);
  mask = static_cast<int>(m);
}

void AddOwnObject(WorldState& s, ColliderRec& r) {
  int group, mask;
  FilterOf(s, r, group, mask);
  s.world.addCollisionObject(r.object.get(), group, mask);
  // Entering the world starts from an unproven box, so the next step sets it again even if a query
  // had done so before.
  r.aabbFresh = false;
}

void ApplyFactors(BodyRec& b) {
  RigidbodyConstraints c = b.rb->constraints();
  auto f = [&](RigidbodyConstraints bit) { return HasAny(c, bit) ? 0.f : 1.f; };
  btVector3 lin(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                f(RigidbodyConstraints::FreezePositionZ));
  btVector3 ang(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                f(RigidbodyConstraints::FreezeRotationZ));
  b.body->setLinearFactor(lin);
  b.body->setAngularFactor(ang);
  // A frozen axis keeps no speed along it.
  b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
  b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
}

// Mass, kind, gravity and constraints from the component; the body may be in the world.
void ApplyBodyProps(WorldState& s, BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic();
  if (b.kinematic) {
    // Comes before the flags, because Bullet marks a body of mass zero as static and the next
    // statement takes that mark off again.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    // Must be forced both here and on the way back to dynamic: Bullet's ordinary setter ignores a
    // change once deactivation is disabled.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet reads mass zero as immovable, so a dynamic body keeps at least a tiny mass; a NaN or
    // infinite one counts as 1.
    float mass = std::isfinite(rb.mass()) ? std::max(rb.mass(), 1e-7f) : 1.f;
    // Stays in use for a body without solids, whose empty shape has no inertia to give.
    btVector3 inertia(mass, mass, mass);
    if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, inertia);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  body.updateInertiaTensor();
  // Keeps Bullet from putting the world's gravity on the body when it is added, which would undo a
  // component's choice to go without. Gravity is set after the mass, as Bullet turns it into a
  // force with that mass.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity() && !b.kinematic ? ToBt(s.gravity) : btVector3(0, 0, 0));
  ApplyFactors(b);
  // Drag may be among what changed, so the next step works the damping out again.
  b.dampingFor = -1;
}

// Rebuilds the compound from the body's solid colliders and (re)enters the body.
void RebuildBody(WorldState& s, BodyRec& b) {
  // A body that is not in the world yet has no broadphase handle, which lets first entry and
  // re-entry share this code.
  if (b.body->getBroadphaseHandle()) s.world.removeRigidBody(b.body.get());
  // Built beside the old compound, which is freed only after the body points to the new shape, so
  // the body does not refer to a deleted one.
  std::unique_ptr<btCompoundShape> compound;
  if (!b.solids.empty()) {
    compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      // The index in `solids` is the compound's child index. Resolve turns Bullet's child numbers
      // back into colliders by it, so the list must not change without a rebuild.
      b.solids[i]->childIndex = static_cast<int>(i);
      compound->addChildShape(ToBt(b.solids[i]->pose), b.solids[i]->shape.get());
    }
    b.body->setCollisionShape(compound.get());
  } else {
    b.body->setCollisionShape(b.empty.get());
  }
  b.compound = std::move(compound);
  // Needs the new shape in place, because the inertia is worked out from it.
  ApplyBodyProps(s, b);
  int group, mask;
  FilterOf(s, b, group, mask);
  s.world.addRigidBody(b.body.get(), group, mask);
}

BodyRec* NearestBody(Collider& c, PhysicsWorld* world) {
  // The search starts at the collider's own object. A body not registered with this world is
  // passed over and the search goes on upwards.
  for (GameObject* g = c.gameObject(); g; g = g->parentObject()) {
    Rigidbody* rb = g->GetComponent<Rigidbody>();
    if (rb && Access::rec(*rb) && Access::world(*rb) == world) return Access::rec(*rb);
  }
  return nullptr;
}

// Takes the collider out of Bullet (its own object, or its body's compound).
void Detach(WorldState& s, ColliderRec& r, bool rebuild = true) {
  if (r.object) {
    if (r.object->getBroadphaseHandle()) s.world.removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (BodyRec* b = r.body) {
    auto drop = [&](std::vector<ColliderRec*>& v) {
      auto it = std::find(v.begin(), v.end(), &r);
      if (it == v.end()) return false;
      v.erase(it);
      return true;
    };
    // The compound is rebuilt while the collider's shape still exists. Callers replace the shape
    // or free the record only after this returns.
    if (drop(b->solids) && rebuild) RebuildBody(s, *b);
    drop(b->triggers);
  }
  r.body = nullptr;
  r.childIndex = -1;
}

// Puts the collider into Bullet: a child of `body`'s compound when solid, else its own object.
void Attach(WorldState& s, ColliderRec& r, BodyRec* body, bool rebuild = true) {
  Collider& c = *r.collider;
  r.trigger = c.isTrigger();
  r.rawLayer = c.gameObject()->layer;
  r.layer = ClampLayer(r.rawLayer, c);
  r.geometry = GeometryOf(c);
  r.shape = MakeShape(r.geometry);
  r.body = body;
  r.tag = ProxyTag{&r, body};
  // The look was kept for the old place of the collider, perhaps in another frame of reference,
  // and must not be reused.
  r.look.valid = false;
  if (body && !r.trigger) {
    r.pose = ChildPose(c, *body);
    // There is no last good pose to keep at this point, so a broken one starts at the origin.
    if (!Usable(r.pose, c, r.badPose)) r.pose = Pose{};
    body->solids.push_back(&r);
    if (rebuild) RebuildBody(s, *body);
    return;
  }
  WorldFrame f = FrameOf(c.transform(), c.localCenter());
  r.pose = {f.point, f.rotation};
  if (!Usable(r.pose, c, r.badPose)) r.pose = Pose{};
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  // Triggers are marked static as well: SyncAll places them from their transforms and Bullet does
  // not move them. The extra flag lets their contacts be found without pushing anything.
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  r.object->setWorldTransform(ToBt(r.pose));
  // Bullet holds the tag's address from here on. That works because the record sits behind a
  // unique_ptr and stays put when the vector of records grows.
  r.object->setUserPointer(&r.tag);
  if (body) body->triggers.push_back(&r);
  AddOwnObject(s, r);
}

// The record and its id survive, so pairs in the active list stay matched and no second enter is
// sent only because a setting changed.
void Rehome(WorldState& s, ColliderRec& r, PhysicsWorld* world) {
  Detach(s, r);
  Attach(s, r, NearestBody(*r.collider, world));
}

// Bullet takes group and mask when an object is added, so a changed matrix reaches the objects
// only by taking them out and adding them again.
void ReenterAll(WorldState& s) {
  for (auto& r : s.colliders) {
    if (!r->object) continue;
    s.world.removeCollisionObject(r->object.get());
    AddOwnObject(s, *r);
  }
  for (auto& b : s.bodies) RebuildBody(s, *b);
}

}  // namespace

bool LayersCollide(const WorldState& s, int a, int b) {
  return (s.collide[a] >> b) & 1u;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must want the pair; one mask that leaves out the other's group is enough to refuse
  // it.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ProxyTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ProxyTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  if (!a->body && !b->body) return false;  // static against static never reports
  if (a->body == b->body) return false;    // parts of one body
  bool ta = a->collider && a->collider->trigger, tb = b->collider && b->collider->trigger;
  return !(ta && tb);
}

namespace {

// One side of a pair: whether it is a trigger or a dynamic body (moved by its contacts), and
// the contact hooks its behaviours take.
struct PairSide {
  bool trigger = false;
  bool dynamic = false;
  uint8_t hooks = Behaviour::kEveryContactHook;
};

PairSide SideOf(const ProxyTag* tag, uint64_t step) {
  PairSide side;
  if (!tag) {
    side.dynamic = true;  // not ours: leave it to Bullet
    return side;
  }
  if (ColliderRec* r = tag->collider) {
    // `dynamic` stays false even for a trigger riding a dynamic body, as a trigger's contacts push
    // nothing.
    side.trigger = r->trigger;
    side.hooks = HooksHeard(*r, step);
    return side;
  }
  BodyRec* b = tag->body;
  side.dynamic = !b || !b->kinematic;
  // Starts from none, since the default is all hooks; the compound then hears what any of its
  // solids hears.
  side.hooks = 0;
  if (b)
    for (ColliderRec* r : b->solids) side.hooks |= HooksHeard(*r, step);
  return side;
}

// Whether a pair's contacts are worth working out: a dynamic body is moved by them, and
// otherwise only a behaviour taking the pair's kind of hook (trigger or collision) on
// either side hears about them.
bool ContactsWanted(const ProxyTag* t0, const ProxyTag* t1, uint64_t step) {
  PairSide a = SideOf(t0, step), b = SideOf(t1, step);
  if (a.dynamic || b.dynamic) return true;
  // A trigger zone touching a kinematic platform whose behaviours take only collision hooks is not
  // worth contact points, since their hooks are of the other kind.
  const uint8_t kind = a.trigger || b.trigger ? Behaviour::kTriggerHooks : Behaviour::kCollisionHooks;
  return ((a.hooks | b.hooks) & kind) != 0;
}

// A pair of kinematic or static colliders that nobody hears about: no contact points are
// worked out (they would move nothing and reach no one), and what the pair kept is dropped
// so it starts afresh should someone listen later.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  // The cast holds because this callback is installed only by the constructor of
  // ContactDispatcher.
  const uint64_t step = static_cast<ContactDispatcher&>(d).step;
  const ProxyTag* t0 = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const ProxyTag* t1 = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (ContactsWanted(t0, t1, step)) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  // The algorithm owns the pair's contact points, so dropping it keeps old ones out of
  // GatherContacts. It lives in the dispatcher's memory, hence the explicit destructor call before
  // the free; the null pointer makes Bullet create a new one when needed.
  if (pair.m_algorithm) {
    pair.m_algorithm->~btCollisionAlgorithm();
    d.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
}

}  // namespace

// As Bullet's own, which sets every box each step (a box it sets again unchanged, in the
// stage the broadphase is in, stays as it was), less the boxes known to be unchanged.
void StepWorld::updateAabbs() {
  const int stage = static_cast<SweepBroadphase*>(getBroadphase())->stage();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    const ProxyTag* tag = TagOf(o);
    // A body's tag has no collider, so bodies always go on to the test below; only colliders with
    // their own object can be skipped.
    if (tag && tag->collider && tag->collider->aabbFresh && o->getBroadphaseHandle() &&
        SweepBroadphase::StageOf(o->getBroadphaseHandle()) == stage)
      continue;
    if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
  }
}

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(NearCallback);
}

// The world takes the addresses of the other Bullet members, which is why it is declared after
// them: members are built in that order and destroyed in reverse. The layer matrix is a copy, so
// later changes to it stay within this world.
WorldState::WorldState() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  collide = PhysicsLayers::Get().collide;
}

// With `forStep`, requested moves are applied and the boxes are left to updateAabbs during the
// step. Without it, requests wait and the boxes of what moved are set at once, because a query
// reads them right after.
void SyncAll(WorldState& s, bool forStep) {
  if (s.matrixDirty) {
    s.matrixDirty = false;
    ReenterAll(s);
  }
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // old shapes outlive the rebuilds
  for (auto& bp : s.bodies) {
    BodyRec& b = *bp;
    Pose now = BodyPose(b);
    Pose target = now;
    bool moving = forStep && (b.moveTo || b.turnTo);
    if (moving) {
      if (b.moveTo) target.position = b.movePosition;
      if (b.turnTo) target.rotation = b.moveRotation;
    }
    // `synced` holds the pose of the last push or write-back, so a body moved only by the
    // simulation compares equal and is not pushed. A difference means that something else wrote
    // the transform of the body or of an ancestor.
    if ((moving || !(now == b.synced)) && Usable(target, *b.rb, b.badPose)) {
      b.body->setWorldTransform(ToBt(target));
      // A kinematic body keeps its old interpolation pose on purpose: Bullet gets its velocity
      // from the distance between that and the new pose, and the contact hooks report this
      // velocity.
      if (!b.kinematic) {
        // Moved from outside (by a script, or with the scrolling world): place it there.
        b.body->setInterpolationWorldTransform(ToBt(target));
        b.body->activate(true);
      }
      // Records where the transform is, not the target: the transform itself reaches the target
      // only after the step.
      b.synced = now;
      if (!forStep) s.world.updateSingleAabb(b.body.get());
    }
    bool rebuild = false, refilter = false, childMoved = false;
    for (ColliderRec* r : b.solids) {
      bool again = false;
      const ColliderLook& look = Look(*r, &again);
      int raw = r->collider->gameObject()->layer;
      // Same look, same shape, same layer: nothing below can differ from the last sync.
      if (!again && !r->shapeDirty && raw == r->rawLayer) continue;
      r->shapeDirty = false;
      ColliderGeometry g = r->collider->geometry(look.scale);
      Pose cp = look.pose;
      if (raw != r->rawLayer) {
        r->rawLayer = raw;
        r->layer = ClampLayer(raw, *r->collider);
        refilter = true;
      }
      if (!(g == r->geometry)) {
        r->geometry = g;
        retired.push_back(std::move(r->shape));
        r->shape = MakeShape(g);
        r->pose = cp;
        rebuild = true;
      } else if (!(cp == r->pose) && Usable(cp, *r->collider, r->badPose)) {
        r->pose = cp;
        // Skipped once a rebuild is due, since the new compound takes its children's poses from
        // the records anyway.
        if (!rebuild) b.compound->updateChildTransform(r->childIndex, ToBt(cp), true);
        childMoved = true;
      }
    }
    // A new layer also needs the rebuild, because group and mask are handed over only when the
    // body is added.
    if (rebuild || refilter) {
      RebuildBody(s, b);
    } else if (childMoved && !forStep) {
      s.world.updateSingleAabb(b.body.get());
    }
  }
  for (auto& rp : s.colliders) {
    ColliderRec& r = *rp;
    // Solids of a body were dealt with above, through their compound.
    if (!r.object) continue;
    const Collider& c = *r.collider;
    bool again = false;
    const ColliderLook& look = Look(r, &again);
    int raw = c.gameObject()->layer;
    if (!again && !r.shapeDirty && raw == r.rawLayer) continue;
    r.shapeDirty = false;
    ColliderGeometry g = c.geometry(look.scale);
    bool reenter = false;
    if (!(g == r.geometry)) {
      r.geometry = g;
      retired.push_back(std::move(r.shape));
      r.shape = MakeShape(g);
      reenter = true;
    }
    if (raw != r.rawLayer) {
      r.rawLayer = raw;
      r.layer = ClampLayer(raw, c);
      reenter = true;
    }
    const Pose& p = look.pose;
    bool moved = !(p == r.pose) && Usable(p, c, r.badPose);
    if (moved) {
      r.pose = p;
      r.object->setWorldTransform(ToBt(p));
      r.aabbFresh = false;
    }
    // The shape is swapped while the object is out of the world, so pair data that Bullet made for
    // the old shape goes with the removal.
    if (reenter) {
      s.world.removeCollisionObject(r.object.get());
      r.object->setCollisionShape(r.shape.get());
      AddOwnObject(s, r);
    } else if (moved && !forStep) {
      // A query needs the box now. Marking it fresh lets the next step skip it, unless the object
      // moves or enters again before then.
      s.world.updateSingleAabb(r.object.get());
      r.aabbFresh = true;
    }
  }
}

void SyncForQuery(WorldState& s) {
  const uint64_t changes = Transform::changeCount();
  const int frame = Time::frameCount();
  // Three ray casts in one frame with nothing moved cost one SyncAll. The frame is compared as
  // well because a changed layer does not show in the transform count, so it is noticed in the
  // next frame at the latest.
  if (s.querySynced && s.querySyncedChanges == changes && s.querySyncedFrame == frame) return;
  SyncAll(s, false);
  s.querySynced = true;
  s.querySyncedChanges = Transform::changeCount();
  s.querySyncedFrame = frame;
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<WorldState>()) {
  // Objects that became active before the world existed join it now.
  if (Engine* e = Engine::Current()) {
    // Collected first and registered afterwards, bodies before colliders, so that each collider
    // finds its body at once and need not be moved over later.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    e->ForEachObject(
        [&](GameObject& go) {
          for (auto& comp : go.components()) {
            if (!comp->isActiveAndEnabled() || comp->destroyRequested()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) bodies.push_back(rb);
            if (auto* c = dynamic_cast<Collider*>(comp.get())) colliders.push_back(c);
          }
        },
        false);
    for (Rigidbody* rb : bodies) Register(*rb);
    for (Collider* c : colliders) Register(*c);
  }
}

// Clears the links in the components, so that a later Unregister finds no record. Velocities are
// handed back to the rigid bodies, from where Register picks them up again. No exit hooks are sent
// for pairs still touching.
PhysicsWorld::~PhysicsWorld() {
  for (auto& r : s_->colliders) {
    if (r->object && r->object->getBroadphaseHandle()) s_->world.removeCollisionObject(r->object.get());
    Access::rec(*r->collider) = nullptr;
    Access::world(*r->collider) = nullptr;
  }
  for (auto& b : s_->bodies) {
    if (b->body->getBroadphaseHandle()) s_->world.removeRigidBody(b->body.get());
    Access::velocity(*b->rb) = FromBt(b->body->getLinearVelocity());
    Access::angularVelocity(*b->rb) = FromBt(b->body->getAngularVelocity());
    Access::rec(*b->rb) = nullptr;
    Access::world(*b->rb) = nullptr;
  }
  s_->colliders.clear();
  s_->bodies.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  s_->querySynced = false;
  // A second call for the same collider changes nothing but the stale mark.
  if (Access::rec(c)) return;
  auto r = std::make_unique<ColliderRec>();
  r->collider = &c;
  r->id = c.instanceId();
  r->slot = s_->colliders.size();
  ColliderRec& rec = *r;
  s_->colliders.push_back(std::move(r));
  Access::rec(c) = &rec;
  Access::world(c) = this;
  Attach(*s_, rec, NearestBody(c, this));
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
  s_->querySynced = false;
  ColliderRec* r = Access::rec(c);
  if (!r) return;
  Detach(*s_, *r);
  // Read before the removal below, which frees the record.
  uint64_t id = r->id;
  size_t slot = r->slot;
  // The last record moves into the gap so that removal need not shift the rest: with 5 records,
  // removing slot 1 puts the one from slot 4 there, and its `slot` must follow.
  if (slot + 1 != s_->colliders.size()) {
    s_->colliders[slot] = std::move(s_->colliders.back());
    s_->colliders[slot]->slot = slot;
  }
  s_->colliders.pop_back();
  Access::rec(c) = nullptr;
  Access::world(c) = nullptr;

  // Its contacts end here: triggers say so, collisions just stop.
  std::vector<ActivePair> exits;
  // Pairs are erased before a hook runs, and even when `notify` is false. DispatchContacts looks a
  // pair up again before it sends an exit, so one ended here is not reported twice.
  for (auto it = s_->active.begin(); it != s_->active.end();) {
    if (it->first.a == id || it->first.b == id) {
      if (it->first.trigger) exits.push_back(it->second);
      it = s_->active.erase(it);
    } else {
      ++it;
    }
  }
  if (!notify) return;
  for (ActivePair& p : exits) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    // A hook sent for an earlier pair may have destroyed either collider, so both references are
    // checked at each turn.
    if (a && b) SendTriggerExit(*a, *b);
  }
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  s_->querySynced = false;
  // Attached anew from scratch, because a changed trigger flag decides between a compound child
  // and an object of its own, and a changed parent may mean another body.
  if (ColliderRec* r = Access::rec(c)) Rehome(*s_, *r, this);
}

void PhysicsWorld::Register(Rigidbody& rb) {
  s_->querySynced = false;
  if (Access::rec(rb)) return;
  auto bp = std::make_unique<BodyRec>();
  BodyRec& b = *bp;
  b.rb = &rb;
  b.tag = ProxyTag{nullptr, &b};
  b.empty = std::make_unique<btEmptyShape>();
  b.synced = TransformPose(rb.transform());
  // The mass of 1 and the empty shape only serve until RebuildBody below. There is no motion
  // state: SyncAll and FixedStep write and read poses on the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.empty.get());
  info.m_startWorldTransform = ToBt(Usable(b.synced, rb, b.badPose) ? b.synced : Pose{});
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b.slot = s_->bodies.size();
  s_->bodies.push_back(std::move(bp));
  // Set before the search below, since NearestBody only sees bodies that have their record.
  Access::rec(rb) = &b;
  Access::world(rb) = this;

  // Colliders below that now move with this body rather than with a body further up or none.
  std::vector<ColliderRec*> adopt;
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(false)) {
    ColliderRec* r = Access::rec(*c);
    // A collider under another registered body nearer to it finds that one instead and stays where
    // it is.
    if (r && NearestBody(*c, this) == &b) adopt.push_back(r);
  }
  for (ColliderRec* r : adopt) {
    Detach(*s_, *r);
    // No rebuild for each collider; the single one after the loop takes in all of them and also
    // enters the body into the world.
    Attach(*s_, *r, &b, false);
  }
  RebuildBody(*s_, b);
  if (!b.kinematic) {
    // Comes after the rebuild, which sets the factors: a speed kept from an earlier registration
    // is zeroed along frozen axes.
    b.body->setLinearVelocity(ToBt(Access::velocity(rb)) * b.body->getLinearFactor());
    b.body->setAngularVelocity(ToBt(Access::angularVelocity(rb)) * b.body->getAngularFactor());
  }
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  s_->querySynced = false;
  BodyRec* bp = Access::rec(rb);
  if (!bp) return;
  BodyRec& b = *bp;
  Access::velocity(rb) = FromBt(b.body->getLinearVelocity());
  Access::angularVelocity(rb) = FromBt(b.body->getAngularVelocity());
  // Cleared before the colliders are attached again, so that NearestBody passes over this body.
  Access::rec(rb) = nullptr;
  Access::world(rb) = nullptr;
  if (b.body->getBroadphaseHandle()) s_->world.removeRigidBody(b.body.get());
  // Its colliders fall to the next body up, or become static.
  std::vector<ColliderRec*> members = b.solids;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  // The body lets go of the compound before it is freed, and the compound goes before Attach
  // replaces the child shapes it points to.
  b.body->setCollisionShape(b.empty.get());
  b.compound.reset();
  for (ColliderRec* r : members) {
    if (r->object) {
      s_->world.removeCollisionObject(r->object.get());
      r->object.reset();
    }
    r->body = nullptr;
    Attach(*s_, *r, NearestBody(*r->collider, this));
  }
  size_t slot = b.slot;
  if (slot + 1 != s_->bodies.size()) {
    s_->bodies[slot] = std::move(s_->bodies.back());
    s_->bodies[slot]->slot = slot;
  }
  s_->bodies.pop_back();
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  s_->querySynced = false;
  BodyRec* b = Access::rec(rb);
  if (!b) return;
  // Compared first, because ApplyBodyProps copies the new value into the record. A switch of kind
  // takes the body out of the world and enters it again; other changes are applied in place.
  if (rb.isKinematic() != b->kinematic) {
    bool toDynamic = !rb.isKinematic();
    RebuildBody(*s_, *b);
    // Bullet may have given the body a velocity from its kinematic motion. It is dropped, so the
    // body starts at rest, and awake so that gravity can take hold.
    if (toDynamic) {
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
      b->body->activate(true);
    }
  } else {
    ApplyBodyProps(*s_, *b);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  s_->querySynced = false;
  // Zero, negative and NaN steps do nothing; move requests then stay waiting for the next real
  // step.
  if (!(dt > 0)) return;
  WorldState& s = *s_;
  SyncAll(s, true);
  for (auto& bp : s.bodies) {
    BodyRec& b = *bp;
    if (b.kinematic) continue;
    Rigidbody& rb = *b.rb;
    // Set again each step, so a change made through set_gravity or useGravity reaches bodies that
    // ignore the world's own gravity.
    b.body->setGravity(rb.useGravity() ? ToBt(s.gravity) : btVector3(0, 0, 0));
    if (b.dampingFor != dt) {
      // Bullet damps by (1 - d)^dt; match a shrink of 1 / (1 + drag * dt) per step.
      auto damping = [dt](float drag) {
        if (!(drag > 0) || !std::isfinite(drag)) return 0.f;
        // With drag 1 and dt 0.02, d = 1 - 1.02^-50, about 0.63, and Bullet's (1 - d)^0.02 gives
        // back 1 / 1.02. Drag that is zero, negative or not finite means no damping.
        return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
      };
      b.body->setDamping(damping(rb.drag()), damping(rb.angularDrag()));
      b.dampingFor = dt;
    }
    // Taken before the solver changes it, so that collision hooks learn how fast the bodies met
    // and not how they parted.
    b.contactVelocity = FromBt(b.body->getLinearVelocity());
  }

  // Raised before the simulation, because the near callback asks for this step's hooks while it
  // runs. The first step is 1, so a new record's `heardStep` of 0 does not pass for current.
  ++s.dispatcher.step;
  // With zero substeps Bullet takes one step of exactly dt and keeps no leftover time for a later
  // call.
  s.world.stepSimulation(dt, 0, dt);

  for (auto& bp : s.bodies) {
    BodyRec& b = *bp;
    Transform* t = b.rb->transform();
    bool moved = b.moveTo || b.turnTo;
    if (b.kinematic) {
      // Bullet works out a kinematic body's velocity during the step, so it can only be read now.
      b.contactVelocity = FromBt(b.body->getLinearVelocity());
      if (moved) {
        if (b.moveTo) t->set_position(b.movePosition);
        if (b.turnTo) t->set_rotation(b.moveRotation);
        b.synced = RememberBodyPose(b);
      }
    } else if (moved || b.body->isActive()) {
      const btTransform& w = b.body->getWorldTransform();
      t->set_position(FromBt(w.getOrigin()));
      t->set_rotation(FromBt(w.getRotation()));
      b.synced = RememberBodyPose(b);
    }
    // A request counts for one step only, even if its target was refused as not finite.
    b.moveTo = b.turnTo = false;
  }

  // Runs after the poses are written back, so hooks see the transforms as this step left them.
  GatherContacts(s);
  DispatchContacts(s);
}

void PhysicsWorld::QueriesStale() {
  s_->querySynced = false;
}

void PhysicsWorld::SyncTransforms() {
  SyncAll(*s_, false);
}

Vector3 PhysicsWorld::gravity() const {
  return s_->gravity;
}
void PhysicsWorld::set_gravity(const Vector3& g) {
  // Bodies do not follow the world's value; they take this one over at the next step or when their
  // own settings are next applied.
  s_->gravity = g;
  s_->world.setGravity(ToBt(g));
}
bool PhysicsWorld::queriesHitTriggers() const {
  return s_->queriesHitTriggers;
}
void PhysicsWorld::set_queriesHitTriggers(bool hit) {
  s_->queriesHitTriggers = hit;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogLine(LogLevel::Error, "Physics.IgnoreLayerCollision: layers ", a, " and ", b, " must be 0-31");
    return;
  }
  uint32_t before = s_->collide[a];
  // Both rows are kept in agreement: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5, so
  // a later lookup may name the layers in either order.
  if (ignore) {
    s_->collide[a] &= ~(1u << b);
    s_->collide[b] &= ~(1u << a);
  } else {
    s_->collide[a] |= 1u << b;
    s_->collide[b] |= 1u << a;
  }
  if (s_->collide[a] != before) {
    // Only marked here, since entering everything again is costly; the next SyncAll does it once,
    // however many pairs of layers were changed.
    s_->matrixDirty = true;
    s_->querySynced = false;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogLine(LogLevel::Error, "Physics.GetIgnoreLayerCollision: layers ", a, " and ", b, " must be 0-31");
    return false;
  }
  return !LayersCollide(*s_, a, b);
}

size_t PhysicsWorld::colliderCount() const {
  return s_->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
  return s_->bodies.size();
}
size_t PhysicsWorld::contactPairCount() const {
  // Counts trigger pairs as well as collision pairs.
  return s_->active.size();
}

}  // namespace platform
