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

NL_REGISTER_COMPONENT(game::CharacterStorePage, "CharacterStorePage");
NL_REGISTER_PAGE(game::CharacterStorePage, game::PagesEnum::CharacterStore);

namespace game {

namespace {

CharactersClass* Catalogue() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? &db->CharactersProfile : nullptr;
}

int BasePrice(const CharactersClass::ItemClass& item) {
  return item.types.empty() ? 0 : item.types.front().price;
}

Settings::Language Edition() {
  return garage::English() ? Settings::Language::English : Settings::Language::Farsi;
}

}  // namespace

void CharacterStorePage::Awake() {
  UIPage<CharacterStorePage>::Awake();
  if (!spawnPointShow)
    if (platform::GameObject* go = garage::FindStageObject(garage::kStandName))
      spawnPointShow.Reset(go->transform());
  if (!shadowRoot) shadowRoot.Reset(garage::FindStageObject(garage::kShadowName));
  buyDialog.Init([this] { OpenBuyDialog(); }, "");
  lockDialog.Init(
      [this] {
        CharactersClass::ItemClass* item = ShownItem();
        UIHelper* helper = UIHelper::Instance();
        if (item && helper) helper->LockedCharacter(std::to_string(item->neededLevel));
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

CharactersClass::ItemClass* CharacterStorePage::ShownItem() const {
  CharactersClass* cat = Catalogue();
  if (!cat || cat->Items.empty()) return nullptr;
  const int i = std::clamp(indexNow, 0, static_cast<int>(cat->Items.size()) - 1);
  return &cat->Items[static_cast<size_t>(i)];
}

void CharacterStorePage::UpdateArrows() {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  garage::SetActive(leftArrow, ItemIndexNow != 0);
  garage::SetActive(rightArrow, ItemIndexNow != last);
}

void CharacterStorePage::InitItems() {
  garage::SetActive(shadowRoot, true);
  CharactersClass* cat = Catalogue();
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

void CharacterStorePage::InitItemData() {
  if (itemListShow.empty()) return;
  ItemIndexNow = std::clamp(ItemIndexNow, 0, static_cast<int>(itemListShow.size()) - 1);
  indexNow = itemListShow[static_cast<size_t>(ItemIndexNow)];
  CharactersClass::ItemClass* item = ShownItem();
  if (!item) return;
  if (nameCharacter) {
    const CharactersClass::ItemClass::Type* outfit = item->TypeNow();
    nameCharacter->set_text(outfit ? outfit->GetName(Edition()) : item->GetName());
  }

  UpdateItemVisual();
  lockDialog.SetActive(false);
  if (m_TypesItemPanel) m_TypesItemPanel->Hide();

  const bool usable = item->freeOrBoughtItem();
  if (usable) {
    buyDialog.SetActive(false);
    lockDialog.SetActive(false);
    SelectItem();
  } else if (garage::XPLevel() < item->neededLevel) {
    buyDialog.SetActive(false);
    lockDialog.Activate(garage::Format("popUpForLockedCharacter", std::to_string(item->neededLevel)));
  } else {
    buyDialog.Activate(std::to_string(BasePrice(*item)), [this] { OpenBuyDialog(); });
  }

  const bool offer = !usable && item->adNeeded > 0 && item->adRemainToUnlock() > 0 && !garage::English();
  garage::SetActive(freeRoundRoot, offer);
  if (offer && freeRoundText)
    freeRoundText->set_text(
        garage::Format("UnlockByWatchingVideoAD", std::to_string(item->adRemainToUnlock())));
  if (!adVideoProccessing) {
    garage::SetActive(freeRoundMessage, false);
    garage::SetActive(freeRoundButton, true);
  }

  garage::SetActive(stand.specialBtnsRoot, usable);
  if (usable && characterAnim) characterAnim->Play(StandAnimation::BYEBYE);
  StopCoroutine(stand.specialRoutines);
  stand.SetButtonsInteractable(true);
  InitAnimator();
}

void CharacterStorePage::OpenBuyDialog() {
  CharactersClass::ItemClass* item = ShownItem();
  UIHelper* helper = UIHelper::Instance();
  if (!item || !helper) return;
  const int index = indexNow;
  helper->BuyItem([this, index] { ApplyUnlockBoughtItem(index); }, BasePrice(*item));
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
  if (garage::QuickPlay()) return;
  CharactersClass* cat = Catalogue();
  CharactersClass::ItemClass* item = ShownItem();
  if (!cat || !item) return;
  if (m_TypesItemPanel) {
    m_TypesItemPanel->Show(*item);
    if (TypeItem* selected = m_TypesItemPanel->ItemSelected()) selected->Select();
  }
  cat->Select(indexNow);
  if (characterAnim) characterAnim->SetTrigger(StandAnimation::BYEBYE);
}

void CharacterStorePage::ChangeItem(bool next) {
  const int last = static_cast<int>(itemListShow.size()) - 1;
  if (next && ItemIndexNow < last)
    ++ItemIndexNow;
  else if (!next && ItemIndexNow > 0)
    --ItemIndexNow;
  UpdateArrows();
  InitItemData();
}

void CharacterStorePage::UpdateItemVisual(const platform::Prefab& g) {
  CharactersClass::ItemClass* item = ShownItem();
  const platform::Prefab prefab = !g.empty() ? g : (item ? item->Item() : platform::Prefab{});
  garage::BuildOnStand(objTempShow, prefab, spawnPointShow.get());
  characterAnim.Reset(spawnPointShow ? spawnPointShow->gameObject()->GetComponent<platform::Animator>()
                                     : nullptr);
  InitAnimator();
}

void CharacterStorePage::ClearItem() {
  if (objTempShow) platform::Destroy(objTempShow.get());
  objTempShow.Reset(nullptr);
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
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(2);
  garage::SetActive(btnsRoot, false);
  if (BackManager* back = BackManager::Instance()) back->AddAction([this] { ChangeToSelectState(); });
}

void CharacterStorePage::ChangeToSelectState() {
  if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(0);
  garage::SetActive(btnsRoot, true);
}

void CharacterStorePage::ShowAdFreeRound() {
  if (adVideoProccessing) return;
  garage::SetActive(freeRoundMessage, true);
  garage::SetActive(freeRoundButton, false);
  adVideoProccessing = true;
  const int index = indexNow;
  platform::Ref<CharacterStorePage> self(this);
  garage::RequestRewardedVideo("CharacterUnlock", [self, index] {
    CharacterStorePage* page = self.get();
    if (!page || !page->show || !page->isActiveAndEnabled()) return;
    CharactersClass* cat = Catalogue();
    if (CharactersClass::ItemClass* item = cat ? cat->GetCustomIndex(index) : nullptr) item->AdSeen();
    garage::SetActive(page->freeRoundMessage, false);
    garage::SetActive(page->freeRoundRoot, false);
    page->adVideoProccessing = false;
    page->InitItemData();
  });
}

void CharacterStorePage::SetRewardNextButton() {
  if (UIManager* ui = UIManager::Instance()) ui->isShowingRewardStage = false;
  if (nextBtn) {
    nextBtn->onClick.RemoveAllListeners();
    nextBtn->onClick.AddListener([this] {
      Hide();
      PageChanger::ChangePage(PagesEnum::HUD);
    });
  }
}

void CharacterStorePage::VariantTap(TypeItem* button, int index) {
  CharactersClass::ItemClass* item = ShownItem();
  if (!button || !item || index < 0 || index >= static_cast<int>(item->types.size())) return;
  const CharactersClass::ItemClass::Type& v = item->types[static_cast<size_t>(index)];
  if (v.bought) {
    if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
    if (index != item->TypeNowIndex()) item->Select(index);
    buyDialog.SetActive(false);
    UpdateItemVisual();
    button->Select();
    return;
  }
  if (button->readyToBuy) {
    platform::LogLine(platform::LogLevel::Warning, "Item is  ready to buy");
    UIHelper* helper = UIHelper::Instance();
    if (!helper) return;
    const int rider = indexNow;
    platform::Ref<TypeItem> tapped(button);
    helper->BuyItem(
        [this, tapped, rider, index] {
          CharactersClass* cat = Catalogue();
          CharactersClass::ItemClass* r = cat ? cat->GetCustomIndex(rider) : nullptr;
          if (!r) return;
          r->Purchase(index);
          if (rider != indexNow || !tapped) {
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
  platform::LogLine(platform::LogLevel::Warning, "Item is not ready to buy");
  if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
  platform::Prefab preview;
  if (!v.nameInResource.empty()) preview.path = CharactersClass::Folder + v.nameInResource;
  UpdateItemVisual(preview);
  std::function<void()> again = button->selectAction;
  buyDialog.Activate(std::to_string(v.price), again);
  button->readyToBuy = true;
}

}  // namespace game
