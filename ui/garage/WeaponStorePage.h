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
#include "ui/garage/StandStorePage.h"
#include "ui/garage/StoreCommon.h"

namespace game {

class TypesItemPanel;
class TypeItem;

class WeaponStorePage : public StandStorePage<WeaponStorePage, WeaponClass, &DatabaseManager::weaponProfile> {
 public:
  static inline const std::string PageAddress = "WeaponStore";

  platform::Ref<platform::Text> nameCharacter;
  platform::Ref<platform::Animator> WeaponAnim;
  platform::Ref<platform::Text> PowerTitle, PowerValue, LengthTitle, LengthValue;
  platform::Ref<platform::Image> PowerSlider, LengthSlider;

  static constexpr const char* kVideoPurpose = "WeaponUnlock";
  static constexpr PagesEnum kRewardNextPage = PagesEnum::MainMenu;
  static constexpr bool kLogVariantSteps = true;
  static constexpr bool kPlaySpecialState = false;
  platform::Animator* StandAnimator() { return WeaponAnim.get(); }
  static int BuyPrice(const WeaponClass::ItemClass& item) { return item.price; }
  // A free round with the weapon, not the weapon itself.
  static void VideoReward(WeaponClass::ItemClass& item) { item.FreeRoundReady = true; }

  PagesEnum Page() const override { return PagesEnum::WeaponStore; }

  void Awake() override;

  void InitItems();
  void InitItemData();
  void SelectItem();
  void UpdateItemVisual(const platform::Prefab& g = {});
  void ApplyUnlockBoughtItem(int index);
  void ChangeToSelectState();
  void ChangeToShowState();
  void InitAnimator();
  // The variant panel holds the weapon itself.
  void VariantTap(TypeItem* button) { TapVariant(button, 0); }

  template <class V>
  void Fields(V& v) {
    StoreFields(v);
    v("nameCharacter", nameCharacter);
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
  platform::RoutineHandle initAnimator_;
};

}  // namespace game
