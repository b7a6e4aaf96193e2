#pragma once
// The road's calls into parts of the game that come later: the online race controller's
// run logic, the HUD and the feedback overlay, the garage and the online riders'
// controllers. Each defaults to doing nothing (or the neutral answer: "no online race
// runs") until the owner fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
class Collider;
class Renderer;
}  // namespace platform

namespace game {

class PlayerManager;

struct WorldHooks {
  // ---- HUD and feedback overlay (the special-move and special-brake buttons are the
  // bike's hooks: BikeHooks::HUD_SpecialMovementBtnAdd, HUD_EnableSpecialBrakeBtn)
  // The collect panel shows this many collected items.
  static inline std::function<void(int)> HUD_CollectItemShow = [](int) {};
  // The feedback overlay's nitro timer: seconds and colour.
  static inline std::function<void(float, const platform::Color&)> Feedback_NitroTimer =
      [](float, const platform::Color&) {};

  static void Reset();
};

}  // namespace game
