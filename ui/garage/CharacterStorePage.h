#pragma once
// The rider store: one rider at a time on the stand with its stand animation, arrows
// through the catalogue, outfits in the variant panel for a usable rider, a lock with the
// needed level, a buy button, and rewarded videos that unlock a rider step by step.
#include <functional>
#include <string>
#include <vector>

#include "foundation/data/CharactersClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"
#include "ui/garage/StandAnimation.h"
#include "ui/garage/StoreCommon.h"

namespace game {

class TypesItemPanel;
class TypeItem;

class CharacterStorePage : public UIPage<CharacterStorePage> {
 public:
  static inline const std::string PageAddress = "CharacterStore";

  platform::Ref<platform::Button> nextBtn;
  platform::Ref<platform::Button> leftArrow, rightArrow, orbitModeBtn;
  DialogDataClass buyDialog, lockDialog;
  platform::Ref<platform::Text> nameCharacter;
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
  platform::Ref<platform::Animator> characterAnim;
  StandAnimation stand;

  PagesEnum Page() const override { return PagesEnum::CharacterStore; }

  void Awake() override;
  void Update() override;
  void Show() override;
  void Show(std::function<void()> nextAction);
  void Hide() override;

  void InitItems();
  void InitItemData();
  void ChangeItem(bool next);
  void SelectItem();
  void UpdateItemVisual(const platform::Prefab& g = {});
  void ClearItem();
  void ApplyUnlockBoughtItem(int index);
  void ChangeToSelectState();
  void ChangeToShowState();
  void ShowAdFreeRound();
  void SetRewardNextButton();
  void SpecialAnimate(const std::string& StateName);
  void InitAnimator();
  void VariantTap(TypeItem* button, int index);

  CharactersClass::ItemClass* ShownItem() const;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("nextBtn", nextBtn);
    v("leftArrow", leftArrow);
    v("rightArrow", rightArrow);
    v("orbitModeBtn", orbitModeBtn);
    v("buyDialog", buyDialog);
    v("lockDialog", lockDialog);
    v("nameCharacter", nameCharacter);
    v("root", root);
    v("btnsRoot", btnsRoot);
    v("spawnPointShow", spawnPointShow);
    v("shadowRoot", shadowRoot);
    v("m_TypesItemPanel", m_TypesItemPanel);
    v("freeRoundRoot", freeRoundRoot);
    v("freeRoundButton", freeRoundButton);
    v("freeRoundText", freeRoundText);
    v("freeRoundMessage", freeRoundMessage);
    stand.InlineFields(v);
  }

 private:
  void UpdateArrows();
  void OpenBuyDialog();
  platform::RoutineHandle initAnimator_;
};

}  // namespace game
