#pragma once
// The bike's calls into parts of the game that come later: the rider's animations and
// the bike's engine and effect sounds, nitro, shield and the wheelie, ramps, the HUD and
// the feedback overlay, analytics, the rival riders and the race controller, and the
// online client. Each defaults to doing nothing (or the neutral answer: "the player's own
// bike", "not a rival", "no race") until its owner fills it in when it starts. Reset()
// puts every hook back (tests).
#include <functional>
#include <string>
#include <vector>

#include "gameplay/player/PlayerStatus.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class PlayerControllerSmooth;

struct BikeHooks {
  // ---- rider animation and the bike's sounds (AnimatePlayer and the animation and sound
  // operations of the bike)
  // AnimatePlayer(name): playback speed by the bike's speed, then the trigger unless the run
  // has finished.
  static inline std::function<void(PlayerManager*, const std::string&)> Anim_AnimatePlayer =
      [](PlayerManager*, const std::string&) {};
  static inline std::function<void(PlayerManager*)> Anim_IdleAnimate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Anim_HeavyBrakeAnimate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Anim_DamageAnimate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Anim_DeathFrontAnimate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*, bool)> Anim_DeathSideAnimate = [](PlayerManager*, bool) {};
  static inline std::function<void(PlayerManager*)> Anim_OilDeathAnimate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Anim_SetInGameVictoryAnimate = [](PlayerManager*) {};
  // The bike's sound sources: the audio root found when the bike starts (muted with the
  // AudioMute setting), the vehicle's engine clips, the engine-sound flags of a reset,
  // the engine sound of one running frame, the collision hit.
  static inline std::function<void(PlayerManager*, bool)> Sound_InitAudioRoot = [](PlayerManager*, bool) {};
  static inline std::function<void(PlayerManager*, const std::string&, const std::string&)>
      Sound_SetEngineClips = [](PlayerManager*, const std::string&, const std::string&) {};
  static inline std::function<void(PlayerManager*)> Sound_ResetEngineFlags = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Sound_EngineUpdate = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Sound_HitSFX = [](PlayerManager*) {};

  // ---- nitro, shield, healing and the wheelie
  static inline std::function<void(PlayerManager*, int, int)> Nitro_NitroProcces = [](PlayerManager*, int,
                                                                                      int) {};
  // Exhaust flames on (throttle mode) or off.
  static inline std::function<void(PlayerManager*, bool)> Nitro_NitroParticle = [](PlayerManager*, bool) {};
  static inline std::function<void(PlayerManager*)> Nitro_NitroUsageCounter = [](PlayerManager*) {};
  // The flames on the model's exhausts (the bike has stored them in nitroTransforms).
  static inline std::function<void(PlayerManager*)> Nitro_ExhostEffectInit = [](PlayerManager*) {};
  // The nitro streak effect that follows the bike, on or off.
  static inline std::function<void(PlayerManager*, bool)> Nitro_StreakEffect = [](PlayerManager*, bool) {};
  static inline std::function<void(PlayerManager*, int)> Shield_UseShield = [](PlayerManager*, int) {};
  static inline std::function<void(PlayerManager*)> Shield_ShieldCounter = [](PlayerManager*) {};
  // The shield's bubble and particles off (the bike clears shieldState itself).
  static inline std::function<void(PlayerManager*)> Shield_Off = [](PlayerManager*) {};
  // SpecialMovementWheele: the armed wheelie launches its ramp in front of the bike.
  static inline std::function<void(PlayerManager*)> Wheelie_SpecialMovementWheele = [](PlayerManager*) {};

  // ---- world effects inside a thrown car or obstacle: its world-bending offset keeper
  // is destroyed.
  static inline std::function<void(platform::GameObject*)> Effects_DestroyBentWorldOffsetIn =
      [](platform::GameObject*) {};

  // ---- HUD and feedback overlay
  static inline std::function<void(int)> HUD_SpecialMovementBtnAdd = [](int) {};
  static inline std::function<void(bool)> HUD_EnableSpecialBrakeBtn = [](bool) {};
  static inline std::function<void()> Feedback_FeedBackItemsSetOff = [] {};
  // The race mini-map's current rank (0 without a race HUD).
  static inline std::function<int()> HUD_MiniMapRankCurrent = [] { return 0; };

  // ---- analytics: EventDeathType(mode: Front 0, Side 1, Oil 2), EventDeathAccidentReason
  static inline std::function<void(int)> Analytics_EventDeathType = [](int) {};
  static inline std::function<void(const std::string&)> Analytics_EventDeathAccidentReason =
      [](const std::string&) {};

  // ---- rival riders and the boss (found on an object through HealthHooks::Enemy_Find)
  // The rival on this object has its shield up (a melee hit does half damage).
  static inline std::function<bool(platform::GameObject*)> Rival_ShieldUp = [](platform::GameObject*) {
    return false;
  };
  // SideDead(leftSide): the rival falls sideways.
  static inline std::function<void(platform::GameObject*, bool)> Rival_SideDead = [](platform::GameObject*,
                                                                                     bool) {};

  // ---- race controller
  // Positions of the race's rivals (the riding-off bike swerves from them).
  static inline std::function<std::vector<platform::Vector3>()> Race_RivalPositions = [] {
    return std::vector<platform::Vector3>{};
  };
  // The running race's match type is Boss.
  static inline std::function<bool()> Race_MatchIsBoss = [] { return false; };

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

  static void Reset();
};

}  // namespace game
