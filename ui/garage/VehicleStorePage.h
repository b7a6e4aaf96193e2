#pragma once
// The motorbike store over the garage stage: one motorbike at a time on the stand, arrows
// through the catalogue, and for the shown motorbike what fits its state: equipped with
// its colours when usable, a lock with the needed level, or a buy button with its price;
// rewarded videos unlock it step by step; usable motorbikes are upgraded with coins and
// their statistics drawn as bars.
#include <functional>
#include <string>
#include <vector>

#include "foundation/data/VehiclesClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/garage/GarageStorePage.h"
#include "ui/garage/StoreCommon.h"

namespace game {

class TypesItemPanel;
class TypeItem;

class VehicleStorePage
    : public GarageStorePage<VehicleStorePage, VehiclesClass, &DatabaseManager::VehiclesProfile> {
 public:
  static inline const std::string PageAddress = "Garage";
  static inline const std::string HideStateUpgradeState = "Hide";
  static inline const std::string ShowStateUpgradeState = "Show";

  struct UpgradeButtonClass {
    platform::Ref<platform::GameObject> groupObject;
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::GameObject> upgradeRoot;
    platform::Ref<platform::GameObject> upgradeRootFull;
    platform::Ref<platform::Text> priceTxt;

    // Shows the next price while an upgrade is left, the full state at the last level;
    // then redraws the stat bars.
    void Check(VehiclesClass::ItemClass* item);

    template <class V>
    void Fields(V& v) {
      v("groupObject", groupObject);
      v("btn", btn);
      v("upgradeRoot", upgradeRoot);
      v("upgradeRootFull", upgradeRootFull);
      v("priceTxt", priceTxt);
    }
  };

  // One stat bar: the value, and the value at the last upgrade level behind it.
  struct StateVehicleDataClass {
    platform::Ref<platform::Image> StateSlider;
    platform::RoutineHandle stateSliderRoutine;
    platform::Ref<platform::Image> StateUpgradeSlider;
    platform::RoutineHandle stateUpgradeSliderRoutine;
    float maxValue = 100.f;

    void SetValue(float state, float duration);
    void SetValue(float state, float CustomMaxValue, float duration);
    void SetUpgrade(float state, float stateUpgrade, float duration);
    void CloseUpgrade(float duration);

    template <class V>
    void Fields(V& v) {
      v("StateSlider", StateSlider);
      v("StateUpgradeSlider", StateUpgradeSlider);
      v("maxValue", maxValue);
    }
  };

  float changeStateSliderDuration = 0.3f;
  StateVehicleDataClass SpeedState, HandlingState, BodyPowerState, BrakeState;
  UpgradeButtonClass upgradeBtn;
  platform::Ref<platform::Animator> upgradeAnimator;
  platform::Ref<platform::Text> MotorNameTxT, upgradeDescTxt, speedSliderTxt, poweSliderTxt;
  platform::Ref<platform::Text> nameMotor;

  static constexpr const char* kVideoPurpose = "MotorUnlock";
  static constexpr PagesEnum kRewardNextPage = PagesEnum::MainMenu;
  static constexpr bool kLogVariantSteps = false;
  // The buy button grants the base colour, so it shows (and charges) that colour's price.
  static int BuyPrice(const VehiclesClass::ItemClass& item) {
    return item.types.empty() ? 0 : item.types.front().price;
  }
  static void VideoReward(VehiclesClass::ItemClass& item) { item.AdSeen(); }

  PagesEnum Page() const override { return PagesEnum::Garage; }

  // The store when one is built (cached or in the scene); never builds one, so a run in a
  // scene without the menu does not make a garage page.
  static VehicleStorePage* Existing();
  // Where motorbikes stand in the garage (the menu road is laid beside it): the store's
  // stand, else the garage stage's one found by name; null without a garage.
  static platform::Transform* StandPoint();

  void Awake() override;
  void Show() override;
  void Show(std::function<void()> nextAction);
  void Hide() override;
  virtual void ApplyUnlockItem();

  void InitItems();
  void InitItemData();
  void SelectItem();
  // Rebuilds the model on the stand: `g`, or the shown motorbike's selected colour.
  void UpdateItemVisual(const platform::Prefab& g = {});
  void ClearItem();
  // After the buy dialog took the price of motorbike `index`'s base colour.
  void ApplyUnlockBoughtItem(int index);
  void ChangeToSelectState();
  void ChangeToShowState();
  void SetNextAction(std::function<void()>) {}
  void InitStatesParameters();
  // The tap on variant button `button`, colour `index` of the shown motorbike.
  void VariantTap(TypeItem* button, int index) { TapVariant(button, index); }

  template <class V>
  void Fields(V& v) {
    StoreFields(v);
    v("changeStateSliderDuration", changeStateSliderDuration);
    v("SpeedState", SpeedState);
    v("HandlingState", HandlingState);
    v("BodyPowerState", BodyPowerState);
    v("BrakeState", BrakeState);
    v("upgradeBtn", upgradeBtn);
    v("upgradeAnimator", upgradeAnimator);
    v("MotorNameTxT", MotorNameTxT);
    v("upgradeDescTxt", upgradeDescTxt);
    v("speedSliderTxt", speedSliderTxt);
    v("poweSliderTxt", poweSliderTxt);
    v("nameMotor", nameMotor);
  }

 private:
  void Upgrade();
};

}  // namespace game
