#pragma once
// The main menu between runs, in front of the garage stage with the selected motorbike and
// rider. It leads to the stores, the shop and the leaderboard, and into a run through the
// environment picker, the level map or the online race; it plays the menu music, starts
// quick-play races by itself, hints at coins after long play and checks the app version.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class VehicleVisualSettingController;

class MainMenuPage : public UIPage<MainMenuPage> {
 public:
  static inline const std::string PageAddress = "MainMenu";
  // The store page of a GooglePlay build (the other two stores' are the build settings').
  static inline const std::string StoreAddressGooglePlay =
      "https://play.google.com/store/apps/details?id=com.nitrolane.game";
  // The coins hint: after this much play (game seconds) with fewer coins than this.
  static constexpr float kCoinsHintPlayTime = 200.f;
  static constexpr int kCoinsHintBelow = 500;
  static constexpr float kQuickPlayGuard = 3.f;    // game seconds
  static constexpr float kVersionCheckWait = 4.f;  // game seconds

  // A message in both editions.
  struct EditionText {
    std::string persian, english;
    // The edition's text, Persian shaped for display as the text store's are.
    std::string Get() const;
    template <class V>
    void Fields(V& v) {
      v("persian", persian);
      v("english", english);
    }
  };

  platform::Ref<VehicleVisualSettingController> motorVisual;
  platform::Ref<platform::GameObject> shadowRoot;
  platform::Ref<platform::Button> shopBtn, leaderBoardBtn, garageBtn, characterBtn, weaponBtn;
  platform::Ref<platform::Text> garageTxt, characteTxt, weaponTxt, leaderboardTxt;
  platform::Ref<platform::Button> playMissionBtn, playLevelBtn, playTimetrialBtn, playMultiplayerBtn;
  platform::Ref<platform::Text> playMissionTxt, playlevelTxt, playTimetrialTxt, playMultiplayerTxt;
  platform::Ref<platform::Text> textClientsCount;
  platform::Ref<platform::GameObject> popupRegisterRoot;
  platform::Ref<platform::Button> popupRegisterYes, popupRegisterNo;
  EditionText updateNormalNeeded, updateForceNeeded;
  bool firstShowDebug = false;
  platform::RoutineHandle quickRoutine;
  int TempLocationIndex = 0;

  PagesEnum Page() const override { return PagesEnum::MainMenu; }

  void Awake() override;
  void Start() override;
  void Show() override;
  void Hide() override;
  void ShowEndAnimation() override;

  void Init();
  void DestroyPreviewItem();
  void PlayMultiplayer();
  void set_ClientsCount(int count);
  void CheckVer();
  void ShowNormalUpdateMessage(bool force);
  void UpdateGame();
  void ClickSFX();
  void SetNextGarageAction();
  // The address UpdateGame opens for this build's store.
  static std::string UpdateAddress();
  // The garage stage's bike, rider and weapon model (the authored one, else the one on the
  // menu shell's garage stage).
  VehicleVisualSettingController* Preview();
  // True while a quick-play start runs (its 3 s guard included).
  bool QuickStartRunning() const;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("motorVisual", motorVisual);
    v("shadowRoot", shadowRoot);
    v("shopBtn", shopBtn);
    v("leaderBoardBtn", leaderBoardBtn);
    v("garageBtn", garageBtn);
    v("characterBtn", characterBtn);
    v("weaponBtn", weaponBtn);
    v("garageTxt", garageTxt);
    v("characteTxt", characteTxt);
    v("weaponTxt", weaponTxt);
    v("leaderboardTxt", leaderboardTxt);
    v("playMissionBtn", playMissionBtn);
    v("playMissionTxt", playMissionTxt);
    v("playLevelBtn", playLevelBtn);
    v("playlevelTxt", playlevelTxt);
    v("playTimetrialBtn", playTimetrialBtn);
    v("playTimetrialTxt", playTimetrialTxt);
    v("playMultiplayerBtn", playMultiplayerBtn);
    v("playMultiplayerTxt", playMultiplayerTxt);
    v("textClientsCount", textClientsCount);
    v("popupRegisterRoot", popupRegisterRoot);
    v("popupRegisterYes", popupRegisterYes);
    v("popupRegisterNo", popupRegisterNo);
    v("updateNormalNeeded", updateNormalNeeded);
    v("updateForceNeeded", updateForceNeeded);
  }

 private:
  platform::Routine QuickFirstPlay();
  platform::Routine CheckDelayVer();
  platform::Routine BuildPreview(bool waitFrame);
  platform::Routine GarageIdle();
  void CoinsHint();
  void HideRegisterPrompt();
  bool quickRunning_ = false;
};

}  // namespace game
