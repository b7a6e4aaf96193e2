#include "ui/garage/CharacterStorePage.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/garage/CameraGarageController.h"
#include "ui/garage/TypesItemPanel.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/menus/MainMenuPage.h"

NL_REGISTER_COMPONENT(game::CharacterStorePage, "CharacterStorePage");
NL_REGISTER_PAGE(game::CharacterStorePage, game::PagesEnum::CharacterStore);

namespace game {

namespace {

CharactersClass* Catalogue() {
  return CharacterStorePage::Catalog();
}

Settings::Language Edition() {
  return garage::English() ? Settings::Language::English : Settings::Language::Farsi;
}

}  // namespace

void CharacterStorePage::Awake() {
  UIPage<CharacterStorePage>::Awake();
  SetUpStore();
  lockDialog.Init(
      [this] {
        CharactersClass::ItemClass* item = ShownItem();
        UIHelper* helper = UIHelper::Instance();
        if (item && helper) helper->LockedCharacter(std::to_string(item->neededLevel));
      },
      "");
  if (stand.firstSpecialBtn)
    stand.firstSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::FIRSTSPECIAL); });
  if (stand.secondSpecialBtn)
    stand.secondSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::SECONDSPECIAL); });
  if (freeRoundText) freeRoundText->set_text(garage::Text("UnlockByWatchingVideoAD", freeRoundText.get()));
  if (nextBtn)
    if (auto* t = nextBtn->gameObject()->GetComponentInChildren<platform::Text>(true))
      t->set_text(garage::Text("Next", t, false));

  const bool quick = garage::QuickPlay();
  garage::SetActive(nextBtn, quick);
  if (quick) {
    garage::SetActive(backBtn, false);
    garage::SetActive(leftArrow, false);
    garage::SetActive(rightArrow, false);
  }
}

void CharacterStorePage::Update() {
  CharactersClass::ItemClass* item = ShownItem();
  if (!item || !show) return;
  stand.Tick(characterAnim.get(), item->freeOrBoughtItem(),
             [this](const std::string& s) { SpecialAnimate(s); });
}

void CharacterStorePage::Show() {
  UIPage<CharacterStorePage>::Show();
  garage::SetActive(btnsRoot, true);
  garage::SetActive(stand.specialBtnsRoot, false);
  garage::SetActive(shadowRoot, true);
  if (VehicleStorePage* motor = VehicleStorePage::Instance()) motor->ClearItem();
  if (nextBtn) {
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
  }
  InitItems();
  ChangeToSelectState();
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->DestroyPreviewItem();
}

void CharacterStorePage::Show(std::function<void()>) {
  Show();
}

void CharacterStorePage::Hide() {
  UIPage<CharacterStorePage>::Hide();
  garage::SetActive(btnsRoot, false);
  garage::SetActive(stand.specialBtnsRoot, false);
  ClearItem();
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->Init();
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->BackToIndexStarter();
  garage::SetActive(shadowRoot, false);
  adVideoProccessing = false;
}

void CharacterStorePage::InitItems() {
  ListItems(!garage::QuickPlay());
  InitItemData();
}

void CharacterStorePage::InitItemData() {
  CharactersClass::ItemClass* item = TakeShownItem();
  if (!item) return;
  if (nameCharacter) {
    const CharactersClass::ItemClass::Type* outfit = item->TypeNow();
    nameCharacter->set_text(outfit ? outfit->GetName(Edition()) : item->GetName());
  }

  UpdateItemVisual();
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  ShowBuyOrLock(*item, usable, "popUpForLockedCharacter");

  const bool offer = !usable && item->adNeeded > 0 && item->adRemainToUnlock() > 0 && !garage::English();
  if (offer && freeRoundText)
    freeRoundText->set_text(
        garage::Format("UnlockByWatchingVideoAD", std::to_string(item->adRemainToUnlock())));
  ShowVideoOffer(offer);

  garage::SetActive(stand.specialBtnsRoot, usable);
  if (usable && characterAnim) characterAnim->Play(StandAnimation::BYEBYE);
  StopCoroutine(stand.specialRoutines);
  stand.SetButtonsInteractable(true);
  InitAnimator();
}

void CharacterStorePage::ApplyUnlockBoughtItem(int index) {
  CharactersClass* cat = Catalogue();
  CharactersClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr;
  if (!item) return;
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();
  item->Purchase(0);
  if (index != indexNow) {
    InitItemData();
    return;
  }
  buyDialog.SetActive(false);
  lockDialog.SetActive(false);
  garage::SetActive(stand.specialBtnsRoot, true);
  SelectItem();
}

void CharacterStorePage::SelectItem() {
  if (SelectShown() && characterAnim) characterAnim->SetTrigger(StandAnimation::BYEBYE);
}

void CharacterStorePage::UpdateItemVisual(const platform::Prefab& g) {
  BuildModel(g);
  characterAnim.Reset(spawnPointShow ? spawnPointShow->gameObject()->GetComponent<platform::Animator>()
                                     : nullptr);
  InitAnimator();
}

void CharacterStorePage::ClearItem() {
  DestroyModel();
  stand.lastChangeAnimate = 0.f;
}

void CharacterStorePage::SpecialAnimate(const std::string& StateName) {
  StopCoroutine(stand.specialRoutines);
  stand.specialRoutines = StartCoroutine(stand.SpecialRoutine(characterAnim, StateName, true));
}

void CharacterStorePage::InitAnimator() {
  CharactersClass* cat = Catalogue();
  if (characterAnim && cat) characterAnim->set_runtimeAnimatorController(cat->SetCharacterAnimator(indexNow));
  StopCoroutine(initAnimator_);
  platform::Ref<platform::GameObject> standObject(spawnPointShow ? spawnPointShow->gameObject() : nullptr);
  initAnimator_ = StartCoroutine(stand.InitAnimatorRoutine(objTempShow, standObject, [this] {
    CharactersClass::ItemClass* item = ShownItem();
    const bool usable = item && item->freeOrBoughtItem();
    if (characterAnim) {
      if (usable) characterAnim->Play(StandAnimation::BYEBYE);
      characterAnim->SetBool("Special", usable);
    }
    stand.countOfSpecial = 0;
  }));
}

void CharacterStorePage::ChangeToShowState() {
  OrbitView(btnsRoot);
}

void CharacterStorePage::ChangeToSelectState() {
  SelectView(0, btnsRoot);
}

}  // namespace game
