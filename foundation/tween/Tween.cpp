/*
 * Manages the one runner object that hosts the tween routines, and holds the blending helpers.
 * Start goes through Instance, which makes a runner when needed, while the stop functions read
 * m_instance directly, so stopping never creates one.
 */
#include "foundation/tween/Tween.h"

#include "foundation/tween/TweenDrive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace tweening;

Tween* Tween::Instance() {
  // A runner whose object is being destroyed cannot take new routines.
  if (Tween* t = m_instance.get(); t && (t->destroyRequested() || t->gameObject()->destroyRequested()))
    m_instance.Reset();
  // Also reached after the reset above, so a dying runner is replaced within the same call.
  if (!m_instance) {
    platform::GameObject* go = platform::GameObject::Create("TweenHelper");
    m_instance.Reset(go->AddComponent<Tween>());
  }
  return m_instance.get();
}

void Tween::StopAllTween() {
  if (Tween* t = m_instance.get()) t->StopAllCoroutines();
}

void Tween::StopTween(const Handle& handle) {
  Tween* t = m_instance.get();
  if (!t || !handle.valid() || handle.done()) return;
  // Only routines of the runner: a handle of another host's routine is not ours to stop.
  if (handle.state()->host != t) return;
  // The checks above leave only a live routine hosted by this runner.
  t->StopCoroutine(handle);
}

Tween::Handle Tween::Start(platform::Routine routine) {
  return Instance()->StartCoroutine(std::move(routine));
}

// A step beyond 1 overshoots: a channel going from 0.2 to 0.6 at step 1.5 reaches 0.8.
platform::Color Tween::SetMiddleColor(Color start, Color Target, float step) const {
  return ColorLerpUnclamped(start, Target, step);
}

float Tween::SetFloat(float start, float target, float step) const {
  return FloatLerpUnclamped(start, target, step);
}

// Copies field by field, so any other member of startSet keeps its value. A field added to the
// bloom blend must be added here too.
void Tween::SetGlintSettings(platform::BloomSettings* startSet, const platform::BloomSettings* targetSet) {
  if (!startSet || !targetSet) return;
  startSet->bloomThreshold = targetSet->bloomThreshold;
  startSet->bloomIntensity = targetSet->bloomIntensity;
  startSet->bloomTint = targetSet->bloomTint;
  startSet->colorizeColor = targetSet->colorizeColor;
  startSet->vignetteBeginRadius = targetSet->vignetteBeginRadius;
  startSet->vignetteExpandRadius = targetSet->vignetteExpandRadius;
  startSet->vignetteColor = targetSet->vignetteColor;
  startSet->contrast = targetSet->contrast;
  startSet->brightness = targetSet->brightness;
}

}  // namespace game
