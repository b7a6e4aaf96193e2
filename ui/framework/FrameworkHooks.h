#pragma once
// The page framework's and the dialogs' calls into parts of the game that come later: the
// main menu's set-up, the shop's rating page, the analytics events and the match client.
// Each defaults to doing nothing (or the neutral answer) until its owner fills it in when
// it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

namespace game {

struct FrameworkHooks {
  // ---- main menu: its Init, and the garage stage of its motorbike visual
  // (StageActivate with the quick-play flag).
  static inline std::function<void()> MainMenu_Init = [] {};
  static inline std::function<void(bool)> MainMenu_StageActivate = [](bool) {};

  // ---- shop: its rate-us page.
  static inline std::function<void()> StorePopUp_OpenRateUs = [] {};

  // ---- analytics: a page opened (its analytics name); the shop entered (direction).
  static inline std::function<void(const std::string&)> Analytics_EventOpeningPage = [](const std::string&) {
  };
  static inline std::function<void(const std::string&)> Analytics_EventOpenShop = [](const std::string&) {};

  // ---- match client: logged in to the match server; send the profile record.
  static inline std::function<bool()> MatchController_LoginToServer = [] { return false; };
  static inline std::function<void()> MatchController_UpdateProfileData = [] {};

  static void Reset();
};

}  // namespace game
