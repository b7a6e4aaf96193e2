#include "gameplay/player/BikeHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(BikeHooks::Anim_AnimatePlayer) Anim_AnimatePlayer = BikeHooks::Anim_AnimatePlayer;
  decltype(BikeHooks::Anim_IdleAnimate) Anim_IdleAnimate = BikeHooks::Anim_IdleAnimate;
  decltype(BikeHooks::Anim_HeavyBrakeAnimate) Anim_HeavyBrakeAnimate = BikeHooks::Anim_HeavyBrakeAnimate;
  decltype(BikeHooks::Anim_DamageAnimate) Anim_DamageAnimate = BikeHooks::Anim_DamageAnimate;
  decltype(BikeHooks::Anim_DeathFrontAnimate) Anim_DeathFrontAnimate = BikeHooks::Anim_DeathFrontAnimate;
  decltype(BikeHooks::Anim_DeathSideAnimate) Anim_DeathSideAnimate = BikeHooks::Anim_DeathSideAnimate;
  decltype(BikeHooks::Anim_OilDeathAnimate) Anim_OilDeathAnimate = BikeHooks::Anim_OilDeathAnimate;
  decltype(BikeHooks::Anim_SetInGameVictoryAnimate) Anim_SetInGameVictoryAnimate =
      BikeHooks::Anim_SetInGameVictoryAnimate;
  decltype(BikeHooks::Sound_InitAudioRoot) Sound_InitAudioRoot = BikeHooks::Sound_InitAudioRoot;
  decltype(BikeHooks::Sound_SetEngineClips) Sound_SetEngineClips = BikeHooks::Sound_SetEngineClips;
  decltype(BikeHooks::Sound_ResetEngineFlags) Sound_ResetEngineFlags = BikeHooks::Sound_ResetEngineFlags;
  decltype(BikeHooks::Sound_EngineUpdate) Sound_EngineUpdate = BikeHooks::Sound_EngineUpdate;
  decltype(BikeHooks::Sound_HitSFX) Sound_HitSFX = BikeHooks::Sound_HitSFX;
  decltype(BikeHooks::Nitro_NitroProcces) Nitro_NitroProcces = BikeHooks::Nitro_NitroProcces;
  decltype(BikeHooks::Nitro_NitroParticle) Nitro_NitroParticle = BikeHooks::Nitro_NitroParticle;
  decltype(BikeHooks::Nitro_NitroUsageCounter) Nitro_NitroUsageCounter = BikeHooks::Nitro_NitroUsageCounter;
  decltype(BikeHooks::Nitro_ExhostEffectInit) Nitro_ExhostEffectInit = BikeHooks::Nitro_ExhostEffectInit;
  decltype(BikeHooks::Nitro_StreakEffect) Nitro_StreakEffect = BikeHooks::Nitro_StreakEffect;
  decltype(BikeHooks::Shield_UseShield) Shield_UseShield = BikeHooks::Shield_UseShield;
  decltype(BikeHooks::Shield_ShieldCounter) Shield_ShieldCounter = BikeHooks::Shield_ShieldCounter;
  decltype(BikeHooks::Shield_Off) Shield_Off = BikeHooks::Shield_Off;
  decltype(BikeHooks::Wheelie_SpecialMovementWheele) Wheelie_SpecialMovementWheele =
      BikeHooks::Wheelie_SpecialMovementWheele;
  decltype(BikeHooks::Effects_DestroyBentWorldOffsetIn) Effects_DestroyBentWorldOffsetIn =
      BikeHooks::Effects_DestroyBentWorldOffsetIn;
  decltype(BikeHooks::HUD_SpecialMovementBtnAdd) HUD_SpecialMovementBtnAdd =
      BikeHooks::HUD_SpecialMovementBtnAdd;
  decltype(BikeHooks::HUD_EnableSpecialBrakeBtn) HUD_EnableSpecialBrakeBtn =
      BikeHooks::HUD_EnableSpecialBrakeBtn;
  decltype(BikeHooks::Feedback_FeedBackItemsSetOff) Feedback_FeedBackItemsSetOff =
      BikeHooks::Feedback_FeedBackItemsSetOff;
  decltype(BikeHooks::HUD_MiniMapRankCurrent) HUD_MiniMapRankCurrent = BikeHooks::HUD_MiniMapRankCurrent;
  decltype(BikeHooks::Analytics_EventDeathType) Analytics_EventDeathType =
      BikeHooks::Analytics_EventDeathType;
  decltype(BikeHooks::Analytics_EventDeathAccidentReason) Analytics_EventDeathAccidentReason =
      BikeHooks::Analytics_EventDeathAccidentReason;
  decltype(BikeHooks::Rival_ShieldUp) Rival_ShieldUp = BikeHooks::Rival_ShieldUp;
  decltype(BikeHooks::Rival_SideDead) Rival_SideDead = BikeHooks::Rival_SideDead;
  decltype(BikeHooks::Race_RivalPositions) Race_RivalPositions = BikeHooks::Race_RivalPositions;
  decltype(BikeHooks::Race_MatchIsBoss) Race_MatchIsBoss = BikeHooks::Race_MatchIsBoss;
  decltype(BikeHooks::MP_PlayerStatus) MP_PlayerStatus = BikeHooks::MP_PlayerStatus;
  decltype(BikeHooks::MP_MotorId) MP_MotorId = BikeHooks::MP_MotorId;
  decltype(BikeHooks::MP_RiderId) MP_RiderId = BikeHooks::MP_RiderId;
  decltype(BikeHooks::MP_ReferenceDelayFrame) MP_ReferenceDelayFrame = BikeHooks::MP_ReferenceDelayFrame;
  decltype(BikeHooks::MP_SetSmoothMovementTarget) MP_SetSmoothMovementTarget =
      BikeHooks::MP_SetSmoothMovementTarget;
  decltype(BikeHooks::MP_SendMeleeHit) MP_SendMeleeHit = BikeHooks::MP_SendMeleeHit;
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
  Anim_AnimatePlayer = d.Anim_AnimatePlayer;
  Anim_IdleAnimate = d.Anim_IdleAnimate;
  Anim_HeavyBrakeAnimate = d.Anim_HeavyBrakeAnimate;
  Anim_DamageAnimate = d.Anim_DamageAnimate;
  Anim_DeathFrontAnimate = d.Anim_DeathFrontAnimate;
  Anim_DeathSideAnimate = d.Anim_DeathSideAnimate;
  Anim_OilDeathAnimate = d.Anim_OilDeathAnimate;
  Anim_SetInGameVictoryAnimate = d.Anim_SetInGameVictoryAnimate;
  Sound_InitAudioRoot = d.Sound_InitAudioRoot;
  Sound_SetEngineClips = d.Sound_SetEngineClips;
  Sound_ResetEngineFlags = d.Sound_ResetEngineFlags;
  Sound_EngineUpdate = d.Sound_EngineUpdate;
  Sound_HitSFX = d.Sound_HitSFX;
  Nitro_NitroProcces = d.Nitro_NitroProcces;
  Nitro_NitroParticle = d.Nitro_NitroParticle;
  Nitro_NitroUsageCounter = d.Nitro_NitroUsageCounter;
  Nitro_ExhostEffectInit = d.Nitro_ExhostEffectInit;
  Nitro_StreakEffect = d.Nitro_StreakEffect;
  Shield_UseShield = d.Shield_UseShield;
  Shield_ShieldCounter = d.Shield_ShieldCounter;
  Shield_Off = d.Shield_Off;
  Wheelie_SpecialMovementWheele = d.Wheelie_SpecialMovementWheele;
  Effects_DestroyBentWorldOffsetIn = d.Effects_DestroyBentWorldOffsetIn;
  HUD_SpecialMovementBtnAdd = d.HUD_SpecialMovementBtnAdd;
  HUD_EnableSpecialBrakeBtn = d.HUD_EnableSpecialBrakeBtn;
  Feedback_FeedBackItemsSetOff = d.Feedback_FeedBackItemsSetOff;
  HUD_MiniMapRankCurrent = d.HUD_MiniMapRankCurrent;
  Analytics_EventDeathType = d.Analytics_EventDeathType;
  Analytics_EventDeathAccidentReason = d.Analytics_EventDeathAccidentReason;
  Rival_ShieldUp = d.Rival_ShieldUp;
  Rival_SideDead = d.Rival_SideDead;
  Race_RivalPositions = d.Race_RivalPositions;
  Race_MatchIsBoss = d.Race_MatchIsBoss;
  MP_PlayerStatus = d.MP_PlayerStatus;
  MP_MotorId = d.MP_MotorId;
  MP_RiderId = d.MP_RiderId;
  MP_ReferenceDelayFrame = d.MP_ReferenceDelayFrame;
  MP_SetSmoothMovementTarget = d.MP_SetSmoothMovementTarget;
  MP_SendMeleeHit = d.MP_SendMeleeHit;
}

}  // namespace game
