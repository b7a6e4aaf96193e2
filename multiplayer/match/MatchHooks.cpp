/*
 * Puts the match controller's interface hooks back to their do-nothing state. Saved() holds one
 * copy of the hooks, kTaken has it made during static initialisation, and Reset() assigns it back,
 * so the copy must exist before an owner installs its own function.
 */
#include "multiplayer/match/MatchHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(MatchHooks::HUD_UpdateMatchMakingTime) HUD_UpdateMatchMakingTime =
      MatchHooks::HUD_UpdateMatchMakingTime;
  decltype(MatchHooks::HUD_UsersInRoomMatchMaking) HUD_UsersInRoomMatchMaking =
      MatchHooks::HUD_UsersInRoomMatchMaking;
  decltype(MatchHooks::HUD_GameReady) HUD_GameReady = MatchHooks::HUD_GameReady;
  decltype(MatchHooks::HUD_StartMatchMakingTimer) HUD_StartMatchMakingTimer =
      MatchHooks::HUD_StartMatchMakingTimer;
  decltype(MatchHooks::HUD_StartConnectionCheck) HUD_StartConnectionCheck =
      MatchHooks::HUD_StartConnectionCheck;
  decltype(MatchHooks::HUD_StartCountdown) HUD_StartCountdown = MatchHooks::HUD_StartCountdown;
  decltype(MatchHooks::Dialog_TimedMessage) Dialog_TimedMessage = MatchHooks::Dialog_TimedMessage;
  decltype(MatchHooks::Pause_MultiplayerCanceled) Pause_MultiplayerCanceled =
      MatchHooks::Pause_MultiplayerCanceled;
  decltype(MatchHooks::MainMenu_Hide) MainMenu_Hide = MatchHooks::MainMenu_Hide;
  decltype(MatchHooks::MainMenu_ClientsCount) MainMenu_ClientsCount = MatchHooks::MainMenu_ClientsCount;
};

const Defaults& Saved() {
  static const Defaults d;
  return d;
}

// Calls Saved() at start-up, after the header's inline hooks are set up. Without it the first
// Reset() would make the copy, and would keep functions already installed.
[[maybe_unused]] const Defaults& kTaken = Saved();

}  // namespace

// A new hook needs a member in Defaults and a line here, or it keeps its owner's function after a
// reset.
void MatchHooks::Reset() {
  const Defaults& d = Saved();
  HUD_UpdateMatchMakingTime = d.HUD_UpdateMatchMakingTime;
  HUD_UsersInRoomMatchMaking = d.HUD_UsersInRoomMatchMaking;
  HUD_GameReady = d.HUD_GameReady;
  HUD_StartMatchMakingTimer = d.HUD_StartMatchMakingTimer;
  HUD_StartConnectionCheck = d.HUD_StartConnectionCheck;
  HUD_StartCountdown = d.HUD_StartCountdown;
  Dialog_TimedMessage = d.Dialog_TimedMessage;
  Pause_MultiplayerCanceled = d.Pause_MultiplayerCanceled;
  MainMenu_Hide = d.MainMenu_Hide;
  MainMenu_ClientsCount = d.MainMenu_ClientsCount;
}

}  // namespace game
