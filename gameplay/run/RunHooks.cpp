#include "gameplay/run/RunHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(RunHooks::PausePanel_IsShowing) PausePanel_IsShowing = RunHooks::PausePanel_IsShowing;
  decltype(RunHooks::Results_Show) Results_Show = RunHooks::Results_Show;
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
  decltype(RunHooks::Ads_RequestVideo) Ads_RequestVideo = RunHooks::Ads_RequestVideo;
  decltype(RunHooks::Analytics_EventPlayingGame) Analytics_EventPlayingGame =
      RunHooks::Analytics_EventPlayingGame;
  decltype(RunHooks::Analytics_EventPlayingMoto) Analytics_EventPlayingMoto =
      RunHooks::Analytics_EventPlayingMoto;
  decltype(RunHooks::Analytics_EventUsingControls) Analytics_EventUsingControls =
      RunHooks::Analytics_EventUsingControls;
  decltype(RunHooks::Analytics_EventUsingPowerup) Analytics_EventUsingPowerup =
      RunHooks::Analytics_EventUsingPowerup;
  decltype(RunHooks::Analytics_EventTimeTrialRecords) Analytics_EventTimeTrialRecords =
      RunHooks::Analytics_EventTimeTrialRecords;
  decltype(RunHooks::Analytics_ResourceCoinSource) Analytics_ResourceCoinSource =
      RunHooks::Analytics_ResourceCoinSource;
  decltype(RunHooks::Analytics_ProgressLevelsQuit) Analytics_ProgressLevelsQuit =
      RunHooks::Analytics_ProgressLevelsQuit;
  decltype(RunHooks::Analytics_ResourceIdName) Analytics_ResourceIdName = RunHooks::Analytics_ResourceIdName;
  decltype(RunHooks::Notifications_Schedule) Notifications_Schedule = RunHooks::Notifications_Schedule;
  decltype(RunHooks::MP_IsCheckingConnection) MP_IsCheckingConnection = RunHooks::MP_IsCheckingConnection;
  decltype(RunHooks::MP_CancelChekingConnection) MP_CancelChekingConnection =
      RunHooks::MP_CancelChekingConnection;
  decltype(RunHooks::MP_SendReliable) MP_SendReliable = RunHooks::MP_SendReliable;
  decltype(RunHooks::MP_SendDeathAnimate) MP_SendDeathAnimate = RunHooks::MP_SendDeathAnimate;
  decltype(RunHooks::MP_MapLocation) MP_MapLocation = RunHooks::MP_MapLocation;
  decltype(RunHooks::MP_MapDifficulty) MP_MapDifficulty = RunHooks::MP_MapDifficulty;
  decltype(RunHooks::Input_BackReleased) Input_BackReleased = RunHooks::Input_BackReleased;
  decltype(RunHooks::Online_InitRace) Online_InitRace = RunHooks::Online_InitRace;
  decltype(RunHooks::Online_ContinueShow) Online_ContinueShow = RunHooks::Online_ContinueShow;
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
  PausePanel_IsShowing = d.PausePanel_IsShowing;
  Results_Show = d.Results_Show;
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
  Ads_RequestVideo = d.Ads_RequestVideo;
  Analytics_EventPlayingGame = d.Analytics_EventPlayingGame;
  Analytics_EventPlayingMoto = d.Analytics_EventPlayingMoto;
  Analytics_EventUsingControls = d.Analytics_EventUsingControls;
  Analytics_EventUsingPowerup = d.Analytics_EventUsingPowerup;
  Analytics_EventTimeTrialRecords = d.Analytics_EventTimeTrialRecords;
  Analytics_ResourceCoinSource = d.Analytics_ResourceCoinSource;
  Analytics_ProgressLevelsQuit = d.Analytics_ProgressLevelsQuit;
  Analytics_ResourceIdName = d.Analytics_ResourceIdName;
  Notifications_Schedule = d.Notifications_Schedule;
  MP_IsCheckingConnection = d.MP_IsCheckingConnection;
  MP_CancelChekingConnection = d.MP_CancelChekingConnection;
  MP_SendReliable = d.MP_SendReliable;
  MP_SendDeathAnimate = d.MP_SendDeathAnimate;
  MP_MapLocation = d.MP_MapLocation;
  MP_MapDifficulty = d.MP_MapDifficulty;
  Input_BackReleased = d.Input_BackReleased;
  Online_InitRace = d.Online_InitRace;
  Online_ContinueShow = d.Online_ContinueShow;
}

}  // namespace game
