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
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? &db->VehiclesProfile : nullptr;
}

int BasePrice(const VehiclesClass::ItemClass& item) {
  return item.types.empty() ? 0 : item.types.front().price;
}

}  // namespace

// ---------------------------------------------------------------- stat bars and upgrade group

void VehicleStorePage::StateVehicleDataClass::SetValue(float state, float duration) {
  SetValue(state, maxValue, duration);
}

void VehicleStorePage::StateVehicleDataClass::SetValue(float state, float CustomMaxValue, float duration) {
  const float max = CustomMaxValue > 0.f ? CustomMaxValue : 1.f;
  garage::Fill(StateSlider, state / max, duration, stateSliderRoutine, true);
  CloseUpgrade(duration);
}

void VehicleStorePage::StateVehicleDataClass::SetUpgrade(float state, float stateUpgrade, float duration) {
  const float max = maxValue > 0.f ? maxValue : 1.f;
  garage::Fill(StateSlider, state / max, duration, stateSliderRoutine, false);
  garage::Fill(StateUpgradeSlider, stateUpgrade / max, duration, stateUpgradeSliderRoutine, false);
}

void VehicleStorePage::StateVehicleDataClass::CloseUpgrade(float duration) {
  garage::Fill(StateUpgradeSlider, 0.f, duration, stateUpgradeSliderRoutine, true);
}

void VehicleStorePage::UpgradeButtonClass::Check(VehiclesClass::ItemClass* item) {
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
  if (VehicleStorePage* store = VehicleStorePage::Cached()) store->InitStatesParameters();
}

// ---------------------------------------------------------------- set-up

VehicleStorePage* VehicleStorePage::Existing() {
  if (VehicleStorePage* cached = Cached()) return cached;
  VehicleStorePage* found = platform::FindObjectOfType<VehicleStorePage>(true);
  if (found) instance.Reset(found);
  return found;
}

platform::Transform* VehicleStorePage::StandPoint() {
  if (VehicleStorePage* store = Existing())
    if (store->spawnPointShow) return store->spawnPointShow.get();
  platform::GameObject* stand = garage::FindStageObject(garage::kStandName);
  return stand ? stand->transform() : nullptr;
}

void VehicleStorePage::Awake() {
  UIPage<VehicleStorePage>::Awake();
  if (!spawnPointShow)
    if (platform::GameObject* go = garage::FindStageObject(garage::kStandName))
      spawnPointShow.Reset(go->transform());
  if (!shadowRoot) shadowRoot.Reset(garage::FindStageObject(garage::kShadowName));
  buyDialog.Init([this] { OpenBuyDialog(); }, "");
  lockDialog.Init({}, "");
  if (leftArrow)
    leftArrow->onClick.AddListener([this] {
      ChangeItem(false);
      garage::PlaySwipe();
    });
  if (rightArrow)
    rightArrow->onClick.AddListener([this] {
      ChangeItem(true);
      garage::PlaySwipe();
    });
  if (freeRoundButton) freeRoundButton->onClick.AddListener([this] { ShowAdFreeRound(); });
  if (orbitModeBtn)
    orbitModeBtn->onClick.AddListener([this] {
      ChangeToShowState();
      garage::PlayClick();
    });
  if (upgradeBtn.btn) upgradeBtn.btn->onClick.AddListener([this] { Upgrade(); });

  auto caption = [](const platform::Ref<platform::Button>& b, const char* key) {
    if (!b) return;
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

  const bool quick = garage::QuickPlay();
  garage::SetActive(nextBtn, quick);
  garage::SetActive(backBtn, !quick);
}

// ---------------------------------------------------------------- page

void VehicleStorePage::Show() {
  UIPage<VehicleStorePage>::Show();
  garage::SetActive(btnsRoot, true);
  InitItems();
  ChangeToSelectState();
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->DestroyPreviewItem();
}

void VehicleStorePage::Show(std::function<void()>) {
  Show();
  if (nextBtn) {
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
  }
}

void VehicleStorePage::Hide() {
  UIPage<VehicleStorePage>::Hide();
  garage::SetActive(btnsRoot, false);
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->BackToIndexStarter();
  adVideoProccessing = false;
}

VehiclesClass::ItemClass* VehicleStorePage::ShownItem() const {
  VehiclesClass* cat = Catalogue();
  if (!cat || cat->Items.empty()) return nullptr;
  const int i = std::clamp(indexNow, 0, static_cast<int>(cat->Items.size()) - 1);
  return &cat->Items[static_cast<size_t>(i)];
}

void VehicleStorePage::UpdateArrows() {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  garage::SetActive(leftArrow, ItemIndexNow != 0);
  garage::SetActive(rightArrow, ItemIndexNow != last);
}

void VehicleStorePage::InitItems() {
  garage::SetActive(shadowRoot, true);
  VehiclesClass* cat = Catalogue();
  const int count = cat ? static_cast<int>(cat->Items.size()) : 0;
  itemListShow.clear();
  for (int i = 0; i < count; ++i) itemListShow.push_back(i);
  // A stored selection comes from outside: keep it inside the catalogue.
  ItemIndexNow = count > 0 ? std::clamp(cat->Index(), 0, count - 1) : 0;
  UpdateArrows();
  UIManager* ui = UIManager::Instance();
  if (ui && ui->isShowingRewardStage) {
    garage::SetActive(leftArrow, false);
    garage::SetActive(rightArrow, false);
  }
  InitItemData();
}

void VehicleStorePage::InitItemData() {
  if (itemListShow.empty()) return;
  ItemIndexNow = std::clamp(ItemIndexNow, 0, static_cast<int>(itemListShow.size()) - 1);
  indexNow = itemListShow[static_cast<size_t>(ItemIndexNow)];
  VehiclesClass::ItemClass* item = ShownItem();
  if (!item) return;
  if (nameMotor) nameMotor->set_text(item->GetName());

  UpdateItemVisual();
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  if (item->freeOrBoughtItem()) {
    buyDialog.SetActive(false);
    lockDialog.SetActive(false);
    SelectItem();
    garage::SetActive(upgradeBtn.groupObject, true);
  } else if (garage::XPLevel() < item->neededLevel) {
    buyDialog.SetActive(false);
    garage::SetActive(upgradeBtn.groupObject, false);
    lockDialog.Activate(garage::Format("popUpForLockedMotor", std::to_string(item->neededLevel)));
  } else {
    garage::SetActive(upgradeBtn.groupObject, false);
    // The buy button grants the base colour, so it shows (and charges) that colour's price.
    buyDialog.Activate(std::to_string(BasePrice(*item)), [this] { OpenBuyDialog(); });
  }
  UIManager* ui = UIManager::Instance();
  if (ui && ui->isShowingRewardStage) garage::SetActive(upgradeBtn.groupObject, false);
  upgradeBtn.Check(item);

  // A motorbike the videos already unlocked (waiting only for its level) offers no more.
  const bool offer =
      !item->freeOrBoughtItem() && item->adNeeded > 0 && item->adRemainToUnlock() > 0 && !garage::English();
  garage::SetActive(freeRoundRoot, offer);
  if (offer && freeRoundText)
    freeRoundText->set_text(
        garage::Format("UnlockByWatchingVideoAD", std::to_string(item->adRemainToUnlock())));
  if (!adVideoProccessing) {
    garage::SetActive(freeRoundMessage, false);
    garage::SetActive(freeRoundButton, true);
  }
}

void VehicleStorePage::OpenBuyDialog() {
  VehiclesClass::ItemClass* item = ShownItem();
  UIHelper* helper = UIHelper::Instance();
  if (!item || !helper) return;
  // Taken now: an arrow pressed while the dialog hides must not change what is bought.
  const int index = indexNow;
  helper->BuyItem([this, index] { ApplyUnlockBoughtItem(index); }, BasePrice(*item));
}

void VehicleStorePage::ApplyUnlockBoughtItem(int index) {
  VehiclesClass* cat = Catalogue();
  VehiclesClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr;
  if (!item) return;
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();
  item->Purchase(0);
  if (index != indexNow) {
    InitItemData();
    return;
  }
  buyDialog.SetActive(false);
  lockDialog.SetActive(false);
  garage::SetActive(upgradeBtn.groupObject, true);
  SelectItem();
}

void VehicleStorePage::ApplyUnlockItem() {
  VehiclesClass::ItemClass* item = ShownItem();
  if (!item) return;
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();
  item->UnlockItem(0);
  buyDialog.SetActive(true);
  lockDialog.SetActive(false);
  garage::SetActive(upgradeBtn.groupObject, false);
}

void VehicleStorePage::SelectItem() {
  if (garage::QuickPlay()) return;
  VehiclesClass* cat = Catalogue();
  VehiclesClass::ItemClass* item = ShownItem();
  if (!cat || !item) return;
  if (m_TypesItemPanel) {
    m_TypesItemPanel->Show(*item);
    if (TypeItem* selected = m_TypesItemPanel->ItemSelected()) selected->Select();
  }
  cat->Select(indexNow);
}

void VehicleStorePage::ChangeItem(bool next) {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  if (next && ItemIndexNow < last)
    ++ItemIndexNow;
  else if (!next && ItemIndexNow > 0)
    --ItemIndexNow;
  UpdateArrows();
  InitItemData();
}

void VehicleStorePage::UpdateItemVisual(const platform::Prefab& g) {
  VehiclesClass::ItemClass* item = ShownItem();
  const platform::Prefab prefab = !g.empty() ? g : (item ? item->Item() : platform::Prefab{});
  garage::BuildOnStand(objTempShow, prefab, spawnPointShow.get());
}

void VehicleStorePage::ClearItem() {
  if (objTempShow) platform::Destroy(objTempShow.get());
  objTempShow.Reset(nullptr);
  garage::SetActive(shadowRoot, false);
}

void VehicleStorePage::Upgrade() {
  VehiclesClass* cat = Catalogue();
  UIHelper* helper = UIHelper::Instance();
  VehiclesClass::ItemClass* item = cat ? cat->Current() : nullptr;
  if (!item || !helper || !item->HaveUpgrade()) return;
  const int index = cat->Index();
  helper->BuyItemSimple(
      [this, index] {
        VehiclesClass* c = Catalogue();
        VehiclesClass::ItemClass* it = c ? c->GetCustomIndex(index) : nullptr;
        if (!it) return;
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
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(2);
  garage::SetActive(root, false);
  if (BackManager* back = BackManager::Instance()) back->AddAction([this] { ChangeToSelectState(); });
  garage::SetActive(leftArrow, false);
  garage::SetActive(rightArrow, false);
}

void VehicleStorePage::ChangeToSelectState() {
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(0);
  garage::SetActive(root, true);
  garage::SetActive(leftArrow, true);
  garage::SetActive(rightArrow, true);
}

// ---------------------------------------------------------------- rewarded video

void VehicleStorePage::ShowAdFreeRound() {
  if (adVideoProccessing) return;
  garage::SetActive(freeRoundMessage, true);
  garage::SetActive(freeRoundButton, false);
  adVideoProccessing = true;
  // The video pays for the motorbike it was asked for, even if the arrows moved since.
  const int index = indexNow;
  platform::Ref<VehicleStorePage> self(this);
  garage::RequestRewardedVideo("MotorUnlock", [self, index] {
    VehicleStorePage* page = self.get();
    if (!page || !page->show || !page->isActiveAndEnabled()) return;
    VehiclesClass* cat = Catalogue();
    if (VehiclesClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr) item->AdSeen();
    garage::SetActive(page->freeRoundMessage, false);
    garage::SetActive(page->freeRoundRoot, false);
    page->adVideoProccessing = false;
    page->InitItemData();
  });
}

void VehicleStorePage::SetRewardNextButton() {
  if (UIManager* ui = UIManager::Instance()) ui->isShowingRewardStage = false;
  if (nextBtn) {
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([this] {
      Hide();
      PageChanger::ChangePage(PagesEnum::MainMenu);
    });
  }
}

// ---------------------------------------------------------------- variants

void VehicleStorePage::VariantTap(TypeItem* button, int index) {
  VehiclesClass::ItemClass* item = ShownItem();
  if (!button || !item || index < 0 || index >= static_cast<int>(item->types.size())) return;
  const VehiclesClass::ItemClass::Type& v = item->types[static_cast<size_t>(index)];
  if (v.bought) {
    if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
    if (index != item->TypeNowIndex()) item->Select(index);
    buyDialog.SetActive(false);
    UpdateItemVisual();
    button->Select();
    return;
  }
  if (button->readyToBuy) {
    UIHelper* helper = UIHelper::Instance();
    if (!helper) return;
    const int motor = indexNow;
    platform::Ref<TypeItem> tapped(button);
    helper->BuyItem(
        [this, tapped, motor, index] {
          VehiclesClass* cat = Catalogue();
          VehiclesClass::ItemClass* m = cat ? cat->GetCustomIndex(motor) : nullptr;
          if (!m) return;
          m->Purchase(index);
          if (motor != indexNow || !tapped) {
            InitItemData();
            return;
          }
          tapped->readyToBuy = false;
          if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(tapped.get());
          tapped->Buy();
          UpdateItemVisual();
          buyDialog.SetActive(false);
        },
        v.price);
    return;
  }
  if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
  platform::Prefab preview;
  if (!v.nameInResource.empty()) preview.path = VehiclesClass::Folder + v.nameInResource;
  UpdateItemVisual(preview);
  std::function<void()> again = button->selectAction;
  buyDialog.Activate(std::to_string(v.price), again);
  button->readyToBuy = true;
}

}  // namespace game
