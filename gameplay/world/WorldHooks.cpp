#include "gameplay/world/WorldHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(WorldHooks::Online_Exists) Online_Exists = WorldHooks::Online_Exists;
  decltype(WorldHooks::Online_GameEnd) Online_GameEnd = WorldHooks::Online_GameEnd;
  decltype(WorldHooks::Online_EndRaceGroup) Online_EndRaceGroup = WorldHooks::Online_EndRaceGroup;
  decltype(WorldHooks::MP_RiderOfCollider) MP_RiderOfCollider = WorldHooks::MP_RiderOfCollider;
  decltype(WorldHooks::MP_RemoteFinished) MP_RemoteFinished = WorldHooks::MP_RemoteFinished;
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
  Online_Exists = d.Online_Exists;
  Online_GameEnd = d.Online_GameEnd;
  Online_EndRaceGroup = d.Online_EndRaceGroup;
  MP_RiderOfCollider = d.MP_RiderOfCollider;
  MP_RemoteFinished = d.MP_RemoteFinished;
  Garage_SpawnPointShow = d.Garage_SpawnPointShow;
}

}  // namespace game
