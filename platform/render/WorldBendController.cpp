/*
 * Keeps the active bend controllers in a list owned by RenderWorld and turns the first enabled one
 * into the plain BendParams that rendering reads. Activation adds a controller to the list;
 * deactivation or detaching takes it out. Current() walks the list afresh on each call, so a
 * changed bend, bias or pivot takes effect at the next call without any notification.
 */
#include "platform/render/WorldBendController.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::WorldBendController, "WorldBendController");

namespace {
float Finite(float v) {
  // NaN or infinity becomes 0, since a bad bend amount would spread through Rise and Shift into
  // the bent positions.
  return std::isfinite(v) ? v : 0.f;
}
}  // namespace

WorldBendController* WorldBendController::Active() {
  WorldBendController* found = nullptr;
  RenderWorld::Get().bendControllers.ForEach([&](WorldBendController* c) {
    // The null test keeps the first match; without it the last one would win.
    if (!found && c->isActiveAndEnabled()) found = c;
  });
  return found;
}

BendParams WorldBendController::Current() {
  WorldBendController* c = Active();
  return c ? c->params() : BendParams{};
}

void WorldBendController::set_verticalBend(float v) {
  bend_.x = Finite(v);
}
void WorldBendController::set_horizontalBend(float v) {
  bend_.y = Finite(v);
}
void WorldBendController::set_bendVector(const Vector3& v) {
  bend_ = {Finite(v.x), Finite(v.y), Finite(v.z)};
}

Vector3 WorldBendController::pivotPosition() const {
  Transform* t = pivot_.get();
  return t ? t->position() : Vector3(0, 0, 0);
}

BendParams WorldBendController::params() const {
  BendParams p;
  p.enabled = true;
  p.pivot = pivotPosition();
  p.vertical = bend_.x;
  p.horizontal = bend_.y;
  p.bias = bias_;
  return p;
}

void WorldBendController::OnActivated() {
  Behaviour::OnActivated();
  RenderWorld::Get().bendControllers.Add(this);
}

void WorldBendController::OnDeactivated() {
  RenderWorld::Get().bendControllers.Remove(this);
  Behaviour::OnDeactivated();
}

void WorldBendController::OnDetached() {
  RenderWorld::Get().bendControllers.Remove(this);
}

}  // namespace platform
