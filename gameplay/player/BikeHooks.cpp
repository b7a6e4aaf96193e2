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
  HUD_ShowShieldTutorial = d.HUD_ShowShieldTutorial;
  HUD_ShowShieldDoubleTutorial = d.HUD_ShowShieldDoubleTutorial;
  Feedback_ShowComboNitro = d.Feedback_ShowComboNitro;
  Feedback_HideNitroCombo = d.Feedback_HideNitroCombo;
  Feedback_ShieldTimer = d.Feedback_ShieldTimer;
}

}  // namespace game
