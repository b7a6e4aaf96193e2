#pragma once
// The motorbike catalogue: colours bought one by one, five statistics, upgrade levels,
// unlocks by rewarded videos.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/DataHooks.h"
#include "foundation/data/IDBItem.h"
#include "platform/core/Fields.h"

namespace game {

class DatabaseManager;
class VehiclesClass;

class VehiclesClass : public IDBItem {
 public:
  static inline const std::string Folder = "Vehicles/";
  static inline const std::string BaseKEY = "Vehicle_";
  static inline const std::string IndexSelectedKEY = "_IndexSelected";

  class ItemClass : public IDBItem {
   public:
    static inline const std::string BoughtKEY = "_Bought";
    static inline const std::string typeIndexKEY = "_TypeIndex";
    static inline const std::string upgradeIndexKEY = "UpgradeIndex";
    static inline const std::string adSeenxKEY = "adSeen";

    // A colour of the motorbike; entry 0 is the base, whose ownership is the motorbike's.
    struct Type {
      std::string name;
      std::string KEY;
      int32_t price = 0;
      std::string icon;  // sprite name
      bool bought = false;
      std::string nameInResource;  // template under "Vehicles/"

      bool free() const { return bought || price == 0; }
      std::string KEYlock() const { return KEY + "_Lock"; }

      template <class V>
      void Fields(V& v) {
        v("name", name);
        v("KEY", KEY);
        v("price", price);
        v("icon", icon);
        v("bought", bought);
        v("nameInResource", nameInResource);
      }
    };

    // A statistic: `_base` plus `upgradeFactor` per upgrade level.
    struct ParameterClass {
      float _base = 0.f;
      float upgradeFactor = 0.f;
      float At(int level) const { return _base + upgradeFactor * static_cast<float>(level); }

      template <class V>
      void Fields(V& v) {
        v("_base", _base);
        v("upgradeFactor", upgradeFactor);
      }
    };

    std::string name;
    int32_t neededLevel = 0;
    std::string KEY;
    int32_t order = 0;
    std::string persianName;
    std::string englishnName;
    bool canPlayFreeRound = false;
    int32_t adNeeded = 0;
    int32_t adSeen = 0;
    bool FreeRoundReady = false;
    bool UsedFreeRound = false;
    std::vector<Type> types;
    int32_t typeIndex = 0;
    ParameterClass speed, handling, brakePower, bodyPower, oilCapacity;
    // Entry 0 belongs to level 0; entry k + 1 is the price of going from level k to k + 1.
    std::vector<int32_t> upgradesPrice;
    int32_t upgradeIndex = 0;
    // Engine sounds by clip name (the player's bike resolves them).
    std::string normalAccAudioClip;
    std::string maxAccAudioClip;
    float JumpingFactor = 1.f;

    // Usable now: test mode; or the base bought and (level reached or quick play); or the
    // base bought or free and the level reached; or an open free round.
    bool freeOrBoughtItem() const;
    std::string GetName() const;  // display name of the edition
    // The template of the selected colour; empty (logged) when it does not exist.
    platform::Prefab Item() const;
    const Type* TypeNow() const;  // the selected colour, index clamped; null without colours
    Type* TypeNow();
    int32_t TypeIndex() const { return typeIndex; }
    int32_t TypeNowIndex() const { return typeIndex; }
    // Selects a bought colour (or any while a free round is ready) and saves.
    void Select(int typeIndex);
    // An unsaved preview; ignored once the catalogue has a real selection.
    void FreeSelect(int typeIndex);
    // Marks the colour bought, reports it and selects it. The coins were taken before.
    void Purchase(int typeIndex);
    // One watched rewarded video; enough of them unlock the base colour.
    void AdSeen();
    int32_t adRemainToUnlock() const { return adNeeded - adSeen; }
    // A prize: the base colour bought and saved, without selecting and without analytics.
    void FreeBuy();

    float Speed() const { return speed.At(upgradeIndex); }
    float Handling() const { return handling.At(upgradeIndex); }
    float BrakePower() const { return brakePower.At(upgradeIndex); }
    float BodyPower() const { return bodyPower.At(upgradeIndex); }
    float OilCapacity() const { return oilCapacity._base; }
    float SpeedFull() const { return speed.At(LastUpgradeLevel()); }
    float HandlingFull() const { return handling.At(LastUpgradeLevel()); }
    float BrakePowerFull() const { return brakePower.At(LastUpgradeLevel()); }
    float BodyPowerFull() const { return bodyPower.At(LastUpgradeLevel()); }
    float OilCapacityFull() const { return oilCapacity._base; }
    int LastUpgradeLevel() const { return static_cast<int>(upgradesPrice.size()) - 1; }

    bool HaveUpgrade() const { return upgradeIndex < LastUpgradeLevel(); }
    // The price of the next level; 0 when there is none.
    int32_t NextUpgradePrice() const;
    bool HaveMoneyForUpgrade() const;
    // Raises the upgrade level, reports it and saves; false at the last level. The garage
    // took the price before.
    bool UpgradePurchase();
    void UnlockItem(int typeIndex);
    void SetCustomTemporaryIndex(int temporaryTypeIndex, int temporaryUpgradeIndex);

    static DataHooks::ResourceID GetAnalyticsMotorType(const std::string& Name);
    static DataHooks::ResourceID GetAnalyticsMotorCustomization(int index);

    std::string BoughtKey(const Type& type) const;  // "Vehicle_" + KEY + "_" + colour KEY + "__Bought"
    std::string TypeIndexKey() const { return BaseKEY + KEY + typeIndexKEY; }
    std::string UpgradeIndexKey() const { return BaseKEY + KEY + upgradeIndexKEY; }
    std::string AdSeenKey() const { return BaseKEY + KEY + "_{0}_" + BoughtKEY + adSeenxKEY; }

    void Init() override {}
    void Save() override;
    void Load() override;

    const VehiclesClass* catalogue() const { return catalogue_; }

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("neededLevel", neededLevel);
      v("KEY", KEY);
      v("order", order);
      v("persianName", persianName);
      v("englishnName", englishnName);
      v("canPlayFreeRound", canPlayFreeRound);
      v("adNeeded", adNeeded);
      v("types", types);
      v("typeIndex", typeIndex);
      v("speed", speed);
      v("handling", handling);
      v("brakePower", brakePower);
      v("bodyPower", bodyPower);
      v("oilCapacity", oilCapacity);
      v("upgradesPrice", upgradesPrice);
      v("upgradeIndex", upgradeIndex);
      v("normalAccAudioClip", normalAccAudioClip);
      v("maxAccAudioClip", maxAccAudioClip);
      v("JumpingFactor", JumpingFactor);
    }

   private:
    friend class VehiclesClass;
    int ClampType(int index) const;
    VehiclesClass* catalogue_ = nullptr;
    bool keepStoredUpgrade_ = false;  // the stored level lies outside the content: not rewritten
  };

  std::vector<ItemClass> Items;  // sorted by `order` at initialisation
  int32_t startMotorIndex = 2;
  bool quickPlayChengedvehicle = false;
  // The database the catalogue belongs to (experience level, quick play, test mode,
  // edition); set when the database registers it.
  DatabaseManager* database = nullptr;

  const std::vector<ItemClass>& oderedItems() const { return Items; }

  int32_t Index() const { return ind; }
  void set_Index(int32_t v) { ind = v; }
  ItemClass* Current();  // index clamped; null for an empty catalogue
  const ItemClass* Current() const;
  ItemClass* GetCustomIndex(int index);
  const ItemClass* GetCustomIndex(int index) const;
  std::vector<std::string> ItemsName() const;
  bool Select(int index);
  void FreeSelect(int index);
  void UseFreeRound();
  ItemClass* GetFirstUnBoughtItem();

  // Sorts by `order`: each slot takes the smallest order above the previous slot's and
  // below 1000 (the first authored wins a tie); a slot with none takes the first motorbike.
  void Init() override;
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("Items", Items);
    v("startMotorIndex", startMotorIndex);
  }

 private:
  void Relink();
  int32_t ind = 0;
};

}  // namespace game
