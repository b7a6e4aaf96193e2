#include "gameplay/world/WorldHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(WorldHooks::RaceGroup_Match) RaceGroup_Match = WorldHooks::RaceGroup_Match;
  decltype(WorldHooks::RaceGroup_EndRaceGroup) RaceGroup_EndRaceGroup = WorldHooks::RaceGroup_EndRaceGroup;
  decltype(WorldHooks::RaceGroup_EnemyPassRaceEnding) RaceGroup_EnemyPassRaceEnding =
      WorldHooks::RaceGroup_EnemyPassRaceEnding;
  decltype(WorldHooks::RaceGroup_AddMultiPlayersPassed) RaceGroup_AddMultiPlayersPassed =
      WorldHooks::RaceGroup_AddMultiPlayersPassed;
  decltype(WorldHooks::Online_Exists) Online_Exists = WorldHooks::Online_Exists;
  decltype(WorldHooks::Online_GameEnd) Online_GameEnd = WorldHooks::Online_GameEnd;
  decltype(WorldHooks::Online_EndRaceGroup) Online_EndRaceGroup = WorldHooks::Online_EndRaceGroup;
  decltype(WorldHooks::MP_RiderOfCollider) MP_RiderOfCollider = WorldHooks::MP_RiderOfCollider;
  decltype(WorldHooks::MP_RemoteFinished) MP_RemoteFinished = WorldHooks::MP_RemoteFinished;
  decltype(WorldHooks::Rival_SetLimitRoadWidth) Rival_SetLimitRoadWidth = WorldHooks::Rival_SetLimitRoadWidth;
  decltype(WorldHooks::Rival_NitroProcces) Rival_NitroProcces = WorldHooks::Rival_NitroProcces;
  decltype(WorldHooks::Rival_HealthProcces) Rival_HealthProcces = WorldHooks::Rival_HealthProcces;
  decltype(WorldHooks::Rival_ShieldProcces) Rival_ShieldProcces = WorldHooks::Rival_ShieldProcces;
  decltype(WorldHooks::Rival_EndRace) Rival_EndRace = WorldHooks::Rival_EndRace;
  decltype(WorldHooks::Rival_FrontDeadUnlessBoss) Rival_FrontDeadUnlessBoss =
      WorldHooks::Rival_FrontDeadUnlessBoss;
  decltype(WorldHooks::HUD_CollectItemShow) HUD_CollectItemShow = WorldHooks::HUD_CollectItemShow;
  decltype(WorldHooks::Feedback_NitroTimer) Feedback_NitroTimer = WorldHooks::Feedback_NitroTimer;
  decltype(WorldHooks::Garage_SpawnPointShow) Garage_SpawnPointShow = WorldHooks::Garage_SpawnPointShow;
};

const Defaults& Saved() {
  static const Defaults d;
  return d;
}

// Taken during static initialisation, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Saved();

}  // namespace

void WorldHooks::Reset() {
  const Defaults& d = Saved();
  RaceGroup_Match = d.RaceGroup_Match;
  RaceGroup_EndRaceGroup = d.RaceGroup_EndRaceGroup;
  RaceGroup_EnemyPassRaceEnding = d.RaceGroup_EnemyPassRaceEnding;
  RaceGroup_AddMultiPlayersPassed = d.RaceGroup_AddMultiPlayersPassed;
  Online_Exists = d.Online_Exists;
  Online_GameEnd = d.Online_GameEnd;
  Online_EndRaceGroup = d.Online_EndRaceGroup;
  MP_RiderOfCollider = d.MP_RiderOfCollider;
  MP_RemoteFinished = d.MP_RemoteFinished;
  Rival_SetLimitRoadWidth = d.Rival_SetLimitRoadWidth;
  Rival_NitroProcces = d.Rival_NitroProcces;
  Rival_HealthProcces = d.Rival_HealthProcces;
  Rival_ShieldProcces = d.Rival_ShieldProcces;
  Rival_EndRace = d.Rival_EndRace;
  Rival_FrontDeadUnlessBoss = d.Rival_FrontDeadUnlessBoss;
  HUD_CollectItemShow = d.HUD_CollectItemShow;
  Feedback_NitroTimer = d.Feedback_NitroTimer;
  Garage_SpawnPointShow = d.Garage_SpawnPointShow;
}

}  // namespace game
