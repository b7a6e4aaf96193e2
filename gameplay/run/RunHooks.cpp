#include "gameplay/run/RunHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(RunHooks::HUD_Show) HUD_Show = RunHooks::HUD_Show;
  decltype(RunHooks::HUD_Hide) HUD_Hide = RunHooks::HUD_Hide;
  decltype(RunHooks::HUD_SetOldRecord) HUD_SetOldRecord = RunHooks::HUD_SetOldRecord;
  decltype(RunHooks::HUD_SetNewRecordText) HUD_SetNewRecordText = RunHooks::HUD_SetNewRecordText;
  decltype(RunHooks::HUD_HideRankBadge) HUD_HideRankBadge = RunHooks::HUD_HideRankBadge;
  decltype(RunHooks::HUD_MiniMapClearGame) HUD_MiniMapClearGame = RunHooks::HUD_MiniMapClearGame;
  decltype(RunHooks::HUD_ResetMultiplayerPanel) HUD_ResetMultiplayerPanel =
      RunHooks::HUD_ResetMultiplayerPanel;
  decltype(RunHooks::HUD_HideCollectPanel) HUD_HideCollectPanel = RunHooks::HUD_HideCollectPanel;
  decltype(RunHooks::HUD_HideBossTimer) HUD_HideBossTimer = RunHooks::HUD_HideBossTimer;
  decltype(RunHooks::HUD_HideHealthBar) HUD_HideHealthBar = RunHooks::HUD_HideHealthBar;
  decltype(RunHooks::HUD_SetHealth) HUD_SetHealth = RunHooks::HUD_SetHealth;
  decltype(RunHooks::HUD_PauseButtonInteractable) HUD_PauseButtonInteractable =
      RunHooks::HUD_PauseButtonInteractable;
  decltype(RunHooks::HUD_Readouts) HUD_Readouts = RunHooks::HUD_Readouts;
  decltype(RunHooks::HUD_FastResultShow) HUD_FastResultShow = RunHooks::HUD_FastResultShow;
  decltype(RunHooks::Feedback_ShowHudFX) Feedback_ShowHudFX = RunHooks::Feedback_ShowHudFX;
  decltype(RunHooks::Input_BackReleased) Input_BackReleased = RunHooks::Input_BackReleased;
};

const Defaults& Initial() {
  static const Defaults d;
  return d;
}

// Taken at load time, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Initial();

}  // namespace

void RunHooks::Reset() {
  const Defaults& d = Initial();
  HUD_Show = d.HUD_Show;
  HUD_Hide = d.HUD_Hide;
  HUD_SetOldRecord = d.HUD_SetOldRecord;
  HUD_SetNewRecordText = d.HUD_SetNewRecordText;
  HUD_HideRankBadge = d.HUD_HideRankBadge;
  HUD_MiniMapClearGame = d.HUD_MiniMapClearGame;
  HUD_ResetMultiplayerPanel = d.HUD_ResetMultiplayerPanel;
  HUD_HideCollectPanel = d.HUD_HideCollectPanel;
  HUD_HideBossTimer = d.HUD_HideBossTimer;
  HUD_HideHealthBar = d.HUD_HideHealthBar;
  HUD_SetHealth = d.HUD_SetHealth;
  HUD_PauseButtonInteractable = d.HUD_PauseButtonInteractable;
  HUD_Readouts = d.HUD_Readouts;
  HUD_FastResultShow = d.HUD_FastResultShow;
  Feedback_ShowHudFX = d.Feedback_ShowHudFX;
  Input_BackReleased = d.Input_BackReleased;
}

}  // namespace game
