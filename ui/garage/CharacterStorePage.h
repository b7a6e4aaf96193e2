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
#include "ui/garage/StandStorePage.h"
#include "ui/garage/StoreCommon.h"

namespace game {

class TypesItemPanel;
class TypeItem;

class CharacterStorePage
    : public StandStorePage<CharacterStorePage, CharactersClass, &DatabaseManager::CharactersProfile> {
 public:
  static inline const std::string PageAddress = "CharacterStore";

  platform::Ref<platform::Text> nameCharacter;
  platform::Ref<platform::Animator> characterAnim;

  static constexpr const char* kVideoPurpose = "CharacterUnlock";
  static constexpr PagesEnum kRewardNextPage = PagesEnum::HUD;
  static constexpr bool kLogVariantSteps = true;
  static constexpr bool kPlaySpecialState = true;
  platform::Animator* StandAnimator() { return characterAnim.get(); }
  static int BuyPrice(const CharactersClass::ItemClass& item) {
    return item.types.empty() ? 0 : item.types.front().price;
  }
  static void VideoReward(CharactersClass::ItemClass& item) { item.AdSeen(); }

  PagesEnum Page() const override { return PagesEnum::CharacterStore; }

  void Awake() override;

  void InitItems();
  void InitItemData();
  void SelectItem();
  void UpdateItemVisual(const platform::Prefab& g = {});
  void ApplyUnlockBoughtItem(int index);
  void ChangeToSelectState();
  void ChangeToShowState();
  void InitAnimator();
  void VariantTap(TypeItem* button, int index) { TapVariant(button, index); }

  template <class V>
  void Fields(V& v) {
    StoreFields(v);
    v("nameCharacter", nameCharacter);
    stand.InlineFields(v);
  }

 private:
  platform::RoutineHandle initAnimator_;
};

}  // namespace game
