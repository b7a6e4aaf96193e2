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

struct RunHooks {
  // ---- menu shell (UIManager) and pages

  // ---- HUD
  static inline std::function<void()> HUD_Show = [] {};
  static inline std::function<void()> HUD_Hide = [] {};
  static inline std::function<void(float)> HUD_SetOldRecord = [](float) {};
  static inline std::function<void()> HUD_SetNewRecordText = [] {};
  static inline std::function<void()> HUD_HideRankBadge = [] {};
  static inline std::function<void()> HUD_MiniMapClearGame = [] {};
  static inline std::function<void()> HUD_ResetMultiplayerPanel = [] {};
  static inline std::function<void()> HUD_HideCollectPanel = [] {};
  static inline std::function<void()> HUD_HideBossTimer = [] {};
  static inline std::function<void()> HUD_HideHealthBar = [] {};
  static inline std::function<void(float)> HUD_SetHealth = [](float) {};
  // The pause button takes touches (off while a slow motion runs).
  static inline std::function<void(bool)> HUD_PauseButtonInteractable = [](bool) {};
  // Readouts: distance, speed, difficulty tenth, play time.
  static inline std::function<void(float, int, int, int)> HUD_Readouts = [](float, int, int, int) {};
  // Quick-play result panel: win, race reward.
  static inline std::function<void(bool, int)> HUD_FastResultShow = [](bool, int) {};
  // Feedback overlay's ShowHudFX(text, slot).
  static inline std::function<void(const std::string&, int)> Feedback_ShowHudFX = [](const std::string&,
                                                                                     int) {};

  // ---- input
  // The back key was released this frame (matchmaking leave).
  static inline std::function<bool()> Input_BackReleased = [] { return false; };

  // ---- bike parts that come later (engine sound, skid particle)

  static void Reset();
};

}  // namespace game
