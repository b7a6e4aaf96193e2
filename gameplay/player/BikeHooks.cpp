/*
 * Puts the bike hooks back to the defaults their header gives them. A function-local static copies
 * each one during static set-up, and Reset() assigns the copies back. A hook added to the header
 * must be added both to the struct and to Reset(), or a filled-in version outlives the reset.
 */
#include "gameplay/player/BikeHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(BikeHooks::Analytics_EventDeathType) Analytics_EventDeathType =
      BikeHooks::Analytics_EventDeathType;
  decltype(BikeHooks::Analytics_EventDeathAccidentReason) Analytics_EventDeathAccidentReason =
      BikeHooks::Analytics_EventDeathAccidentReason;
  decltype(BikeHooks::MP_PlayerStatus) MP_PlayerStatus = BikeHooks::MP_PlayerStatus;
  decltype(BikeHooks::MP_MotorId) MP_MotorId = BikeHooks::MP_MotorId;
  decltype(BikeHooks::MP_RiderId) MP_RiderId = BikeHooks::MP_RiderId;
  decltype(BikeHooks::MP_ReferenceDelayFrame) MP_ReferenceDelayFrame = BikeHooks::MP_ReferenceDelayFrame;
  decltype(BikeHooks::MP_SetSmoothMovementTarget) MP_SetSmoothMovementTarget =
      BikeHooks::MP_SetSmoothMovementTarget;
  decltype(BikeHooks::MP_SendMeleeHit) MP_SendMeleeHit = BikeHooks::MP_SendMeleeHit;
  decltype(BikeHooks::MP_SendAction) MP_SendAction = BikeHooks::MP_SendAction;
};

// The static is built once, so a call made after an owner has filled a hook still returns the
// early copies.
const Defaults& TheDefaults() {
  static const Defaults d;
  return d;
}

// Taken at start-up, while every hook still holds its default.
[[maybe_unused]] const Defaults& kTaken = TheDefaults();

}  // namespace

// Afterwards MP_PlayerStatus answers Player for every object, and the motor id and the reference
// delay are 0 again.
void BikeHooks::Reset() {
  const Defaults& d = TheDefaults();
  Analytics_EventDeathType = d.Analytics_EventDeathType;
  Analytics_EventDeathAccidentReason = d.Analytics_EventDeathAccidentReason;
  MP_PlayerStatus = d.MP_PlayerStatus;
  MP_MotorId = d.MP_MotorId;
  MP_RiderId = d.MP_RiderId;
  MP_ReferenceDelayFrame = d.MP_ReferenceDelayFrame;
  MP_SetSmoothMovementTarget = d.MP_SetSmoothMovementTarget;
  MP_SendMeleeHit = d.MP_SendMeleeHit;
  MP_SendAction = d.MP_SendAction;
}

}  // namespace game
