#pragma once
// The run manager's calls into parts of the game that come later (the HUD and its panels,
// the feedback overlay, the results page, dialogs and the menu shell; analytics, rewarded
// videos and notifications; the match client; the online controller's run logic; the
// helicopter). Each defaults to doing nothing (or the neutral answer) until the owner fills
// it in when it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "foundation/data/WeatherData.h"

namespace platform {
class GameObject;
}

namespace game {

class GameMultiplayerGroup;

// The numbers of one finished run that the results page shows.
struct StatisticsClass {
  float distance = 0.f;
  int acrobaticMovementsCount = 0;
  int earnedCoins = 0;
  int raceRewardCoin = 0;
  int jumpCount = 0;
  int rankStatic = 0;
  bool Win = false;
  int earnedScore = 0;
  int comboMovementsCount = 0;
  int destroyedGameObj = 0;
  int passedCheckPoints = 0;
  bool newRecord = false;
  int gameType = 0;
};

struct RunHooks {
  // ---- menu shell (UIManager) and pages
  // The pause pop-up's panel is showing.
  static inline std::function<bool()> PausePanel_IsShowing = [] { return false; };
  static inline std::function<void()> BikeStore_ClearItem = [] {};
  static inline std::function<void(const StatisticsClass&)> Results_Show = [](const StatisticsClass&) {};
  // The time-trial check-point pop-up: distance, level, score, reward.
  static inline std::function<void(float, int, int, int)> CheckPoint_Show = [](float, int, int, int) {};

  // ---- services
  static inline std::function<void(const std::string&)> Ads_RequestVideo = [](const std::string&) {};
  // EventPlayingGame(type name, location text).
  static inline std::function<void(const std::string&, const std::string&)> Analytics_EventPlayingGame =
      [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string&)> Analytics_EventPlayingMoto = [](const std::string&) {
  };
  static inline std::function<void(int)> Analytics_EventUsingControls = [](int) {};
  static inline std::function<void(const std::string&, int)> Analytics_EventUsingPowerup =
      [](const std::string&, int) {};
  static inline std::function<void(const std::string&, const std::string&)> Analytics_EventTimeTrialRecords =
      [](const std::string&, const std::string&) {};
  // ResourceCoinSource(coins, item, id).
  static inline std::function<void(int, int, int)> Analytics_ResourceCoinSource = [](int, int, int) {};
  static inline std::function<void(const std::string&, const std::string&)> Analytics_ProgressLevelsQuit =
      [](const std::string&, const std::string&) {};
  // The analytics name of a race resource id.
  static inline std::function<std::string(int)> Analytics_ResourceIdName = [](int id) {
    return std::to_string(id);
  };
  // Schedules a local notification group ("TimeTrial").
  static inline std::function<void(const std::string&)> Notifications_Schedule = [](const std::string&) {};

  // ---- multiplayer client
  static inline std::function<bool()> MP_IsCheckingConnection = [] { return false; };
  static inline std::function<void()> MP_CancelChekingConnection = [] {};
  // Sends a message (name, payload), reliable and ordered.
  static inline std::function<void(const std::string&, const std::string&)> MP_SendReliable =
      [](const std::string&, const std::string&) {};
  static inline std::function<void()> MP_SendDeathAnimate = [] {};
  // The server map's location and difficulty.
  static inline std::function<int()> MP_MapLocation = [] { return 0; };
  static inline std::function<int()> MP_MapDifficulty = [] { return 10; };
  // The back key was released this frame (matchmaking leave).
  static inline std::function<bool()> Input_BackReleased = [] { return false; };

  // ---- bike parts that come later (engine sound, skid particle)

  // ---- online controller's run logic. Its real set-up ends by calling the manager's Init;
  // until it exists the default does just that (see Manager.cpp).
  static inline std::function<void(GameMultiplayerGroup*, int)> Online_InitRace;

  static void Reset();
};

}  // namespace game
