/*
 * Computes collider shapes at world scale and reports changes to the physics world the collider is
 * registered with. Activation registers it with the current world; deactivation, detaching and
 * destruction unregister it. Setters in between pass their changes on only while world_ or rec_ is
 * set. The bounds come from geometry(), which the box, sphere and capsule each answer for a given
 * absolute scale.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

NL_REGISTER_COMPONENT(platform::BoxCollider, "BoxCollider");
NL_REGISTER_COMPONENT(platform::SphereCollider, "SphereCollider");
NL_REGISTER_COMPONENT(platform::CapsuleCollider, "CapsuleCollider");

namespace platform {

Collider::~Collider() {
  // Normally gone already (OnDeactivated/OnDetached); never leave the world a dangling record.
  if (world_) world_->Unregister(*this, false);
}

void Collider::set_isTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  if (world_) world_->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
  if (rec_) rec_->shapeDirty = true;
  if (world_) world_->QueriesStale();
}

bool Collider::isActiveAndEnabled() const {
  return enabled_ && Component::isActiveAndEnabled();
}

void Collider::set_enabled(bool e) {
  if (enabled_ == e) return;
  // Stored before the checks below, so a change made on an inactive object is kept although
  // nothing starts or stops now.
  enabled_ = e;
  // The same rule as behaviours: only an awake collider on an active object starts or stops.
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || !awoken_ || destroyRequested()) return;
  if (e && !live_) {
    live_ = true;
    OnActivated();
  } else if (!e && live_) {
    live_ = false;
    OnDeactivated();
  }
}

void Collider::OnActivated() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(*this);
}

void Collider::OnDeactivated() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnDetached() {
  if (world_) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A registered collider answers from its record, where no body means null; only an unregistered
  // one searches the hierarchy.
  if (rec_) return rec_->body ? rec_->body->rb : nullptr;
  GameObject* go = gameObject();
  return go ? go->GetComponentInParent<Rigidbody>() : nullptr;
}

Vector3 Collider::worldCenter() const {
  return transform()->TransformPoint(localCenter());
}

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return {};
  const Transform* t = transform();
  ColliderGeometry g = geometry(glm::abs(t->lossyScale()));
  glm::mat3 r = glm::mat3_cast(t->rotation());  // r[i] is the world direction of local axis i
  Vector3 extents(0);
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      // Half-extents (1, 0.5, 2) turned 45 degrees about Y reach 0.71 * 1 + 0.71 * 2, about 2.1,
      // along world X.
      for (int i = 0; i < 3; ++i) extents += glm::abs(r[i]) * g.halfExtents[i];
      break;
    case ColliderGeometry::Kind::Sphere:
      extents = Vector3(g.radius);
      break;
    case ColliderGeometry::Kind::Capsule: {
      // Half the distance between the cap centres: height 4 and radius 1 give 1, so an upright
      // capsule has extents (1, 2, 1).
      float half = std::max(0.f, g.height * 0.5f - g.radius);
      extents = glm::abs(r[g.direction]) * half + Vector3(g.radius);
      break;
    }
  }
  return Bounds(worldCenter(), extents * 2.f);
}

ColliderGeometry BoxCollider::geometry(const Vector3& scale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.halfExtents = glm::abs(size_) * scale * 0.5f;
  return g;
}

ColliderGeometry SphereCollider::geometry(const Vector3& scale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  // The largest axis scale wins, as a sphere cannot stretch: radius 0.5 at scale (1, 2, 3) gives
  // 1.5.
  g.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
  return g;
}

void CapsuleCollider::set_direction(int d) {
  if (d < 0 || d > 2) {
    LogLine(LogLevel::Error, "CapsuleCollider on \"", name(), "\": direction ", d,
            " must be 0 (X), 1 (Y) or 2 (Z)");
    return;
  }
  direction_ = d;
  ShapeChanged();
}

ColliderGeometry CapsuleCollider::geometry(const Vector3& scale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  // An authored direction out of range reads as Y (logged when the collider starts).
  int d = (direction_ >= 0 && direction_ <= 2) ? direction_ : 1;
  g.direction = d;
  // The two axes across d: for Y these are Z and X. Radius 0.5 and height 2 at scale (3, 1, 1)
  // give radius 1.5 and a height raised from 2 to 3.
  float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
  g.radius = std::fabs(radius_) * across;
  g.height = std::max(std::fabs(height_) * scale[d], 2.f * g.radius);
  return g;
}

// Fields hands direction_ over without the check in set_direction, so a bad value is replaced
// here, before the base class registers the collider.
void CapsuleCollider::OnActivated() {
  if (direction_ < 0 || direction_ > 2) {
    LogLine(LogLevel::Error, "CapsuleCollider on \"", name(), "\": direction ", direction_,
            " must be 0 (X), 1 (Y) or 2 (Z); using 1");
    direction_ = 1;
  }
  Collider::OnActivated();
}

}  // namespace platform
