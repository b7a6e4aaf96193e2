#pragma once
// The menus' calls into parts of the game that come later: the garage, the shop's
// neighbours (leaderboard, registration), the backend client, the match client, analytics
// and notifications. Each defaults to doing nothing (or the neutral answer) until its owner
// fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

namespace game {

struct MenuHooks {
  // ---- pop-ups of the account and the boards: mark the page, show, push the Hide.
  static inline std::function<void()> LeaderboardPopUp_Open = [] {};
  static inline std::function<void()> LoginRegister_Open = [] {};
  // The backend key of the time-trial / race leaderboard of a location.
  static inline std::function<std::string(int)> LeaderboardPopUp_TimetrialTableKey = [](int) {
    return std::string();
  };
  static inline std::function<std::string(int)> LeaderboardPopUp_RaceTableKey = [](int) {
    return std::string();
  };

  // ---- backend client
  // CommandSendScore(table key, user name, nickname, score, reply(success)).
  static inline std::function<void(const std::string&, const std::string&, const std::string&, int,
                                   std::function<void(bool)>)>
      ServerManager_CommandSendScore =
          [](const std::string&, const std::string&, const std::string&, int, std::function<void(bool)>) {};
  // CommandGetLeaderboard(table key, user name, rows, reply(success, first row's score or
  // -1 without rows)).
  static inline std::function<void(const std::string&, const std::string&, int,
                                   std::function<void(bool, int)>)>
      ServerManager_CommandGetLeaderboard =
          [](const std::string&, const std::string&, int, std::function<void(bool, int)>) {};

  // ---- notifications
  // Schedules a local notification of a group with the text put into it.
  static inline std::function<void(const std::string&, const std::string&)> Notifications_ScheduleWithText =
      [](const std::string&, const std::string&) {};

  static void Reset();
};

}  // namespace game
