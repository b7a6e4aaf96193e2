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
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? &db->weaponProfile : nullptr;
}

// Where a weapon stands on the stand when a store draws it.
const platform::Vector3 kWeaponOnStand(0.f, 0.5f, 0.f);

}  // namespace

void WeaponStorePage::Awake() {
  UIPage<WeaponStorePage>::Awake();
  if (!spawnPointShow)
    if (platform::GameObject* go = garage::FindStageObject(garage::kStandName))
      spawnPointShow.Reset(go->transform());
  if (!shadowRoot) shadowRoot.Reset(garage::FindStageObject(garage::kShadowName));
  if (!WeaponAnim && spawnPointShow)
    WeaponAnim.Reset(spawnPointShow->gameObject()->GetComponent<platform::Animator>());
  buyDialog.Init([this] { OpenBuyDialog(); }, "");
  lockDialog.Init(
      [this] {
        WeaponClass::ItemClass* item = ShownItem();
        UIHelper* helper = UIHelper::Instance();
        if (item && helper) helper->LockedWeapon(std::to_string(item->neededLevel));
      },
      "");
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
  if (stand.firstSpecialBtn)
    stand.firstSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::FIRSTSPECIAL); });
  if (stand.secondSpecialBtn)
    stand.secondSpecialBtn->onClick.AddListener([this] { SpecialAnimate(StandAnimation::SECONDSPECIAL); });
  if (PowerTitle) PowerTitle->set_text(garage::Text("WeaponPower", PowerTitle.get()));
  if (LengthTitle) LengthTitle->set_text(garage::Text("WeaponLength", LengthTitle.get()));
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

void WeaponStorePage::Update() {
  WeaponClass::ItemClass* item = ShownItem();
  if (!item || !show) return;
  stand.Tick(WeaponAnim.get(), item->freeOrBoughtItem(), [this](const std::string& s) { SpecialAnimate(s); });
}

void WeaponStorePage::Show() {
  UIPage<WeaponStorePage>::Show();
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

void WeaponStorePage::Show(std::function<void()>) {
  Show();
}

void WeaponStorePage::Hide() {
  UIPage<WeaponStorePage>::Hide();
  garage::SetActive(btnsRoot, false);
  garage::SetActive(stand.specialBtnsRoot, false);
  ClearItem();
  if (MainMenuPage* menu = MainMenuPage::Instance()) menu->Init();
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->BackToIndexStarter();
  garage::SetActive(shadowRoot, false);
  adVideoProccessing = false;
}

WeaponClass::ItemClass* WeaponStorePage::ShownItem() const {
  WeaponClass* cat = Catalogue();
  if (!cat || cat->Items.empty()) return nullptr;
  const int i = std::clamp(indexNow, 0, static_cast<int>(cat->Items.size()) - 1);
  return &cat->Items[static_cast<size_t>(i)];
}

void WeaponStorePage::UpdateArrows() {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  garage::SetActive(leftArrow, ItemIndexNow != 0);
  garage::SetActive(rightArrow, ItemIndexNow != last);
}

void WeaponStorePage::InitItems() {
  garage::SetActive(shadowRoot, true);
  WeaponClass* cat = Catalogue();
  const int count = cat ? static_cast<int>(cat->Items.size()) : 0;
  itemListShow.clear();
  for (int i = 0; i < count; ++i) itemListShow.push_back(i);
  ItemIndexNow = count > 0 ? std::clamp(cat->Index(), 0, count - 1) : 0;
  if (!garage::QuickPlay()) UpdateArrows();
  UIManager* ui = UIManager::Instance();
  if (ui && ui->isShowingRewardStage) {
    garage::SetActive(leftArrow, false);
    garage::SetActive(rightArrow, false);
  }
  InitItemData();
}

void WeaponStorePage::InitItemData() {
  if (itemListShow.empty()) return;
  ItemIndexNow = std::clamp(ItemIndexNow, 0, static_cast<int>(itemListShow.size()) - 1);
  indexNow = itemListShow[static_cast<size_t>(ItemIndexNow)];
  WeaponClass::ItemClass* item = ShownItem();
  if (!item) return;
  if (nameCharacter) nameCharacter->set_text(garage::English() ? item->name : item->persianName);
  if (PowerValue) PowerValue->set_text(std::to_string(item->weaponPower));
  if (PowerSlider) PowerSlider->set_fillAmount(static_cast<float>(item->weaponPower) / 60.f);
  if (LengthValue) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(item->weaponRaduis));
    LengthValue->set_text(buf);
  }
  if (LengthSlider) LengthSlider->set_fillAmount(item->weaponRaduis / 3.f);

  UpdateItemVisual();
  if (objTempShow) objTempShow->transform()->set_localPosition(kWeaponOnStand);
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  if (usable) {
    buyDialog.SetActive(false);
    lockDialog.SetActive(false);
    SelectItem();
  } else if (garage::XPLevel() < item->neededLevel) {
    buyDialog.SetActive(false);
    lockDialog.Activate(garage::Format("popUpForLockedWeapon", std::to_string(item->neededLevel)));
  } else {
    buyDialog.Activate(std::to_string(item->price), [this] { OpenBuyDialog(); });
  }

  const bool offer = !usable && !item->UsedFreeRound && item->canPlayFreeRound && !garage::English();
  garage::SetActive(freeRoundRoot, offer);
  if (!adVideoProccessing) {
    garage::SetActive(freeRoundMessage, false);
    garage::SetActive(freeRoundButton, true);
  }

  garage::SetActive(stand.specialBtnsRoot, usable);
  if (usable) StopCoroutine(stand.specialRoutines);
  stand.SetButtonsInteractable(true);
  InitAnimator();
}

void WeaponStorePage::OpenBuyDialog() {
  WeaponClass::ItemClass* item = ShownItem();
  UIHelper* helper = UIHelper::Instance();
  if (!item || !helper) return;
  const int index = indexNow;
  helper->BuyItem([this, index] { ApplyUnlockBoughtItem(index); }, item->price);
}

void WeaponStorePage::ApplyUnlockBoughtItem(int index) {
  WeaponClass* cat = Catalogue();
  WeaponClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr;
  if (!item) return;
  item->Purchase();
  if (index != indexNow) {
    InitItemData();
    return;
  }
  garage::SetActive(stand.specialBtnsRoot, true);
  // Bought, the weapon is usable: draw it as such (equipped, its row shown).
  InitItemData();
}

void WeaponStorePage::SelectItem() {
  if (garage::QuickPlay()) return;
  WeaponClass* cat = Catalogue();
  WeaponClass::ItemClass* item = ShownItem();
  if (!cat || !item) return;
  if (m_TypesItemPanel) {
    m_TypesItemPanel->Show(*item);
    if (TypeItem* selected = m_TypesItemPanel->ItemSelected()) selected->Select();
  }
  cat->Select(indexNow);
}

void WeaponStorePage::ChangeItem(bool next) {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  if (next && ItemIndexNow < last)
    ++ItemIndexNow;
  else if (!next && ItemIndexNow > 0)
    --ItemIndexNow;
  UpdateArrows();
  InitItemData();
}

void WeaponStorePage::UpdateItemVisual(const platform::Prefab& g) {
  WeaponClass::ItemClass* item = ShownItem();
  const platform::Prefab prefab = !g.empty() ? g : (item ? item->Item() : platform::Prefab{});
  garage::BuildOnStand(objTempShow, prefab, spawnPointShow.get());
  InitAnimator();
}

void WeaponStorePage::ClearItem() {
  if (objTempShow) platform::Destroy(objTempShow.get());
  objTempShow.Reset(nullptr);
  stand.lastChangeAnimate = 0.f;
}

void WeaponStorePage::SpecialAnimate(const std::string& StateName) {
  StopCoroutine(stand.specialRoutines);
  stand.specialRoutines = StartCoroutine(stand.SpecialRoutine(WeaponAnim, StateName, false));
}

void WeaponStorePage::InitAnimator() {
  StopCoroutine(initAnimator_);
  platform::Ref<platform::GameObject> standObject(spawnPointShow ? spawnPointShow->gameObject() : nullptr);
  initAnimator_ = StartCoroutine(stand.InitAnimatorRoutine(objTempShow, standObject, [this] {
    WeaponClass::ItemClass* item = ShownItem();
    if (item && item->freeOrBoughtItem()) stand.countOfSpecial = 0;
  }));
}

void WeaponStorePage::ChangeToShowState() {
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(2);
  garage::SetActive(btnsRoot, false);
  if (BackManager* back = BackManager::Instance()) back->AddAction([this] { ChangeToSelectState(); });
}

void WeaponStorePage::ChangeToSelectState() {
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(3);
  garage::SetActive(btnsRoot, true);
}

void WeaponStorePage::ShowAdFreeRound() {
  if (adVideoProccessing) return;
  garage::SetActive(freeRoundMessage, true);
  garage::SetActive(freeRoundButton, false);
  adVideoProccessing = true;
  const int index = indexNow;
  platform::Ref<WeaponStorePage> self(this);
  garage::RequestRewardedVideo("WeaponUnlock", [self, index] {
    WeaponStorePage* page = self.get();
    if (!page || !page->show || !page->isActiveAndEnabled()) return;
    WeaponClass* cat = Catalogue();
    if (WeaponClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr)
      item->FreeRoundReady = true;
    garage::SetActive(page->freeRoundMessage, false);
    garage::SetActive(page->freeRoundRoot, false);
    page->adVideoProccessing = false;
    page->InitItemData();
  });
}

void WeaponStorePage::SetRewardNextButton() {
  if (UIManager* ui = UIManager::Instance()) ui->isShowingRewardStage = false;
  if (nextBtn) {
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([this] {
      Hide();
      PageChanger::ChangePage(PagesEnum::MainMenu);
    });
  }
}

void WeaponStorePage::VariantTap(TypeItem* button) {
  WeaponClass::ItemClass* item = ShownItem();
  if (!button || !item) return;
  if (item->bought) {
    if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
    buyDialog.SetActive(false);
    UpdateItemVisual();
    if (objTempShow) objTempShow->transform()->set_localPosition(platform::Vector3(0.f));
    button->Select();
    return;
  }
  if (button->readyToBuy) {
    platform::LogLine(platform::LogLevel::Warning, "Item is  ready to buy");
    UIHelper* helper = UIHelper::Instance();
    if (!helper) return;
    const int weapon = indexNow;
    platform::Ref<TypeItem> tapped(button);
    helper->BuyItem(
        [this, tapped, weapon] {
          WeaponClass* cat = Catalogue();
          WeaponClass::ItemClass* w = cat ? cat->GetCustomIndex(weapon) : nullptr;
          if (!w) return;
          w->Purchase();
          if (weapon != indexNow || !tapped) {
            InitItemData();
            return;
          }
          tapped->readyToBuy = false;
          if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(tapped.get());
          tapped->Buy();
          UpdateItemVisual();
          buyDialog.SetActive(false);
        },
        item->price);
    return;
  }
  platform::LogLine(platform::LogLevel::Warning, "Item is not purchased -- select action");
  if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
  UpdateItemVisual();
  std::function<void()> again = button->selectAction;
  buyDialog.Activate(std::to_string(item->price), again);
  button->readyToBuy = true;
}

}  // namespace game
