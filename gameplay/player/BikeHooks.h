#pragma once
// The bike's calls into parts of the game that come later: hazards, ramps, the HUD and the
// feedback overlay, analytics and the online client. Each defaults to doing nothing (or the
// neutral answer: "the player's own bike") until its owner fills it in when it starts.
// Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "gameplay/player/PlayerStatus.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class PlayerControllerSmooth;

// The actions the bike reports to the match server, numbered as the match protocol's Act.
enum class BikeAction : int { Nitro = 0, HitAnimate = 1, SpecialMoveMent = 2, Shield = 6 };

struct BikeHooks {
  // ---- analytics: EventDeathType(mode: Front 0, Side 1, Oil 2), EventDeathAccidentReason
  static inline std::function<void(int)> Analytics_EventDeathType = [](int) {};
  static inline std::function<void(const std::string&)> Analytics_EventDeathAccidentReason =
      [](const std::string&) {};

  // ---- online client (the rider's network face)
  // Whose bike the object is; every bike is the player's until the online client exists.
  static inline std::function<PlayerStatus(const platform::GameObject&)> MP_PlayerStatus =
      [](const platform::GameObject&) { return PlayerStatus::Player; };
  // A mirror's catalogue vehicle index (the remote rider's MotorId).
  static inline std::function<int(PlayerManager*)> MP_MotorId = [](PlayerManager*) { return 0; };
  static inline std::function<std::string(PlayerManager*)> MP_RiderId = [](PlayerManager*) {
    return std::string();
  };
  // The rider controller's ReferenceDelayFrame (mirror distance prediction).
  static inline std::function<float(PlayerControllerSmooth*)> MP_ReferenceDelayFrame =
      [](PlayerControllerSmooth*) { return 0.f; };
  // The mirror's smooth mover follows this transform.
  static inline std::function<void(PlayerControllerSmooth*, platform::Transform*)>
      MP_SetSmoothMovementTarget = [](PlayerControllerSmooth*, platform::Transform*) {};
  // A melee hit on another rider's bike: attacker, target (a mirror here) and the weapon
  // power. Nothing is damaged on this device: the target's own device applies the hit to
  // its local bike (PlayerManager::ApplyRemoteMeleeHit).
  static inline std::function<void(PlayerManager*, PlayerManager*, float)> MP_SendMeleeHit =
      [](PlayerManager*, PlayerManager*, float) {};
  // SendAction of the rider's action sync: the local bike's action in an online race, by
  // the match protocol's action number (BikeAction).
  static inline std::function<void(PlayerManager*, BikeAction)> MP_SendAction = [](PlayerManager*,
                                                                                   BikeAction) {};

  static void Reset();
};

}  // namespace game
