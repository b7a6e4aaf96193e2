/*
 * Brings objects back to stored poses, either at once or by gliding. Waking publishes the
 * component as the shared instance and lets entries capture their starting pose. A reset then
 * writes the pose directly or marks the entry as moving, and the per-frame update steps marked
 * entries until their position is close enough.
 */
#include "foundation/utility/PoseHelper.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"

NL_REGISTER_COMPONENT(game::PointsManager, "PointsManager");

namespace game {

using platform::Time;
using platform::Transform;
using platform::Vector3;
namespace math = platform::math;

namespace {

// When lerping, covers a share of the remaining distance: speed 5 and dt 0.02 close 10% of the gap
// each call. The clamp stops a long frame from overshooting the target. Otherwise the step is at
// most speed * dt long.
Vector3 StepTowards(const Vector3& value, const Vector3& target, float speed, float dt, bool lerp) {
  if (lerp) return value + (target - value) * std::clamp(speed * dt, 0.f, 1.f);
  return math::MoveTowards(value, target, speed * dt);
}

}  // namespace

void PointsManager::PointDataClass::Init() {
  Transform* t = tr.get();
  if (!readDefaultValue || !t) return;
  point = local ? t->localPosition() : t->position();
  euler = local ? t->localEulerAngles() : t->eulerAngles();
}

void PointsManager::PointDataClass::UpdateNow() {
  Transform* t = tr.get();
  if (!t) return;
  if (local) {
    t->set_localPosition(point);
    t->set_localEulerAngles(euler);
  } else {
    t->set_position(point);
    t->set_eulerAngles(euler);
  }
}

void PointsManager::PointDataClass::Step() {
  Transform* t = tr.get();
  if (!t) return;
  const float dt = local ? Time::unscaledDeltaTime() : Time::deltaTime();
  Vector3 pos = StepTowards(local ? t->localPosition() : t->position(), point, transitionSpeedPos, dt, lerp);
  // Angles as three plain numbers: no wrapping at 360 degrees.
  Vector3 angles =
      StepTowards(local ? t->localEulerAngles() : t->eulerAngles(), euler, transitionSpeedEuler, dt, lerp);
  if (local) {
    t->set_localPosition(pos);
    t->set_localEulerAngles(angles);
  } else {
    t->set_position(pos);
    t->set_eulerAngles(angles);
  }
  // Position alone decides the end of the glide. The angles then snap to their target however far
  // off they are, while the position stays where this step left it.
  if (math::Distance(pos, point) < targetAwareness) {
    moving = false;
    if (local) {
      t->set_localEulerAngles(euler);
    } else {
      t->set_eulerAngles(euler);
    }
  }
}

void PointsManager::Awake() {
  instance.Reset(this);
  // With no entries there is nothing to step, so the component disables itself, though it remains
  // the shared instance.
  if (PointsData.empty()) {
    set_enabled(false);
    return;
  }
  for (auto& p : PointsData) p.Init();
}

void PointsManager::Update() {
  for (auto& p : PointsData)
    if (p.moving) p.Step();
}

void PointsManager::ResetPoint(int index, bool now) {
  if (index < 0 || index >= static_cast<int>(PointsData.size())) return;
  PointDataClass& p = PointsData[static_cast<size_t>(index)];
  if (now) {
    p.UpdateNow();
  } else {
    p.BeginMove();
  }
}

}  // namespace game
