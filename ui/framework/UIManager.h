#pragma once
// The menu shell: the header bar (coins, score, level, name and the settings, shop and
// profile buttons), the garage stage and the 3D menu room, and the switch Base(true/false)
// between the menu and a running game. Found in the UI scene.
#include "foundation/utility/SceneSingleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/PagesEnum.h"

namespace game {

class UIManager : public SceneSingleton<UIManager> {
 public:
  platform::Ref<platform::Text> coinTxt;
  platform::Ref<platform::Text> scoreTxt;
  platform::Ref<platform::Button> settingsBtn;
  platform::Ref<platform::Button> storeBtn;
  platform::Ref<platform::Button> profileBtn;
  platform::Ref<platform::Text> ProfileName;
  platform::Ref<platform::Animator> baseAnimator;
  platform::Ref<platform::Animator> headerAnimator;
  platform::Ref<platform::GameObject> garageRoot;
  platform::Ref<platform::Camera> garageCamera;
  platform::Ref<platform::GameObject> glowFX;
  platform::Ref<platform::Text> LevelText;
  platform::Ref<platform::Image> LevelSlider;
  platform::Ref<platform::Animator> LevelUpgradeFX;
  platform::Ref<platform::Animator> UpdateCoinFX;
  // The menu is up (the ad manager reads it).
  bool isShowingMenu = false;
  // A store is open as a quick-play reward stage: a page change leaves the HUD shown.
  bool isShowingRewardStage = false;

  // The 3D menu room, while it exists.
  platform::GameObject* MainMenuRoom() const { return mainMenuRoom_.get(); }

  // The pre-shaped Persian label for a player without a nickname.
  static inline const std::string PersianGuestLabel = "! ﻥﺎﻤﻬﯿﻣ ﻦﮑﯾﺯﺎﺑ ";

  // Menu on (true) or off (false).
  void Base(bool show);
  void UpdateHeader();
  void HeaderEnable();
  void ShowGarage(bool value);
  void LoadGameMenuRoom();
  float GetLevelSlider() const;
  void SetLevelSlider(float value);
  void UpgradeLevelFX();
  void UpgradeCoinFX();
  // Marks the shop page, shows the shop and pushes its Hide.
  void GoToShop();
  void OpenRateUsCafeBazaar();
  void OpenRateUsMyket();

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("coinTxt", coinTxt);
    v("scoreTxt", scoreTxt);
    v("settingsBtn", settingsBtn);
    v("storeBtn", storeBtn);
    v("profileBtn", profileBtn);
    v("ProfileName", ProfileName);
    v("baseAnimator", baseAnimator);
    v("headerAnimator", headerAnimator);
    v("garageRoot", garageRoot);
    v("garageCamera", garageCamera);
    v("glowFX", glowFX);
    v("LevelText", LevelText);
    v("LevelSlider", LevelSlider);
    v("LevelUpgradeFX", LevelUpgradeFX);
    v("UpdateCoinFX", UpdateCoinFX);
  }

 private:
  platform::Ref<platform::GameObject> mainMenuRoom_;
};

}  // namespace game
