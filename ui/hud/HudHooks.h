#pragma once
// The HUD's calls into parts of the game that other pages own: the pause pop-up, the
// stores, analytics and the match client. Each defaults to doing nothing (or the neutral
// answer) until its owner fills it in when it starts. Reset() puts every hook back (tests).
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

  // ---- store pages (by PagesEnum number): the reward stage's next button
  static inline std::function<void(int)> Store_SetRewardNextButton = [](int) {};
  // The store page's show point (the fireworks of a reward stage), or null.
  static inline std::function<platform::Transform*(int)> Store_ShowPoint = [](int) -> platform::Transform* {
    return nullptr;
  };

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
