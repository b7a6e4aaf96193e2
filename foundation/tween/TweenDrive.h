#pragma once
// The stepping rule every tween family shares, and the small maths the families use.
// Internal to the tween files.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace game::tweening {

// Frame time of one step.
inline float Dt(bool scaledTime) {
  return scaledTime ? platform::Time::deltaTime() : platform::Time::unscaledDeltaTime();
}

// A family is a value with:
//   bool Alive()  its target still exists;
//   bool Begin()  the first step (start value, timer 0, one step); false ends the routine now;
//   bool Done()   the end test of a later frame;
//   void End()    the end (exact target, end callback);
//   void Step()   one more step.
// The end test is never evaluated in the frame of the start.
template <class F>
platform::Routine Drive(F f) {
  if (!f.Alive() || !f.Begin()) co_return;
  while (true) {
    co_await platform::NextFrame();
    if (!f.Alive()) co_return;
    if (f.Done()) {
      f.End();
      co_return;
    }
    f.Step();
  }
}

// A timed lerp with no usable duration ends at once.
inline bool NoDuration(float duration) {
  return !(duration > 0.f);
}

using platform::math::Clamp01;

inline platform::Vector3 SpeedLerp(const platform::Vector3& value, const platform::Vector3& target,
                                   float speed, float dt) {
  return value + (target - value) * Clamp01(speed * dt);
}

// Angle in degrees between two rotations; 0 once they are within float noise.
inline float QuatAngle(const platform::Quaternion& a, const platform::Quaternion& b) {
  const float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  if (dot > 0.999999f) return 0.f;
  return 2.f * std::acos(std::min(dot, 1.f)) * 57.29578f;
}

inline platform::Quaternion QuatRotateTowards(const platform::Quaternion& from,
                                              const platform::Quaternion& to, float maxDegrees) {
  const float angle = QuatAngle(from, to);
  if (angle == 0.f) return to;
  const float t = std::min(1.f, maxDegrees / angle);
  if (t >= 1.f) return to;
  return platform::math::Slerp(from, to, t);
}

inline platform::Color ColorLerpUnclamped(const platform::Color& a, const platform::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float FloatLerpUnclamped(float a, float b, float t) {
  return (b - a) * t + a;
}

// Families over one float property. `Access` reaches the property:
//   bool Alive() const; float Get() const; void Set(float) const.

// Moves the property towards `target` by at most `speed` per second; `onChanging` sees each
// stepped value, `action` runs at the end.
template <class Access>
struct FloatTowards {
  Access access;
  float target;
  float speed;
  bool scaled;
  std::function<void()> action;
  std::function<void(float)> onChanging;

  bool Alive() const { return access.Alive(); }
  bool Begin() {
    Step();
    return true;
  }
  void Step() {
    access.Set(platform::math::MoveTowards(access.Get(), target, speed * Dt(scaled)));
    if (onChanging) onChanging(access.Get());
  }
  bool Done() const { return access.Get() == target; }
  void End() {
    access.Set(target);
    if (action) action();
  }
};

// Lerps the property from its value at the start to `target` over `duration`; done once
// within `nearEnough` of the target.
template <class Access>
struct FloatTimed {
  Access access;
  float target;
  float duration;
  bool scaled;
  float nearEnough;
  float start = 0;
  float timer = 0;

  bool Alive() const { return access.Alive(); }
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    start = access.Get();
    timer = 0;
    Step();
    return true;
  }
  void Step() {
    timer += Dt(scaled);
    access.Set(start + (target - start) * Clamp01(timer / duration));
  }
  bool Done() const { return std::fabs(access.Get() - target) < nearEnough; }
  void End() { access.Set(target); }
};

// Hands `update` the value lerped from `start` to `target` by `lerp(start, target, timer / duration)`
// each step, and `target` at the end.
template <class T, T (*Lerp)(const T&, const T&, float)>
struct CallbackTimed {
  std::function<void(T)> update;
  T start;
  T target;
  float duration;
  bool scaled;
  float timer = 0;

  bool Alive() const { return true; }
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    timer = 0;
    Step();
    return true;
  }
  void Step() {
    timer += Dt(scaled);
    if (update) update(Lerp(start, target, timer / duration));
  }
  bool Done() const { return timer / duration >= 1.f; }
  void End() {
    if (update) update(target);
  }
};

}  // namespace game::tweening
