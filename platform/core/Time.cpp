/*
 * Answers static time queries from the current engine's TimeState, looked up afresh on each call,
 * so nothing is stored here. During a fixed step the scaled readings switch to the fixed clock,
 * while the unscaled and real ones do not. With no current engine, reads return defaults and
 * setters do nothing.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {
namespace {
const Engine::TimeState* T() {
  Engine* e = Engine::Current();
  return e ? &e->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  auto* t = T();
  if (!t) return 0.f;
  return static_cast<float>(t->inFixed ? t->fixedDeltaTime : t->deltaTime);
}
float Time::unscaledDeltaTime() {
  auto* t = T();
  return t ? static_cast<float>(t->unscaledDeltaTime) : 0.f;
}
float Time::fixedDeltaTime() {
  auto* t = T();
  return t ? static_cast<float>(t->fixedDeltaTime) : 0.02f;
}
void Time::set_fixedDeltaTime(float dt) {
  // Zero, negative and NaN steps all end up as 0.0001, because std::max returns its first argument
  // when the comparison is false.
  if (Engine* e = Engine::Current()) e->time().fixedDeltaTime = std::max(0.0001f, dt);
}
float Time::time() {
  return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
  auto* t = T();
  if (!t) return 0;
  return t->inFixed ? t->fixedTime : t->time;
}
float Time::unscaledTime() {
  return static_cast<float>(unscaledTimeAsDouble());
}
double Time::unscaledTimeAsDouble() {
  auto* t = T();
  return t ? t->unscaledTime : 0;
}
float Time::realtimeSinceStartup() {
  auto* t = T();
  return t ? static_cast<float>(t->realtime) : 0.f;
}
int Time::frameCount() {
  auto* t = T();
  return t ? t->frameCount : 0;
}
float Time::timeScale() {
  auto* t = T();
  return t ? static_cast<float>(t->timeScale) : 1.f;
}
void Time::set_timeScale(float s) {
  // Zero is allowed here, unlike for the fixed step.
  if (Engine* e = Engine::Current()) e->time().timeScale = std::max(0.f, s);
}
float Time::maximumDeltaTime() {
  auto* t = T();
  return t ? static_cast<float>(t->maximumDeltaTime) : 1.f / 3.f;
}
bool Time::inFixedTimeStep() {
  auto* t = T();
  return t && t->inFixed;
}

}  // namespace platform
