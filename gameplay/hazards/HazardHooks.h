#pragma once
// The hazards' calls into parts of the game that come later: the race controller's rivals
// (a blast knocks them down) and the match controller's shared clock (online meteor
// showers). Each defaults to the neutral answer until its owner fills it in when it starts.
// Reset() puts every hook back (tests).
#include <functional>
#include <vector>

namespace platform {
class GameObject;
}

namespace game {

struct HazardHooks {
  // The race controller's live rivals, the boss left out (empty without a race).
  static inline std::function<std::vector<platform::GameObject*>()> Race_LiveRivalsButBoss = [] {
    return std::vector<platform::GameObject*>{};
  };

  static void Reset();
};

}  // namespace game
