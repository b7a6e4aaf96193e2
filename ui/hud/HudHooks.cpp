/*
 * Gives each hook a fresh callable rather than an empty function, because calling an empty
 * std::function throws std::bad_function_call.
 */
#include "ui/hud/HudHooks.h"

namespace game {

void HudHooks::Reset() {
  PausePanel_Show = [] {};
  Store_SetRewardNextButton = [](int) {};
  Store_ShowPoint = [](int) -> platform::Transform* { return nullptr; };
  Analytics_ResourceCoinSink = [](int, int, const std::string&) {};
  MP_MultiplayerDelay = [] { return 0; };
  MP_RemoteRiders = [] { return std::vector<platform::Transform*>{}; };
}

}  // namespace game
