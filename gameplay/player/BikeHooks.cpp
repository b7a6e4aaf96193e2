#include "gameplay/player/BikeHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(BikeHooks::HUD_SpecialMovementBtnAdd) HUD_SpecialMovementBtnAdd =
      BikeHooks::HUD_SpecialMovementBtnAdd;
  decltype(BikeHooks::HUD_EnableSpecialBrakeBtn) HUD_EnableSpecialBrakeBtn =
      BikeHooks::HUD_EnableSpecialBrakeBtn;
  decltype(BikeHooks::Feedback_FeedBackItemsSetOff) Feedback_FeedBackItemsSetOff =
      BikeHooks::Feedback_FeedBackItemsSetOff;
  decltype(BikeHooks::HUD_MiniMapRankCurrent) HUD_MiniMapRankCurrent = BikeHooks::HUD_MiniMapRankCurrent;
  decltype(BikeHooks::MP_PlayerStatus) MP_PlayerStatus = BikeHooks::MP_PlayerStatus;
  decltype(BikeHooks::MP_MotorId) MP_MotorId = BikeHooks::MP_MotorId;
  decltype(BikeHooks::MP_RiderId) MP_RiderId = BikeHooks::MP_RiderId;
  decltype(BikeHooks::MP_ReferenceDelayFrame) MP_ReferenceDelayFrame = BikeHooks::MP_ReferenceDelayFrame;
  decltype(BikeHooks::MP_SetSmoothMovementTarget) MP_SetSmoothMovementTarget =
      BikeHooks::MP_SetSmoothMovementTarget;
  decltype(BikeHooks::MP_SendMeleeHit) MP_SendMeleeHit = BikeHooks::MP_SendMeleeHit;
  decltype(BikeHooks::MP_SendAction) MP_SendAction = BikeHooks::MP_SendAction;
  decltype(BikeHooks::HUD_ShowShieldTutorial) HUD_ShowShieldTutorial = BikeHooks::HUD_ShowShieldTutorial;
  decltype(BikeHooks::HUD_ShowShieldDoubleTutorial) HUD_ShowShieldDoubleTutorial =
      BikeHooks::HUD_ShowShieldDoubleTutorial;
  decltype(BikeHooks::Feedback_ShowComboNitro) Feedback_ShowComboNitro = BikeHooks::Feedback_ShowComboNitro;
  decltype(BikeHooks::Feedback_HideNitroCombo) Feedback_HideNitroCombo = BikeHooks::Feedback_HideNitroCombo;
  decltype(BikeHooks::Feedback_ShieldTimer) Feedback_ShieldTimer = BikeHooks::Feedback_ShieldTimer;
};

const Defaults& TheDefaults() {
  static const Defaults d;
  return d;
}

// Taken at start-up, while every hook still holds its default.
[[maybe_unused]] const Defaults& kTaken = TheDefaults();

}  // namespace

void BikeHooks::Reset() {
  const Defaults& d = TheDefaults();
  HUD_SpecialMovementBtnAdd = d.HUD_SpecialMovementBtnAdd;
  HUD_EnableSpecialBrakeBtn = d.HUD_EnableSpecialBrakeBtn;
  Feedback_FeedBackItemsSetOff = d.Feedback_FeedBackItemsSetOff;
  HUD_MiniMapRankCurrent = d.HUD_MiniMapRankCurrent;
  MP_PlayerStatus = d.MP_PlayerStatus;
  MP_MotorId = d.MP_MotorId;
  MP_RiderId = d.MP_RiderId;
  MP_ReferenceDelayFrame = d.MP_ReferenceDelayFrame;
  MP_SetSmoothMovementTarget = d.MP_SetSmoothMovementTarget;
  MP_SendMeleeHit = d.MP_SendMeleeHit;
  MP_SendAction = d.MP_SendAction;
  HUD_ShowShieldTutorial = d.HUD_ShowShieldTutorial;
  HUD_ShowShieldDoubleTutorial = d.HUD_ShowShieldDoubleTutorial;
  Feedback_ShowComboNitro = d.Feedback_ShowComboNitro;
  Feedback_HideNitroCombo = d.Feedback_HideNitroCombo;
  Feedback_ShieldTimer = d.Feedback_ShieldTimer;
}

}  // namespace game
