/*
 * Eases a remote rider's position towards a moving target each frame. Update first closes very
 * large gaps with a jump, then takes one spring step, and the velocity kept between frames carries
 * the motion on smoothly.
 */
#include "multiplayer/sync/SmoothMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(game::SmoothMovement, "SmoothMovement");

namespace game {

using platform::Vector3;

Vector3 SmoothMovement::SmoothDamp(const Vector3& current, const Vector3& goal, Vector3& velocity,
                                   float smoothTime, float dt) {
  // With no time passed nothing moves, and the division by dt below is never reached with 0.
  if (dt <= 0.f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = current - goal;
  const Vector3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * exp;
  Vector3 out = goal + (change + temp) * exp;
  // Never past the goal: if the step crossed it, stop on it.
  const Vector3 toGoal = goal - current;
  const Vector3 toOut = out - goal;
  // A positive dot product means the step ended beyond the goal.
  if (toGoal.x * toOut.x + toGoal.y * toOut.y + toGoal.z * toOut.z > 0.f) {
    out = goal;
    velocity = (out - goal) / dt;
  }
  return out;
}

void SmoothMovement::Update() {
  platform::Transform* goal = target.get();
  if (!goal) return;
  platform::Transform* t = transform();
  const Vector3 d = goal->position() - t->position();
  // Only the jump copies the rotation; the spring moves position alone.
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > 100.f)
    t->SetPositionAndRotation(goal->position(), goal->rotation());
  t->set_position(
      SmoothDamp(t->position(), goal->position(), velocity, smoothTime, platform::Time::deltaTime()));
}

}  // namespace game
