/*
 * Presents one character at a time in the store. InitItemData redraws the screen for the shown
 * item: name, model, buy or lock controls, video offer and greeting. The character's animator sits
 * on the spawn point, not on the model, so each rebuild fetches it again and InitAnimator sets its
 * controller and restarts a routine that finishes the pose.
 */
#include "ui/garage/CharacterStorePage.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/garage/CameraGarageController.h"
#include "ui/garage/TypesItemPanel.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/menus/MainMenuPage.h"

// The name must match the key in UIPage's path table, or Instance() cannot build this screen when
// the scene has none.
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
  // Comes first so that the shared instance is set before the store is set up.
  UIPage<CharacterStorePage>::Awake();
  SetUpStore();
  lockDialog.Init(
      [this] {
        // Looked up when the callback runs, so the level belongs to the item shown at that moment.
        CharactersClass::ItemClass* item = ShownItem();
        UIHelper* helper = UIHelper::Instance();
        if (item && helper) helper->LockedCharacter(std::to_string(item->neededLevel));
      },
      "");
  SetUpStand();
}

void CharacterStorePage::InitItems() {
  ListItems(!garage::QuickPlay());
  InitItemData();
}

void CharacterStorePage::InitItemData() {
  CharactersClass::ItemClass* item = TakeShownItem();
  // With no item to show, the screen keeps its present contents.
  if (!item) return;
  if (nameCharacter) {
    // The chosen outfit's name takes precedence over the character's own.
    const CharactersClass::ItemClass::Type* outfit = item->TypeNow();
    nameCharacter->set_text(UIHelper::ContentText(outfit ? outfit->GetName(Edition()) : item->GetName()));
  }

  UpdateItemVisual();
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  ShowBuyOrLock(*item, usable, "popUpForLockedCharacter");

  // With adNeeded 3 and 1 remaining, a locked character gets the offer with a 1 in its text. At 0
  // remaining, or in English, there is none.
  const bool offer = !usable && item->adNeeded > 0 && item->adRemainToUnlock() > 0 && !garage::English();
  if (offer && freeRoundText)
    freeRoundText->set_text(
        garage::Format("UnlockByWatchingVideoAD", std::to_string(item->adRemainToUnlock())));
  // Called with false too, so the offer of the item shown before does not linger.
  ShowVideoOffer(offer);

  garage::SetActive(stand.specialBtnsRoot, usable);
  if (usable && characterAnim) characterAnim->Play(StandAnimation::BYEBYE);
  StopCoroutine(stand.specialRoutines);
  // The routine stopped above cannot carry out its remaining steps, so the buttons are enabled
  // here.
  stand.SetButtonsInteractable(true);
  InitAnimator();
}

void CharacterStorePage::ApplyUnlockBoughtItem(int index) {
  if (!BoughtBaseVariant(index)) return;
  garage::SetActive(stand.specialBtnsRoot, true);
  SelectItem();
}

void CharacterStorePage::SelectItem() {
  if (SelectShown() && characterAnim) characterAnim->SetTrigger(StandAnimation::BYEBYE);
}

void CharacterStorePage::UpdateItemVisual(const platform::Prefab& g) {
  BuildModel(g);
  // Fetched after the model is built; a missing spawn point clears the reference, and later uses
  // test for that.
  characterAnim.Reset(spawnPointShow ? spawnPointShow->gameObject()->GetComponent<platform::Animator>()
                                     : nullptr);
  InitAnimator();
}

void CharacterStorePage::InitAnimator() {
  CharactersClass* cat = Catalogue();
  if (characterAnim && cat) characterAnim->set_runtimeAnimatorController(cat->SetCharacterAnimator(indexNow));
  // InitItemData gets here twice, through UpdateItemVisual and directly; stopping the first
  // routine leaves just one to finish.
  StopCoroutine(initAnimator_);
  platform::Ref<platform::GameObject> standObject(spawnPointShow ? spawnPointShow->gameObject() : nullptr);
  initAnimator_ = StartCoroutine(stand.InitAnimatorRoutine(objTempShow, standObject, [this] {
    // Read again when the routine calls back, since the item may have been bought or changed since
    // it started.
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
