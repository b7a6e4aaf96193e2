/*
 * Steps an object along a list of points with the arrow keys. Update turns a key press into
 * MovePlayer, which picks the new index and starts the Move coroutine; Move then shifts the
 * position and unwinds the yaw frame by frame. While isMoving is set, Update ignores the keys.
 */
#include "gameplay/player/PlayerControllerLine.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

NL_REGISTER_COMPONENT(game::PlayerControllerLine, "PlayerControllerLine");

namespace game {

using platform::Vector3;

void PlayerControllerLine::Awake() {
  instance.Reset(this);
}

void PlayerControllerLine::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void PlayerControllerLine::Start() {
  if (targetID >= 0 && targetID < static_cast<int>(targetPoint.size()))
    if (platform::Transform* p = targetPoint[static_cast<size_t>(targetID)].get())
      transform()->set_position(p->position());
}

void PlayerControllerLine::Update() {
  if (isMoving) return;
  if (platform::Input::GetKeyDown(platform::KeyCode::LeftArrow)) {
    MovePlayer(!goRight);
  } else if (platform::Input::GetKeyDown(platform::KeyCode::RightArrow)) {
    MovePlayer(goRight);
  }
}

void PlayerControllerLine::MovePlayer(bool WhereGo) {
  if (targetPoint.empty()) return;
  // The clamp makes a press at either end aim at the same point again: with three points, index 2
  // plus 1 gives 3, which goes back to 2. An empty list must return first, as the upper bound
  // would be -1.
  targetID = std::clamp(targetID + (WhereGo ? -1 : 1), 0, static_cast<int>(targetPoint.size()) - 1);
  StartCoroutine(Move(WhereGo ? rotateMaxDegree : -rotateMaxDegree));
}

platform::Routine PlayerControllerLine::Move(float yaw) {
  isMoving = true;
  // The floor keeps the division defined when rotateDuration is zero or negative.
  const float duration = std::max(rotateDuration, 1e-3f);
  float elapsed = 0.f;
  while (elapsed < duration) {
    co_await platform::WaitForEndOfFrame();
    elapsed += platform::Time::deltaTime();
    const float step = std::min(elapsed / duration, 1.f);
    platform::Transform* t = transform();
    const size_t id = static_cast<size_t>(targetID);
    if (id < targetPoint.size())
      if (platform::Transform* goal = targetPoint[id].get())
        t->set_position(platform::math::MoveTowards(t->position(), goal->position(), step));
    t->set_rotation(
        platform::math::Slerp(platform::math::Euler(0.f, yaw, 0.f), platform::math::Identity(), step));
  }
  isMoving = false;
}

}  // namespace game
