#pragma once
// The ramps' and slide bars' calls into the rival riders (their ramp fields and animations)
// and the race controller. Each defaults to doing nothing (or the neutral answer) until its
// owner fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>

namespace platform {
class Behaviour;
}

namespace game {

struct RampHooks {
  // ---- race controller: the current match's rival count (-1 without a race)
  static inline std::function<int()> Race_RivalCount = [] { return -1; };

  // ---- rival riders (the EnemyController found through HealthHooks::Enemy_Find)
  static inline std::function<float(platform::Behaviour*)> Rival_OffsetHeight = [](platform::Behaviour*) {
    return 0.f;
  };
  static inline std::function<float(platform::Behaviour*)> Rival_MoveSpeed = [](platform::Behaviour*) {
    return 0.f;
  };
  static inline std::function<float(platform::Behaviour*)> Rival_BodyPosHeight = [](platform::Behaviour*) {
    return 0.f;
  };
  // The rival's jumpingCurve at t.
  static inline std::function<float(platform::Behaviour*, float)> Rival_JumpingCurve =
      [](platform::Behaviour*, float) { return 0.f; };
  static inline std::function<void(platform::Behaviour*, float)> Rival_SetOffsetHeight =
      [](platform::Behaviour*, float) {};
  static inline std::function<void(platform::Behaviour*, float)> Rival_SetXRotation = [](platform::Behaviour*,
                                                                                         float) {};
  static inline std::function<void(platform::Behaviour*, bool)> Rival_SetJumpingState =
      [](platform::Behaviour*, bool) {};
  static inline std::function<void(platform::Behaviour*)> Rival_JumpAnimate = [](platform::Behaviour*) {};
  static inline std::function<void(platform::Behaviour*)> Rival_IdleAnimate = [](platform::Behaviour*) {};
  static inline std::function<void(platform::Behaviour*, bool)> Rival_SlidingAnimate =
      [](platform::Behaviour*, bool) {};
  static inline std::function<bool(platform::Behaviour*)> Rival_Dead = [](platform::Behaviour*) {
    return false;
  };

  static void Reset();
};

}  // namespace game
