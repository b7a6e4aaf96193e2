#pragma once
// What the motorbike, rider and weapon stores have in common: one item of a catalogue at a
// time on the garage stand, the arrows through the catalogue, the buy and lock buttons, the
// rewarded-video offer, the select and orbit views and the reward-stage next button. Each
// store derives from GarageStorePage<Store, Catalogue, &DatabaseManager::member> and gives
// what differs (see "What a store gives" below).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPage.h"
#include "ui/garage/CameraGarageController.h"
#include "ui/garage/StoreCommon.h"
#include "ui/garage/TypesItemPanel.h"

namespace game {

// What a store gives (members of T the frame calls):
//   static constexpr const char* kVideoPurpose;    the purpose reported with a video request
//   static constexpr PagesEnum kRewardNextPage;    where the reward stage's next button leads
//   static constexpr bool kLogVariantSteps;         whether variant taps log their steps
//   static int BuyPrice(const Item&);              the price the buy button asks
//   static void VideoReward(Item&);                what a watched video grants
//   void InitItemData();                           draws the shown item
//   void ApplyUnlockBoughtItem(int index);         after the buy dialog took the price
//   void UpdateItemVisual(const platform::Prefab&); rebuilds the model on the stand
template <class T, class Catalogue, Catalogue DatabaseManager::*Member>
class GarageStorePage : public UIPage<T> {
 public:
  using Item = typename Catalogue::ItemClass;

  platform::Ref<platform::Button> nextBtn;
  platform::Ref<platform::Button> leftArrow, rightArrow, orbitModeBtn;
  DialogDataClass buyDialog, lockDialog;
  platform::Ref<platform::GameObject> root, btnsRoot;
  platform::Ref<platform::Transform> spawnPointShow;
  platform::Ref<platform::GameObject> objTempShow;
  int32_t ItemIndexNow = 0;
  std::vector<int32_t> itemListShow;
  platform::Ref<platform::GameObject> shadowRoot;
  platform::Ref<TypesItemPanel> m_TypesItemPanel;
  platform::Ref<platform::GameObject> freeRoundRoot;
  platform::Ref<platform::Button> freeRoundButton;
  platform::Ref<platform::Text> freeRoundText;
  platform::Ref<platform::GameObject> freeRoundMessage;
  bool adVideoProccessing = false;
  int32_t indexNow = 0;

  static Catalogue* Catalog() {
    DatabaseManager* db = DatabaseManager::Instance();
    return db ? &(db->*Member) : nullptr;
  }

  // The shown item (null for an empty catalogue).
  Item* ShownItem() const {
    Catalogue* cat = Catalog();
    if (!cat || cat->Items.empty()) return nullptr;
    const int i = std::clamp(indexNow, 0, static_cast<int>(cat->Items.size()) - 1);
    return &cat->Items[static_cast<size_t>(i)];
  }

  void ChangeItem(bool next) {
    const int last = static_cast<int>(itemListShow.size()) - 1;
    if (next && ItemIndexNow < last)
      ++ItemIndexNow;
    else if (!next && ItemIndexNow > 0)
      --ItemIndexNow;
    UpdateArrows();
    Self().InitItemData();
  }

  // The rewarded-video offer: one request at a time; the video pays for the item it was
  // asked for, even if the arrows moved since, and nothing while the page is away.
  void ShowAdFreeRound() {
    if (adVideoProccessing) return;
    garage::SetActive(freeRoundMessage, true);
    garage::SetActive(freeRoundButton, false);
    adVideoProccessing = true;
    const int index = indexNow;
    platform::Ref<T> self(&Self());
    garage::RequestRewardedVideo(T::kVideoPurpose, [self, index] {
      T* page = self.get();
      if (!page || !page->show || !page->isActiveAndEnabled()) return;
      Catalogue* cat = Catalog();
      if (Item* item = cat ? cat->GetCustomIndex(index) : nullptr) T::VideoReward(*item);
      garage::SetActive(page->freeRoundMessage, false);
      garage::SetActive(page->freeRoundRoot, false);
      page->adVideoProccessing = false;
      page->InitItemData();
    });
  }

  // The page as the stage of a quick-play reward: its next button hides it and leads on.
  void SetRewardNextButton() {
    if (UIManager* ui = UIManager::Instance()) ui->isShowingRewardStage = false;
    if (nextBtn) {
      nextBtn->onClick.RemoveAllListeners();
      nextBtn->onClick.AddListener([this] {
        Self().Hide();
        PageChanger::ChangePage(T::kRewardNextPage);
      });
    }
  }

 protected:
  T& Self() { return static_cast<T&>(*this); }
  const T& Self() const { return static_cast<const T&>(*this); }

  template <class V>
  void StoreFields(V& v) {
    this->PageFields(v);
    v("nextBtn", nextBtn);
    v("leftArrow", leftArrow);
    v("rightArrow", rightArrow);
    v("orbitModeBtn", orbitModeBtn);
    v("buyDialog", buyDialog);
    v("lockDialog", lockDialog);
    v("root", root);
    v("btnsRoot", btnsRoot);
    v("spawnPointShow", spawnPointShow);
    v("shadowRoot", shadowRoot);
    v("m_TypesItemPanel", m_TypesItemPanel);
    v("freeRoundRoot", freeRoundRoot);
    v("freeRoundButton", freeRoundButton);
    v("freeRoundText", freeRoundText);
    v("freeRoundMessage", freeRoundMessage);
  }

  // The set-up every store starts with: the garage stage's stand and shadow when not
  // authored, the buy button, the arrows, the video and orbit buttons.
  void SetUpStore() {
    if (!spawnPointShow)
      if (platform::GameObject* go = garage::FindStageObject(garage::kStandName))
        spawnPointShow.Reset(go->transform());
    if (!shadowRoot) shadowRoot.Reset(garage::FindStageObject(garage::kShadowName));
    buyDialog.Init([this] { OpenBuyDialog(); }, "");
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
        Self().ChangeToShowState();
        garage::PlayClick();
      });
  }

  void UpdateArrows() {
    const int last = static_cast<int>(itemListShow.size()) - 1;
    garage::SetActive(leftArrow, ItemIndexNow != 0);
    garage::SetActive(rightArrow, ItemIndexNow != last);
  }

  // The catalogue in display order from its current selection (kept inside the catalogue:
  // a stored selection comes from outside); no arrows on a reward stage.
  void ListItems(bool arrows) {
    garage::SetActive(shadowRoot, true);
    Catalogue* cat = Catalog();
    const int count = cat ? static_cast<int>(cat->Items.size()) : 0;
    itemListShow.clear();
    for (int i = 0; i < count; ++i) itemListShow.push_back(i);
    ItemIndexNow = count > 0 ? std::clamp(cat->Index(), 0, count - 1) : 0;
    if (arrows) UpdateArrows();
    UIManager* ui = UIManager::Instance();
    if (ui && ui->isShowingRewardStage) {
      garage::SetActive(leftArrow, false);
      garage::SetActive(rightArrow, false);
    }
  }

  // The first step of drawing the shown item: the catalogue index of the shown position.
  Item* TakeShownItem() {
    if (itemListShow.empty()) return nullptr;
    ItemIndexNow = std::clamp(ItemIndexNow, 0, static_cast<int>(itemListShow.size()) - 1);
    indexNow = itemListShow[static_cast<size_t>(ItemIndexNow)];
    return ShownItem();
  }

  // Buy, lock or neither for the shown item; `usable` ones are selected.
  void ShowBuyOrLock(Item& item, bool usable, const char* lockText) {
    if (usable) {
      buyDialog.SetActive(false);
      lockDialog.SetActive(false);
      Self().SelectItem();
    } else if (garage::XPLevel() < item.neededLevel) {
      buyDialog.SetActive(false);
      lockDialog.Activate(garage::Format(lockText, std::to_string(item.neededLevel)));
    } else {
      buyDialog.Activate(std::to_string(T::BuyPrice(item)), [this] { OpenBuyDialog(); });
    }
  }

  // The video offer shown or not; the waiting message stays while a video is on its way.
  void ShowVideoOffer(bool offer) {
    garage::SetActive(freeRoundRoot, offer);
    if (!adVideoProccessing) {
      garage::SetActive(freeRoundMessage, false);
      garage::SetActive(freeRoundButton, true);
    }
  }

  void OpenBuyDialog() {
    Item* item = ShownItem();
    UIHelper* helper = UIHelper::Instance();
    if (!item || !helper) return;
    // Taken now: an arrow pressed while the dialog hides must not change what is bought.
    const int index = indexNow;
    helper->BuyItem([this, index] { Self().ApplyUnlockBoughtItem(index); }, T::BuyPrice(*item));
  }

  // The variant panel and the catalogue's selection for the shown item.
  bool SelectShown() {
    if (garage::QuickPlay()) return false;
    Catalogue* cat = Catalog();
    Item* item = ShownItem();
    if (!cat || !item) return false;
    if (m_TypesItemPanel) {
      m_TypesItemPanel->Show(*item);
      if (TypeItem* selected = m_TypesItemPanel->ItemSelected()) selected->Select();
    }
    cat->Select(indexNow);
    return true;
  }

  // The select view (`camera` state, `group` shown) and the orbit view (state 2, `group`
  // hidden, the back key returning to the select view).
  void SelectView(int camera, const platform::Ref<platform::GameObject>& group) {
    if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(camera);
    garage::SetActive(group, true);
  }
  void OrbitView(const platform::Ref<platform::GameObject>& group) {
    if (CameraGarageController* cam = CameraGarageController::Instance()) cam->SelectIndex(2);
    garage::SetActive(group, false);
    if (BackManager* back = BackManager::Instance())
      back->AddAction([this] { Self().ChangeToSelectState(); });
  }

  // The base variant of item `index` bought: true when that item is still the shown one
  // (its buttons then give way), else the shown item is simply drawn again.
  bool BoughtBaseVariant(int index) {
    Catalogue* cat = Catalog();
    Item* item = cat ? cat->GetCustomIndex(index) : nullptr;
    if (!item) return false;
    if (m_TypesItemPanel) m_TypesItemPanel->Hide();
    item->Purchase(0);
    if (index != indexNow) {
      Self().InitItemData();
      return false;
    }
    buyDialog.SetActive(false);
    lockDialog.SetActive(false);
    return true;
  }

  void BuildModel(const platform::Prefab& g) {
    Item* item = ShownItem();
    const platform::Prefab prefab = !g.empty() ? g : (item ? item->Item() : platform::Prefab{});
    garage::BuildOnStand(objTempShow, prefab, spawnPointShow.get());
  }

  void DestroyModel() {
    if (objTempShow) platform::Destroy(objTempShow.get());
    objTempShow.Reset(nullptr);
  }

  // A tap on variant `index` of the shown item (motorbike colours, rider outfits, a weapon's
  // one entry): a bought one is worn, an unbought one is previewed and its price offered,
  // and a second tap on it opens the buy dialog.
  void TapVariant(TypeItem* button, int index) {
    Item* item = ShownItem();
    if (!button || !item) return;
    constexpr bool kVariants = requires(Item & i) {
      i.types;
    };
    bool bought = false;
    int price = 0;
    if constexpr (kVariants) {
      if (index < 0 || index >= static_cast<int>(item->types.size())) return;
      bought = item->types[static_cast<size_t>(index)].bought;
      price = item->types[static_cast<size_t>(index)].price;
    } else {
      bought = item->bought;
      price = item->price;
    }
    if (bought) {
      if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
      if constexpr (kVariants)
        if (index != item->TypeNowIndex()) item->Select(index);
      buyDialog.SetActive(false);
      Self().UpdateItemVisual({});
      button->Select();
      return;
    }
    if (button->readyToBuy) {
      if (T::kLogVariantSteps) platform::LogLine(platform::LogLevel::Warning, "Item is  ready to buy");
      UIHelper* helper = UIHelper::Instance();
      if (!helper) return;
      const int shown = indexNow;
      platform::Ref<TypeItem> tapped(button);
      helper->BuyItem(
          [this, tapped, shown, index] {
            Catalogue* cat = Catalog();
            Item* it = cat ? cat->GetCustomIndex(shown) : nullptr;
            if (!it) return;
            if constexpr (kVariants)
              it->Purchase(index);
            else
              it->Purchase();
            if (shown != indexNow || !tapped) {
              Self().InitItemData();
              return;
            }
            tapped->readyToBuy = false;
            if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(tapped.get());
            tapped->Buy();
            Self().UpdateItemVisual({});
            buyDialog.SetActive(false);
          },
          price);
      return;
    }
    if (T::kLogVariantSteps) platform::LogLine(platform::LogLevel::Warning, "Item is not ready to buy");
    if (m_TypesItemPanel) m_TypesItemPanel->set_ItemSelected(button);
    platform::Prefab preview;
    if constexpr (kVariants) {
      const auto& v = item->types[static_cast<size_t>(index)];
      if (!v.nameInResource.empty()) preview.path = Catalogue::Folder + v.nameInResource;
    }
    Self().UpdateItemVisual(preview);
    std::function<void()> again = button->selectAction;
    buyDialog.Activate(std::to_string(price), again);
    button->readyToBuy = true;
  }
};

}  // namespace game
