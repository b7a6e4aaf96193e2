#pragma once
// The rider and weapon stores: a garage store whose stand animates the shown item (idles,
// now and then a special animation, two buttons that start one) and that takes the stand
// for itself while shown, giving it back to the main menu's preview when it hides.
// Besides what GarageStorePage asks, a store gives:
//   platform::Animator* StandAnimator();   the stand's animator
//   static constexpr bool kPlaySpecialState; whether a special button plays its state
#include <functional>
#include <string>

#include "ui/garage/GarageStorePage.h"
#include "ui/garage/StandAnimation.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/menus/MainMenuPage.h"

namespace game {

template <class T, class Catalogue, Catalogue DatabaseManager::*Member>
class StandStorePage : public GarageStorePage<T, Catalogue, Member> {
  using Base = GarageStorePage<T, Catalogue, Member>;

 public:
  StandAnimation stand;

  void Update() override {
    auto* item = this->ShownItem();
    if (!item || !this->show) return;
    stand.Tick(this->Self().StandAnimator(), item->freeOrBoughtItem(),
               [this](const std::string& s) { SpecialAnimate(s); });
  }

  void Show() override {
    UIPage<T>::Show();
    garage::SetActive(this->btnsRoot, true);
    garage::SetActive(stand.specialBtnsRoot, false);
    garage::SetActive(this->shadowRoot, true);
    if (VehicleStorePage* motor = VehicleStorePage::Instance()) motor->ClearItem();
    if (this->nextBtn) {
      this->nextBtn->onClick.RemoveAllListeners();
      this->nextBtn->onClick.AddListener([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
    }
    this->Self().InitItems();
    this->Self().ChangeToSelectState();
    if (MainMenuPage* menu = MainMenuPage::Instance()) menu->DestroyPreviewItem();
  }
  void Show(std::function<void()>) { Show(); }

  void Hide() override {
    UIPage<T>::Hide();
    garage::SetActive(this->btnsRoot, false);
    garage::SetActive(stand.specialBtnsRoot, false);
    ClearItem();
    if (MainMenuPage* menu = MainMenuPage::Instance()) menu->Init();
    if (CameraGarageController* cam = CameraGarageController::Instance()) cam->BackToIndexStarter();
    garage::SetActive(this->shadowRoot, false);
    this->adVideoProccessing = false;
  }

  void ClearItem() {
    this->DestroyModel();
    stand.lastChangeAnimate = 0.f;
  }

  void SpecialAnimate(const std::string& StateName) {
    this->StopCoroutine(stand.specialRoutines);
    platform::Ref<platform::Animator> anim(this->Self().StandAnimator());
    stand.specialRoutines = this->StartCoroutine(stand.SpecialRoutine(anim, StateName, T::kPlaySpecialState));
  }

 protected:
  // The set-up both stores end with: the special buttons, the captions and, in quick play,
  // the next button in place of the back button and the arrows.
  void SetUpStand() {
    if (stand.firstSpecialBtn)
      stand.firstSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::FIRSTSPECIAL); });
    if (stand.secondSpecialBtn)
      stand.secondSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::SECONDSPECIAL); });
    if (this->nextBtn)
      if (auto* t = this->nextBtn->gameObject()->template GetComponentInChildren<platform::Text>(true))
        t->set_text(garage::Text("Next", t, false));
    const bool quick = garage::QuickPlay();
    garage::SetActive(this->nextBtn, quick);
    if (quick) {
      garage::SetActive(this->backBtn, false);
      garage::SetActive(this->leftArrow, false);
      garage::SetActive(this->rightArrow, false);
    }
  }
};

}  // namespace game
