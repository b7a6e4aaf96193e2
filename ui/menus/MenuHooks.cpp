#include "ui/menus/MenuHooks.h"

namespace game {

namespace {

struct Defaults {
  decltype(MenuHooks::HUDPage_SetController) HUDPage_SetController = MenuHooks::HUDPage_SetController;
  decltype(MenuHooks::VehicleStorePage_ClearItem) VehicleStorePage_ClearItem =
      MenuHooks::VehicleStorePage_ClearItem;
  decltype(MenuHooks::VehicleStorePage_SetNextAction) VehicleStorePage_SetNextAction =
      MenuHooks::VehicleStorePage_SetNextAction;
  decltype(MenuHooks::LeaderboardPopUp_Open) LeaderboardPopUp_Open = MenuHooks::LeaderboardPopUp_Open;
  decltype(MenuHooks::LoginRegister_Open) LoginRegister_Open = MenuHooks::LoginRegister_Open;
  decltype(MenuHooks::LeaderboardPopUp_TimetrialTableKey) LeaderboardPopUp_TimetrialTableKey =
      MenuHooks::LeaderboardPopUp_TimetrialTableKey;
  decltype(MenuHooks::LeaderboardPopUp_RaceTableKey) LeaderboardPopUp_RaceTableKey =
      MenuHooks::LeaderboardPopUp_RaceTableKey;
  decltype(MenuHooks::ServerManager_Exists) ServerManager_Exists = MenuHooks::ServerManager_Exists;
  decltype(MenuHooks::ServerManager_VersionChecked) ServerManager_VersionChecked =
      MenuHooks::ServerManager_VersionChecked;
  decltype(MenuHooks::ServerManager_CommandSendScore) ServerManager_CommandSendScore =
      MenuHooks::ServerManager_CommandSendScore;
  decltype(MenuHooks::ServerManager_CommandGetLeaderboard) ServerManager_CommandGetLeaderboard =
      MenuHooks::ServerManager_CommandGetLeaderboard;
  decltype(MenuHooks::MultiPlayerManager_ResetData) MultiPlayerManager_ResetData =
      MenuHooks::MultiPlayerManager_ResetData;
  decltype(MenuHooks::MatchController_ResetPlayersReady) MatchController_ResetPlayersReady =
      MenuHooks::MatchController_ResetPlayersReady;
  decltype(MenuHooks::MatchController_JoinGame) MatchController_JoinGame =
      MenuHooks::MatchController_JoinGame;
  decltype(MenuHooks::GameMultiplayerGroup_MyRank) GameMultiplayerGroup_MyRank =
      MenuHooks::GameMultiplayerGroup_MyRank;
  decltype(MenuHooks::Analytics_NewDimension01) Analytics_NewDimension01 =
      MenuHooks::Analytics_NewDimension01;
  decltype(MenuHooks::Analytics_EventOpenZelvarGames) Analytics_EventOpenZelvarGames =
      MenuHooks::Analytics_EventOpenZelvarGames;
  decltype(MenuHooks::Notifications_ScheduleWithText) Notifications_ScheduleWithText =
      MenuHooks::Notifications_ScheduleWithText;
};

const Defaults& Initial() {
  static const Defaults d;
  return d;
}

// Taken at load time, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Initial();

}  // namespace

void MenuHooks::Reset() {
  const Defaults& d = Initial();
  HUDPage_SetController = d.HUDPage_SetController;
  VehicleStorePage_ClearItem = d.VehicleStorePage_ClearItem;
  VehicleStorePage_SetNextAction = d.VehicleStorePage_SetNextAction;
  LeaderboardPopUp_Open = d.LeaderboardPopUp_Open;
  LoginRegister_Open = d.LoginRegister_Open;
  LeaderboardPopUp_TimetrialTableKey = d.LeaderboardPopUp_TimetrialTableKey;
  LeaderboardPopUp_RaceTableKey = d.LeaderboardPopUp_RaceTableKey;
  ServerManager_Exists = d.ServerManager_Exists;
  ServerManager_VersionChecked = d.ServerManager_VersionChecked;
  ServerManager_CommandSendScore = d.ServerManager_CommandSendScore;
  ServerManager_CommandGetLeaderboard = d.ServerManager_CommandGetLeaderboard;
  MultiPlayerManager_ResetData = d.MultiPlayerManager_ResetData;
  MatchController_ResetPlayersReady = d.MatchController_ResetPlayersReady;
  MatchController_JoinGame = d.MatchController_JoinGame;
  GameMultiplayerGroup_MyRank = d.GameMultiplayerGroup_MyRank;
  Analytics_NewDimension01 = d.Analytics_NewDimension01;
  Analytics_EventOpenZelvarGames = d.Analytics_EventOpenZelvarGames;
  Notifications_ScheduleWithText = d.Notifications_ScheduleWithText;
}

}  // namespace game
