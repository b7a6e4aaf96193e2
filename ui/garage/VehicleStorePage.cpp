/*
 * Runs the motorbike page: puts one catalogue entry on the stand and sets the buy, lock, video and
 * upgrade controls to fit its state. Show lists the items, and InitItemData then redraws
 * everything that depends on the shown motorbike, which makes it the place to go through after a
 * change of item. An upgrade passes through UIHelper's purchase call and returns in a callback
 * that raises the level, then refreshes the header, the upgrade button and the stat bars. Choosing
 * the item, building the model and moving the view are left to the GarageStorePage base, prepared
 * by SetUpStore in Awake.
 */
#include "ui/garage/VehicleStorePage.h"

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
#include "ui/menus/MainMenuPage.h"

NL_REGISTER_COMPONENT(game::VehicleStorePage, "VehicleStorePage");
NL_REGISTER_PAGE(game::VehicleStorePage, game::PagesEnum::Garage);

namespace game {

namespace {

VehiclesClass* Catalogue() {
  return VehicleStorePage::Catalog();
}

}  // namespace

// ---------------------------------------------------------------- stat bars and upgrade group

void VehicleStorePage::StateVehicleDataClass::SetValue(float state, float duration) {
  SetValue(state, maxValue, duration);
}

void VehicleStorePage::StateVehicleDataClass::SetValue(float state, float CustomMaxValue, float duration) {
  // A maximum of zero or less is replaced by 1, so the division is always defined. A state of 60
  // with a maximum of 100 fills the bar to 0.6.
  const float max = CustomMaxValue > 0.f ? CustomMaxValue : 1.f;
  garage::Fill(StateSlider, state / max, duration, stateSliderRoutine, true);
  // A plain value has no upgrade to compare with, so the bar behind it is drained.
  CloseUpgrade(duration);
}

void VehicleStorePage::StateVehicleDataClass::SetUpgrade(float state, float stateUpgrade, float duration) {
  // Both bars are divided by the same maximum, which makes them comparable: 60 now and 80 at the
  // last level give 0.6 in front of 0.8. Each has its own routine handle, so the two fills can run
  // side by side.
  const float max = maxValue > 0.f ? maxValue : 1.f;
  garage::Fill(StateSlider, state / max, duration, stateSliderRoutine, false);
  garage::Fill(StateUpgradeSlider, stateUpgrade / max, duration, stateUpgradeSliderRoutine, false);
}

void VehicleStorePage::StateVehicleDataClass::CloseUpgrade(float duration) {
  garage::Fill(StateUpgradeSlider, 0.f, duration, stateUpgradeSliderRoutine, true);
}

void VehicleStorePage::UpgradeButtonClass::Check(VehiclesClass::ItemClass* item) {
  // Null stands for the catalogue's current motorbike. If there is none either, the button and the
  // bars stay as they are.
  if (!item) {
    VehiclesClass* cat = Catalogue();
    item = cat ? cat->Current() : nullptr;
  }
  if (!item) return;
  const bool left = item->HaveUpgrade();
  garage::SetActive(upgradeRoot, left);
  garage::SetActive(upgradeRootFull, !left);
  if (left && priceTxt) priceTxt->set_text(std::to_string(item->NextUpgradePrice()));
  if (btn) btn->set_interactable(left);
  // The bars follow the upgrade level, so each check of the button also redraws them. They read
  // the shown motorbike themselves.
  if (VehicleStorePage* store = VehicleStorePage::Cached()) store->InitStatesParameters();
}

// ---------------------------------------------------------------- set-up

VehicleStorePage* VehicleStorePage::Existing() {
  if (VehicleStorePage* cached = Cached()) return cached;
  VehicleStorePage* found = platform::FindObjectOfType<VehicleStorePage>(true);
  // A store found by the search is kept in `instance`. When none is found nothing is stored, and
  // the next call searches again.
  if (found) instance.Reset(found);
  return found;
}

platform::Transform* VehicleStorePage::StandPoint() {
  // A store without a spawn point falls through to the search by name, just as a missing store
  // does.
  if (VehicleStorePage* store = Existing())
    if (store->spawnPointShow) return store->spawnPointShow.get();
  platform::GameObject* stand = garage::FindStageObject(garage::kStandName);
  return stand ? stand->transform() : nullptr;
}

void VehicleStorePage::Awake() {
  UIPage<VehicleStorePage>::Awake();
  SetUpStore();
  // No action is given for the lock here, unlike the weapon store, which opens a message with the
  // needed level.
  lockDialog.Init({}, "");
  if (upgradeBtn.btn) upgradeBtn.btn->onClick.AddListener([this] { Upgrade(); });

  auto caption = [](const platform::Ref<platform::Button>& b, const char* key) {
    if (!b) return;
    // The caption is looked up among the button's children, so a button that is not set or has no
    // text is passed over.
    if (auto* t = b->gameObject()->GetComponentInChildren<platform::Text>(true))
      t->set_text(garage::Text(key, t, false));
  };
  caption(leftArrow, "Previous");
  caption(rightArrow, "Next");
  caption(nextBtn, "Next");
  if (upgradeDescTxt) upgradeDescTxt->set_text(garage::Text("UpgradeGarageSlider", upgradeDescTxt.get()));
  if (speedSliderTxt) speedSliderTxt->set_text(garage::Text("SpeedGarageSlider", speedSliderTxt.get()));
  if (poweSliderTxt) poweSliderTxt->set_text(garage::Text("PowerGarageSlider", poweSliderTxt.get()));
  if (MotorNameTxT)
    if (UIHelper* helper = UIHelper::Instance()) helper->SetLanguageFont(MotorNameTxT.get(), true);
  if (freeRoundText) freeRoundText->set_text(garage::Text("UnlockByWatchingVideoAD", freeRoundText.get()));

  // Exactly one of the two buttons is active: next in quick play, back otherwise.
  const bool quick = garage::QuickPlay();
  garage::SetActive(nextBtn, quick);
  garage::SetActive(backBtn, !quick);
}

// ---------------------------------------------------------------- page

void VehicleStorePage::Show() {
  UIPage<VehicleStorePage>::Show();
  garage::SetActive(btnsRoot, true);
  // Items are listed and drawn before the view moves to the selection state, which also turns the
  // arrows on.
  InitItems();
  ChangeToSelectState();
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->DestroyPreviewItem();
}

void VehicleStorePage::Show(std::function<void()>) {
  Show();
  if (nextBtn) {
    // The old listeners are removed first, so showing the page repeatedly does not make one tap
    // change the page several times.
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
  }
}

void VehicleStorePage::Hide() {
  UIPage<VehicleStorePage>::Hide();
  garage::SetActive(btnsRoot, false);
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->BackToIndexStarter();
  // Cleared on leaving, so a video flag from this visit is not carried into the next.
  adVideoProccessing = false;
}

void VehicleStorePage::InitItems() {
  ListItems(true);
  InitItemData();
}

void VehicleStorePage::InitItemData() {
  VehiclesClass::ItemClass* item = TakeShownItem();
  if (!item) return;
  if (nameMotor) nameMotor->set_text(UIHelper::ContentText(item->GetName()));

  // From here the order matters: the model is rebuilt, then the lock and the variant row are put
  // away, and only then does ShowBuyOrLock set the state of this motorbike. Hiding the row also
  // frees its buttons for the next one.
  UpdateItemVisual();
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  ShowBuyOrLock(*item, usable, "popUpForLockedMotor");
  garage::SetActive(upgradeBtn.groupObject, usable);
  UIManager* ui = UIManager::Instance();
  // Comes after the line that follows `usable`, so that the reward stage hides the upgrade group
  // even for a usable motorbike.
  if (ui && ui->isShowingRewardStage) garage::SetActive(upgradeBtn.groupObject, false);
  // Called for a locked motorbike too, although its group is hidden, because this call also draws
  // the stat bars.
  upgradeBtn.Check(item);

  // A motorbike the videos already unlocked (waiting only for its level) offers no more.
  const bool offer = !usable && item->adNeeded > 0 && item->adRemainToUnlock() > 0 && !garage::English();
  if (offer && freeRoundText)
    freeRoundText->set_text(
        garage::Format("UnlockByWatchingVideoAD", std::to_string(item->adRemainToUnlock())));
  // Also called with false, which takes away an offer left by the motorbike shown before.
  ShowVideoOffer(offer);
}

void VehicleStorePage::ApplyUnlockBoughtItem(int index) {
  // When the base reports no purchase for this index, the page is left untouched.
  if (!BoughtBaseVariant(index)) return;
  garage::SetActive(upgradeBtn.groupObject, true);
  SelectItem();
}

void VehicleStorePage::ApplyUnlockItem() {
  VehiclesClass::ItemClass* item = ShownItem();
  if (!item) return;
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();
  // The item is unlocked first; then the buy dialog takes the place of the lock. The upgrade group
  // stays hidden, as this step does not make the purchase.
  item->UnlockItem(0);
  buyDialog.SetActive(true);
  lockDialog.SetActive(false);
  garage::SetActive(upgradeBtn.groupObject, false);
}

void VehicleStorePage::SelectItem() {
  SelectShown();
}

void VehicleStorePage::UpdateItemVisual(const platform::Prefab& g) {
  BuildModel(g);
}

void VehicleStorePage::ClearItem() {
  DestroyModel();
  garage::SetActive(shadowRoot, false);
}

void VehicleStorePage::Upgrade() {
  VehiclesClass* cat = Catalogue();
  UIHelper* helper = UIHelper::Instance();
  VehiclesClass::ItemClass* item = cat ? cat->Current() : nullptr;
  if (!item || !helper || !item->HaveUpgrade()) return;
  // The callback keeps this index and looks the motorbike up again when it runs, so the upgrade
  // goes to the one current at the tap even if another has been selected since.
  const int index = cat->Index();
  helper->BuyItemSimple(
      [this, index] {
        VehiclesClass* c = Catalogue();
        VehiclesClass::ItemClass* it = c ? c->GetCustomIndex(index) : nullptr;
        if (!it) return;
        // The level rises before the header and the button are redrawn, so that both read the new
        // state and the button shows the price of the following level.
        it->UpgradePurchase();
        if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
        upgradeBtn.Check(it);
        if (upgradeAnimator) upgradeAnimator->Play(ShowStateUpgradeState);
      },
      item->NextUpgradePrice());
}

void VehicleStorePage::InitStatesParameters() {
  VehiclesClass::ItemClass* item = ShownItem();
  if (!item) return;
  const float d = changeStateSliderDuration;
  // With an upgrade left, the bars show the present value against the one at the last level. At
  // the last level SetValue is used, which also empties the bar behind.
  if (item->HaveUpgrade()) {
    SpeedState.SetUpgrade(item->Speed(), item->SpeedFull(), d);
    BodyPowerState.SetUpgrade(item->BodyPower(), item->BodyPowerFull(), d);
  } else {
    SpeedState.SetValue(item->Speed(), d);
    HandlingState.SetValue(item->Handling(), d);
    BodyPowerState.SetValue(item->BodyPower(), d);
    BrakeState.SetValue(item->BrakePower(), d);
  }
}

// ---------------------------------------------------------------- views

void VehicleStorePage::ChangeToShowState() {
  // The arrows are off while the view orbits, so the motorbike cannot be changed with them until
  // ChangeToSelectState turns them on again.
  OrbitView(root);
  garage::SetActive(leftArrow, false);
  garage::SetActive(rightArrow, false);
}

void VehicleStorePage::ChangeToSelectState() {
  SelectView(0, root);
  garage::SetActive(leftArrow, true);
  garage::SetActive(rightArrow, true);
}

}  // namespace game
