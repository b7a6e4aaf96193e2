#pragma once
// The match controller's calls into the user interface, which comes later: the HUD's
// online panel, the timed message of the dialog, the pause pop-up's way out of a match and
// the main menu. Each defaults to doing nothing until its owner fills it in when it
// starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

namespace game {

struct MatchHooks {
  // ---- HUD online panel (HUDPage.Multiplayer)
  static inline std::function<void(int)> HUD_UpdateMatchMakingTime = [](int) {};
  static inline std::function<void(const std::string&)> HUD_UsersInRoomMatchMaking = [](const std::string&) {
  };
  static inline std::function<void(bool)> HUD_GameReady = [](bool) {};
  // The matchmaking timer, started with its intro in whole seconds.
  static inline std::function<void(int)> HUD_StartMatchMakingTimer = [](int) {};
  // The connection-check text ("Cheking Connection{0} {1}").
  static inline std::function<void()> HUD_StartConnectionCheck = [] {};
  // The start countdown from this many seconds.
  static inline std::function<void(int)> HUD_StartCountdown = [](int) {};

  // ---- dialog: a timed message (text, seconds)
  static inline std::function<void(const std::string&, float)> Dialog_TimedMessage = [](const std::string&,
                                                                                        float) {};
  // ---- pause pop-up: MultiplayerCanceled(message); an empty message shows no dialog
  static inline std::function<void(const std::string&)> Pause_MultiplayerCanceled = [](const std::string&) {};
  // ---- main menu: its page hidden for the join, and the players-online count
  static inline std::function<void()> MainMenu_Hide = [] {};
  static inline std::function<void(int)> MainMenu_ClientsCount = [](int) {};

  static void Reset();
};

}  // namespace game
