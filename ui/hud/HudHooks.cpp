#include "ui/hud/HudHooks.h"

namespace game {

void HudHooks::Reset() {
  PausePanel_Show = [] {};
  Dialog_ShowOk = [](const std::string&, std::function<void()> ok) {
    if (ok) ok();
  };
  Dialog_ShowOption = [](const std::string&, const std::string&, int, std::function<void()> ok) {
    if (ok) ok();
  };
  Dialog_ShowTimed = [](const std::string&, float) {};
  Dialog_IsShowing = [] { return false; };
  Dialog_NeededCurrency = [] {};
  Dialog_UnlockCharacter = [](const std::string&, const std::string&) {};
  Dialog_UnlockMotor = [](const std::string&, const std::string&) {};
  Dialog_UnlockWeapon = [](const std::string&, const std::string&) {};
  Dialog_ChapterReward = [](std::function<void()>) {};
  UIManager_Base = [](bool) {};
  UIManager_ShowGarage = [](bool) {};
  UIManager_SetRewardStage = [](bool) {};
  Store_SetRewardNextButton = [](int) {};
  Store_ShowPoint = [](int) -> platform::Transform* { return nullptr; };
  Page_Activated = [](int) { return false; };
  Analytics_ResourceCoinSink = [](int, int, const std::string&) {};
  MP_MultiplayerDelay = [] { return 0; };
  MP_RemoteRiders = [] { return std::vector<platform::Transform*>{}; };
}

}  // namespace game
