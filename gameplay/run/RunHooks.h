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
  // ---- input
  // The back key was released this frame (matchmaking leave).
  static inline std::function<bool()> Input_BackReleased = [] { return false; };

  static void Reset();
};

}  // namespace game
