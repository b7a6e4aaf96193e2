#pragma once
// The settings pop-up: sound effects and music on or off, the steering scheme, the credits
// and the maker's other games. The stored switches apply when the game starts
// (ApplyStoredSettings), not only once the panel has been opened.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/UIPage.h"

namespace game {

class SettingsPopUp : public UIPageMinimal<SettingsPopUp> {
 public:
  static inline const std::string PageAddress = "SettingsPopUp";
  static constexpr float kMusicVolume = 0.8f;

  platform::Ref<platform::Button> sfxBtn, musicBtn;
  platform::Ref<platform::Button> buttonControllerBtn, simpleControllerBtn, gyroControllerBtn;
  platform::Ref<platform::Button> creditsBtn, creditsBlackScreenBtn;
  platform::Ref<platform::Animator> creditsAnimator;
  platform::Color buttonActiveColor{1.f, 1.f, 1.f, 1.f};
  platform::Color buttonDeactiveColor{0.45f, 0.45f, 0.45f, 1.f};
  bool AudioMute = false;
  bool MusicMute = false;
  int controllerType = 1;
  platform::Ref<platform::Image> sfxBtnnBack, musicBtnBtnBack, controllerBtnBack, simpleBtnBack, gyrorBtnBack;
  platform::Ref<platform::Button> moreGamesVX1, moreGamesVX2, moreGamesTessaroo, moreGamesBrindlecourt,
      moreGamesFlintmarrow;
  std::string MoreGamesAddress;
  bool fpsMode = false;
  int MoreGamesIndex = 0;

  // The stored mute switches and steering scheme, applied to the audio, the HUD and the run
  // manager. Called at start-up and by the panel's first frame.
  static void ApplyStoredSettings();
  // The steering scheme's flags on the run manager (when there is one).
  static void ApplyControllerFlags(int value);

  void Awake() override;
  void Start() override;
  void Show() override;

  void SetAudio();
  void SetMusic();
  void SetController(int value);
  void SetControllerButton() { SetController(0); }
  void SetControllerSimple() { SetController(1); }
  void SetControllerGyro() { SetController(2); }
  void OpenCredits();
  void OpenUrl();
  void OpenUrl(int id);

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("sfxBtn", sfxBtn);
    v("musicBtn", musicBtn);
    v("buttonControllerBtn", buttonControllerBtn);
    v("simpleControllerBtn", simpleControllerBtn);
    v("gyroControllerBtn", gyroControllerBtn);
    v("creditsBtn", creditsBtn);
    v("creditsBlackScreenBtn", creditsBlackScreenBtn);
    v("creditsAnimator", creditsAnimator);
    v("buttonActiveColor", buttonActiveColor);
    v("buttonDeactiveColor", buttonDeactiveColor);
    v("moreGamesVX1", moreGamesVX1);
    v("moreGamesVX2", moreGamesVX2);
    v("moreGamesTessaroo", moreGamesTessaroo);
    v("moreGamesBrindlecourt", moreGamesBrindlecourt);
    v("moreGamesFlintmarrow", moreGamesFlintmarrow);
    v("MoreGamesAddress", MoreGamesAddress);
  }

 private:
  void Tint();
  void FindBacks();
};

}  // namespace game
