#pragma once
// The weapon store: one weapon at a time on the stand, arrows through the catalogue, its
// power and reach as bars, a lock with the needed level, a buy button, and a rewarded
// video that grants a free round with a locked weapon.
#include <functional>
#include <string>
#include <vector>

#include "foundation/data/WeaponClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"
#include "ui/garage/StandAnimation.h"
#include "ui/garage/StoreCommon.h"

namespace game {

class TypesItemPanel;
class TypeItem;

class WeaponStorePage : public UIPage<WeaponStorePage> {
 public:
  static inline const std::string PageAddress = "WeaponStore";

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
  platform::Ref<platform::Animator> WeaponAnim;
  StandAnimation stand;
  platform::Ref<platform::Text> PowerTitle, PowerValue, LengthTitle, LengthValue;
  platform::Ref<platform::Image> PowerSlider, LengthSlider;

  PagesEnum Page() const override { return PagesEnum::WeaponStore; }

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
  void VariantTap(TypeItem* button);

  WeaponClass::ItemClass* ShownItem() const;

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
    v("WeaponAnim", WeaponAnim);
    v("PowerTitle", PowerTitle);
    v("PowerValue", PowerValue);
    v("PowerSlider", PowerSlider);
    v("LengthTitle", LengthTitle);
    v("LengthValue", LengthValue);
    v("LengthSlider", LengthSlider);
    stand.InlineFields(v);
  }

 private:
  void UpdateArrows();
  void OpenBuyDialog();
  platform::RoutineHandle initAnimator_;
};

}  // namespace game
