/*
 * Runs the weapon page: one weapon on the stand, its power and reach as text and bars, and the
 * controls that fit whether it is usable. InitItemData is the full redraw, and listing the items
 * and both paths after a purchase end in it. Each redraw builds the model and restarts the routine
 * that prepares the stand's animator, since that routine works on the model just built. The set-up
 * of the store and of the stand in Awake has to come before the first redraw.
 */
#include "ui/garage/WeaponStorePage.h"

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

NL_REGISTER_COMPONENT(game::WeaponStorePage, "WeaponStorePage");
NL_REGISTER_PAGE(game::WeaponStorePage, game::PagesEnum::WeaponStore);

namespace game {

namespace {

WeaponClass* Catalogue() {
  return WeaponStorePage::Catalog();
}

// Where a weapon stands on the stand when a store draws it.
const platform::Vector3 kWeaponOnStand(0.f, 0.5f, 0.f);

}  // namespace

void WeaponStorePage::Awake() {
  UIPage<WeaponStorePage>::Awake();
  SetUpStore();
  // An animator that is already set wins; otherwise the one on the spawn point is used.
  if (!WeaponAnim && spawnPointShow)
    WeaponAnim.Reset(spawnPointShow->gameObject()->GetComponent<platform::Animator>());
  // The action reads the shown weapon when it runs, not now, so this one set-up serves every
  // weapon the player browses to.
  lockDialog.Init(
      [this] {
        WeaponClass::ItemClass* item = ShownItem();
        UIHelper* helper = UIHelper::Instance();
        if (item && helper) helper->LockedWeapon(std::to_string(item->neededLevel));
      },
      "");
  if (PowerTitle) PowerTitle->set_text(garage::Text("WeaponPower", PowerTitle.get()));
  if (LengthTitle) LengthTitle->set_text(garage::Text("WeaponLength", LengthTitle.get()));
  // A weapon's video gives one free round, not a count of videos to unlock.
  if (freeRoundText) freeRoundText->set_text(garage::Text("FreeRoundByWatchingVideoAD", freeRoundText.get()));
  // Comes after the animator fallback above, so the stand is set up with WeaponAnim already
  // resolved.
  SetUpStand();
}

void WeaponStorePage::InitItems() {
  // Quick play passes false here, where the motorbike store always passes true.
  ListItems(!garage::QuickPlay());
  InitItemData();
}

void WeaponStorePage::InitItemData() {
  WeaponClass::ItemClass* item = TakeShownItem();
  if (!item) return;
  if (nameCharacter)
    nameCharacter->set_text(UIHelper::ContentText(garage::English() ? item->name : item->persianName));
  if (PowerValue) PowerValue->set_text(std::to_string(item->weaponPower));
  // The bar is full at a power of 60, so a power of 30 fills half of it.
  if (PowerSlider) PowerSlider->set_fillAmount(static_cast<float>(item->weaponPower) / 60.f);
  if (LengthValue) {
    char buf[32];
    // The short format drops trailing zeros: 1.5 is written as "1.5" and 2 as "2", where
    // std::to_string would give six decimals.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(item->weaponRaduis));
    LengthValue->set_text(buf);
  }
  // The bar is full at a reach of 3, so 1.5 fills half of it.
  if (LengthSlider) LengthSlider->set_fillAmount(item->weaponRaduis / 3.f);

  UpdateItemVisual();
  // Has to follow UpdateItemVisual, so that the position goes to the new model and not to the one
  // it replaces.
  if (objTempShow) objTempShow->transform()->set_localPosition(kWeaponOnStand);
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  ShowBuyOrLock(*item, usable, "popUpForLockedWeapon");
  // Every condition must hold: the weapon is locked or unbought, its free round is unused, it
  // allows one, and the language is not English.
  ShowVideoOffer(!usable && !item->UsedFreeRound && item->canPlayFreeRound && !garage::English());

  garage::SetActive(stand.specialBtnsRoot, usable);
  // A special move still running from the previous weapon is stopped, and the buttons are then
  // made usable again.
  if (usable) StopCoroutine(stand.specialRoutines);
  stand.SetButtonsInteractable(true);
  InitAnimator();
}

void WeaponStorePage::ApplyUnlockBoughtItem(int index) {
  WeaponClass* cat = Catalogue();
  WeaponClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr;
  if (!item) return;
  item->Purchase();
  // The purchase belongs to weapon `index` even if the player has moved to another one. In that
  // case the special buttons are not forced on, and the redraw decides them for the weapon on the
  // stand.
  if (index != indexNow) {
    InitItemData();
    return;
  }
  garage::SetActive(stand.specialBtnsRoot, true);
  // Bought, the weapon is usable: draw it as such (equipped, its row shown).
  InitItemData();
}

void WeaponStorePage::SelectItem() {
  SelectShown();
}

void WeaponStorePage::UpdateItemVisual(const platform::Prefab& g) {
  BuildModel(g);
  InitAnimator();
}

void WeaponStorePage::InitAnimator() {
  // InitItemData gets here twice, through UpdateItemVisual and again at its end. Stopping the
  // earlier routine leaves a single one working on the stand.
  StopCoroutine(initAnimator_);
  platform::Ref<platform::GameObject> standObject(spawnPointShow ? spawnPointShow->gameObject() : nullptr);
  initAnimator_ = StartCoroutine(stand.InitAnimatorRoutine(objTempShow, standObject, [this] {
    // Asks for the shown weapon again when the routine calls back, and resets the count of
    // specials only if that weapon is usable.
    WeaponClass::ItemClass* item = ShownItem();
    if (item && item->freeOrBoughtItem()) stand.countOfSpecial = 0;
  }));
}

void WeaponStorePage::ChangeToShowState() {
  OrbitView(btnsRoot);
}

void WeaponStorePage::ChangeToSelectState() {
  SelectView(3, btnsRoot);
}

}  // namespace game
