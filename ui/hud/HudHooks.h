#pragma once
// The HUD's calls into parts of the UI that other pages own: the pause pop-up, the message
// dialog, the menu shell and stores, analytics and the match client. Each defaults to
// doing nothing (or the neutral answer; a dialog with an OK action is closed at once, so
// no run waits paused on a dialog nobody can see) until its owner fills it in when it
// starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Transform;
}

namespace game {

struct HudHooks {
  // ---- pause pop-up (PauseGamePopUp): shows the pause panel.
  static inline std::function<void()> PausePanel_Show = [] {};

  // ---- message dialog
  // An OK dialog with the text; `ok` runs after it closes by its button.
  static inline std::function<void(const std::string&, std::function<void()>)> Dialog_ShowOk =
      [](const std::string&, std::function<void()> ok) {
        if (ok) ok();
      };
  // A dialog with options: title, message, body image (a resourceSprs index, -1 none) and
  // the OK action.
  static inline std::function<void(const std::string&, const std::string&, int, std::function<void()>)>
      Dialog_ShowOption = [](const std::string&, const std::string&, int, std::function<void()> ok) {
        if (ok) ok();
      };
  // A message without buttons that closes itself after the seconds given.
  static inline std::function<void(const std::string&, float)> Dialog_ShowTimed = [](const std::string&,
                                                                                     float) {};
  static inline std::function<bool()> Dialog_IsShowing = [] { return false; };
  // The not-enough-coins dialog.
  static inline std::function<void()> Dialog_NeededCurrency = [] {};

  // Unlock dialogs with the item's name and icon (sprite name); the chapter-reward dialog
  // and its OK action.
  static inline std::function<void(const std::string&, const std::string&)> Dialog_UnlockCharacter =
      [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string&, const std::string&)> Dialog_UnlockMotor =
      [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string&, const std::string&)> Dialog_UnlockWeapon =
      [](const std::string&, const std::string&) {};
  static inline std::function<void(std::function<void()>)> Dialog_ChapterReward = [](std::function<void()>) {
  };

  // ---- menu shell and store pages (by PagesEnum number)
  static inline std::function<void(bool)> UIManager_Base = [](bool) {};
  static inline std::function<void(bool)> UIManager_ShowGarage = [](bool) {};
  static inline std::function<void(bool)> UIManager_SetRewardStage = [](bool) {};
  static inline std::function<void(int)> Store_SetRewardNextButton = [](int) {};
  // The store page's show point (the fireworks of a reward stage), or null.
  static inline std::function<platform::Transform*(int)> Store_ShowPoint = [](int) -> platform::Transform* {
    return nullptr;
  };
  // The page is on screen (shown and its animator object active).
  static inline std::function<bool(int)> Page_Activated = [](int) { return false; };

  // ---- analytics: ResourceCoinSink(coins, the run's resource item, the sink's name)
  static inline std::function<void(int, int, const std::string&)> Analytics_ResourceCoinSink =
      [](int, int, const std::string&) {};

  // ---- match controller and remote riders (online races)
  // The measured delay the connection check shows.
  static inline std::function<int()> MP_MultiplayerDelay = [] { return 0; };
  // The remote riders' transforms, for the online rank.
  static inline std::function<std::vector<platform::Transform*>()> MP_RemoteRiders = [] {
    return std::vector<platform::Transform*>{};
  };

  static void Reset();
};

}  // namespace game
