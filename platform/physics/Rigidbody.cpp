/*
 * Passes a rigid body's settings, velocities and forces on to Bullet while the body is in a
 * PhysicsWorld, and falls back on its own fields or the transform otherwise. Activation registers
 * the component; deactivation, detaching and destruction unregister it. The two states are told
 * apart by world_ and rec_, which no method here assigns: that is left to the friends named in the
 * class. Property setters store the value and then report BodyChanged, while target poses wait in
 * rec_ for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

NL_REGISTER_COMPONENT(platform::Rigidbody, "Rigidbody");

namespace platform {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnActivated() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(*this);
}
void Rigidbody::OnDeactivated() {
  if (world_) world_->Unregister(*this);
}
void Rigidbody::OnDetached() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::set_isKinematic(bool k) {
  if (k == isKinematic_) return;
  isKinematic_ = k;
  if (world_) world_->BodyChanged(*this);
}
void Rigidbody::set_mass(float m) {
  // Zero and negative masses become 1e-7, since Bullet takes mass 0 to mean a static body;
  // infinity and NaN become 1.
  mass_ = std::isfinite(m) ? std::max(m, 1e-7f) : 1.f;
  if (world_) world_->BodyChanged(*this);
}
void Rigidbody::set_useGravity(bool g) {
  useGravity_ = g;
  if (world_) world_->BodyChanged(*this);
}
void Rigidbody::set_drag(float d) {
  drag_ = std::max(d, 0.f);
  if (world_) world_->BodyChanged(*this);
}
void Rigidbody::set_angularDrag(float d) {
  angularDrag_ = std::max(d, 0.f);
  if (world_) world_->BodyChanged(*this);
}
void Rigidbody::set_constraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
  return rec_ ? FromBt(rec_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(const Vector3& v) {
  velocity_ = v;
  if (!rec_ || isKinematic_) return;
  // Bullet applies the linear factor to forces and impulses but not to a velocity set directly, so
  // axes with factor 0 are masked here.
  rec_->body->setLinearVelocity(ToBt(v) * rec_->body->getLinearFactor());
  rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return rec_ ? FromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (!rec_ || isKinematic_) return;
  rec_->body->setAngularVelocity(ToBt(w) * rec_->body->getAngularFactor());
  rec_->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!rec_ || isKinematic_) return;
  btRigidBody& b = *rec_->body;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: mass 4 and acceleration 2 give
      // force 8, which speeds the body up by 2 again.
      b.applyCentralForce(f * std::max(mass_, 1e-7f));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
      break;
  }
  b.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!rec_ || isKinematic_) return;
  Vector3 centre = FromBt(rec_->body->getCenterOfMassPosition());
  float distance = glm::length(centre - position);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // The falloff uses the true position, not the lowered one: radius 10, distance 4 and force 500
  // give 0.6 and a push of 300.
  float falloff = explosionRadius > 0 ? 1.f - distance / explosionRadius : 1.f;
  // The push comes from a point lowered by upwardsModifier, so bodies are thrown upwards.
  Vector3 from = position - Vector3(0, upwardsModifier, 0);
  Vector3 dir = centre - from;
  float len = glm::length(dir);
  // A body right at the source has no direction to normalise and is pushed straight up.
  dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (!rec_ || isKinematic_) return;
  btRigidBody& b = *rec_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (rec_ && !isKinematic_) rec_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return rec_ && !isKinematic_ && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!rec_) {
    transform()->set_position(position);
    return;
  }
  // This only leaves a request, so the later of two calls before a step wins.
  rec_->moveTo = true;
  rec_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  Quaternion q = glm::normalize(rotation);
  if (!rec_) {
    transform()->set_rotation(q);
    return;
  }
  rec_->turnTo = true;
  rec_->moveRotation = q;
}

}  // namespace platform
