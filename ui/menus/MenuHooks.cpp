/*
 * Keeps a copy of every hook's default and writes the copies back on Reset. The copies are made
 * during static initialisation, after the hooks themselves, because the header that defines them
 * is included above.
 */
#include "ui/menus/MenuHooks.h"

namespace game {

namespace {

// Each member initialiser copies the hook's value at the moment of construction, so a Defaults
// built after an owner had assigned a hook would preserve that owner's function.
struct Defaults {
  decltype(MenuHooks::LeaderboardPopUp_Open) LeaderboardPopUp_Open = MenuHooks::LeaderboardPopUp_Open;
  decltype(MenuHooks::LoginRegister_Open) LoginRegister_Open = MenuHooks::LoginRegister_Open;
  decltype(MenuHooks::LeaderboardPopUp_TimetrialTableKey) LeaderboardPopUp_TimetrialTableKey =
      MenuHooks::LeaderboardPopUp_TimetrialTableKey;
  decltype(MenuHooks::LeaderboardPopUp_RaceTableKey) LeaderboardPopUp_RaceTableKey =
      MenuHooks::LeaderboardPopUp_RaceTableKey;
  decltype(MenuHooks::ServerManager_CommandSendScore) ServerManager_CommandSendScore =
      MenuHooks::ServerManager_CommandSendScore;
  decltype(MenuHooks::ServerManager_CommandGetLeaderboard) ServerManager_CommandGetLeaderboard =
      MenuHooks::ServerManager_CommandGetLeaderboard;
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

// A new hook needs a member in Defaults and a line here, or Reset leaves it as its owner set it.
void MenuHooks::Reset() {
  const Defaults& d = Initial();
  LeaderboardPopUp_Open = d.LeaderboardPopUp_Open;
  LoginRegister_Open = d.LoginRegister_Open;
  LeaderboardPopUp_TimetrialTableKey = d.LeaderboardPopUp_TimetrialTableKey;
  LeaderboardPopUp_RaceTableKey = d.LeaderboardPopUp_RaceTableKey;
  ServerManager_CommandSendScore = d.ServerManager_CommandSendScore;
  ServerManager_CommandGetLeaderboard = d.ServerManager_CommandGetLeaderboard;
  Notifications_ScheduleWithText = d.Notifications_ScheduleWithText;
}

}  // namespace game
