// Ray casts and overlap tests against the Bullet world, and the static Physics front.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

namespace {

// The mask holds one bit per layer: a mask of 5 (binary 101) accepts layers 0 and 2 and refuses
// layer 1. It is shifted as unsigned so that ~0, negative as an int, still reads as plain bits;
// the layer is within 0-31 because ClampLayer set it.
bool Accepts(const ColliderRec& r, int layerMask, bool hitTriggers) {
  if (r.trigger && !hitTriggers) return false;
  return (static_cast<uint32_t>(layerMask) >> r.layer) & 1u;
}

// Whole-object test before the shape test; bodies are judged collider by collider later.
bool ObjectMayPass(const btBroadphaseProxy* proxy, int layerMask, bool hitTriggers) {
  const ProxyTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!tag) return false;
  if (tag->collider) return Accepts(*tag->collider, layerMask, hitTriggers);
  // The solids of one body can sit on different layers, so the compound passes as a whole and
  // addSingleResult applies the mask to the child that was hit. A body without solids has nothing
  // to report.
  return tag->body && !tag->body->solids.empty();
}

struct RawHit {
  ColliderRec* rec;
  float fraction;
  Vector3 normal;
};

// Gathers the hits of one ray. The fraction returned from addSingleResult tells Bullet how far the
// ray still matters: left at 1 it reports hits along the whole ray, lowered it skips what lies
// beyond.
struct RayCollector : btCollisionWorld::RayResultCallback {
  int layerMask = ~0;
  bool hitTriggers = true;
  bool closestOnly = false;
  std::vector<RawHit> hits;

  // Replaces Bullet's own group and mask test, so the layer collision matrix plays no part in a
  // query; only the caller's layer mask and trigger choice do.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(proxy, layerMask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in the triangle index field. A single shape
    // comes without shape info; the -1 does no harm then, as Resolve takes the tag's collider
    // first.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = Resolve(TagOf(r.m_collisionObject), index);
    // A refused collider leaves the fraction as it was, so it does not shorten the ray and a
    // collider behind it can still be found.
    if (!rec || !Accepts(*rec, layerMask, hitTriggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({rec, r.m_hitFraction, FromBt(n)});
    m_collisionObject = r.m_collisionObject;
    // Bullet may report a far object before a near one, so even with the shortened ray several
    // hits can pile up; Cast picks the nearest of them.
    if (closestOnly) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  int layerMask = ~0;
  bool hitTriggers = true;
  std::vector<ColliderRec*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(proxy, layerMask, hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also makes points for shapes that are close but still apart; only a distance of zero
    // or less is an overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the probe as either side. The other side is the collider found, and the
    // child index must come from that same side.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    ColliderRec* rec = Resolve(TagOf(other->getCollisionObject()), probeFirst ? index1 : index0);
    if (!rec || !Accepts(*rec, layerMask, hitTriggers)) return 0;
    // One collider can give several contact points and a compound several children, so a record is
    // added only when it is not in the list yet.
    if (std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
    return 0;
  }
};

bool HitTriggers(const WorldState& s, QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return s.queriesHitTriggers;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  return Cast(origin, direction, maxDistance, layerMask, triggers, false);
}

// On a miss `hit` keeps what the caller had in it. On success Cast has returned exactly one hit,
// the nearest.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits = Cast(origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers,
                                           bool closestOnly) {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  // The negated comparisons also turn away NaN. An infinite maxDistance is allowed and is cut to
  // the reach below; the direction may have any usable length, as it is normalised next.
  if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || !(maxDistance > 0)) return out;
  Vector3 dir = direction / len;
  WorldState& s = *s_;
  // Comes before the bounds are read, so that both the reach and the ray see transforms changed
  // since the last sync.
  SyncForQuery(s);

  // An unlimited ray ends just past the far side of everything, which keeps the hit
  // fraction precise.
  btVector3 lo, hi;
  s.broadphase.getBroadphaseAabb(lo, hi);
  Vector3 wlo = FromBt(lo), whi = FromBt(hi);
  // Per axis the farther of the two bounds, which together give the farthest corner. From the
  // origin with bounds of -10 to 10 on each axis this is (10, 10, 10), so the reach is about 17.3
  // + 1 = 18.3, and a maxDistance of 5 still gives a length of 5.
  Vector3 far = glm::max(glm::abs(origin - wlo), glm::abs(origin - whi));
  float reach = glm::length(far) + 1.f;
  float length = std::min(maxDistance, reach);

  RayCollector cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(s, triggers);
  cb.closestOnly = closestOnly;
  s.world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);

  auto nearer = [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; };
  if (closestOnly && !cb.hits.empty()) {
    // Copied out first, because assign may not be given a reference to an element of the vector it
    // overwrites.
    RawHit best = *std::min_element(cb.hits.begin(), cb.hits.end(), nearer);
    cb.hits.assign(1, best);
  }
  std::sort(cb.hits.begin(), cb.hits.end(), nearer);
  out.reserve(cb.hits.size());
  for (const RawHit& h : cb.hits) {
    RaycastHit r;
    // The fraction is of the shortened length, not of maxDistance: 0.25 of a length of 18.3 is a
    // distance of about 4.6.
    r.distance = h.fraction * length;
    r.point = origin + dir * r.distance;
    float nl = glm::length(h.normal);
    // A zero normal cannot be normalised; the hit then gets one facing back along the ray.
    r.normal = nl > 0 ? h.normal / nl : -dir;
    r.collider = h.rec->collider;
    r.rigidbody = h.rec->body ? h.rec->body->rb : nullptr;
    r.transform = r.rigidbody ? r.rigidbody->transform() : r.collider->transform();
    out.push_back(r);
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  // A radius of zero is accepted; negative, NaN and infinite ones find nothing.
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
  WorldState& s = *s_;
  SyncForQuery(s);
  // Radius zero becomes a tiny sphere, so a point query still has a shape to test with.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe lives on the stack and is never added to the world; contactTest only compares it
  // with what is there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb;
  cb.probe = &probe;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(s, triggers);
  s.world.contactTest(&probe, cb);
  out.reserve(cb.found.size());
  for (ColliderRec* r : cb.found) out.push_back(r->collider);
  return out;
}

// ---------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  // Without a running world the queries quietly find nothing, and `hit` is left alone.
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

namespace {
// Used by the setters, whose change would otherwise be lost without a word. The getters and
// queries answer with defaults instead and log nothing.
PhysicsWorld* WorldFor(const char* what) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) LogLine(LogLevel::Warning, "Physics.", what, ": no physics world is running");
  return w;
}
}  // namespace

Vector3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : Vector3(0, -9.81f, 0);
}
void Physics::set_gravity(const Vector3& g) {
  if (PhysicsWorld* w = WorldFor("gravity")) w->set_gravity(g);
}
bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->queriesHitTriggers() : true;
}
void Physics::set_queriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = WorldFor("queriesHitTriggers")) w->set_queriesHitTriggers(hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = WorldFor("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) return w->GetIgnoreLayerCollision(a, b);
  // Without a world the answer comes from the layer table that a new WorldState copies its matrix
  // from, so it matches what a world would start with.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !((PhysicsLayers::Get().collide[a] >> b) & 1u);
}

}  // namespace platform
