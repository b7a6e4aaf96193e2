#pragma once
// The melee weapon catalogue: one variant each; rivals may carry some of them.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/IDBItem.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

class DatabaseManager;
class WeaponClass;

class WeaponClass : public IDBItem {
 public:
  static inline const std::string Folder = "Weapons/";
  static inline const std::string BaseKEY = "Weapon_";
  static inline const std::string IndexSelectedKEY = "_IndexSelected";

  class ItemClass : public IDBItem {
   public:
    static inline const std::string BoughtKEY = "_Bought";

    std::string name;  // identifier and English display name
    std::string persianName;
    int32_t order = 0;
    bool canPlayFreeRound = false;
    int32_t neededLevel = 0;
    std::string icon;  // sprite name
    platform::Color trailColor = platform::Color::white();
    bool FreeRoundReady = false;
    bool UsedFreeRound = false;
    std::string KEY;
    int32_t weaponPower = 60;
    float weaponRaduis = 1.f;
    int32_t weaponAnimationIndex = 0;
    int32_t price = 0;
    bool bought = false;
    std::string nameInResource;  // template under "Weapons/"
    bool avaiableForEnemies = false;
    int32_t maxLevel_Enemy = 0;

    bool free() const { return bought || price == 0; }
    // Usable now: bought or free and (level reached or quick play); or an open free
    // round; or test mode.
    bool freeOrBoughtItem() const;
    std::string GetName() const;
    platform::Prefab Item() const;
    // Marks the weapon bought, reports it and stores the flag; the store selects it.
    void Purchase();
    void FreeBuy();

    // "Weapon_" + KEY + "_{0}__Bought": the three characters "{0}" are part of the key.
    std::string BoughtKey() const { return BaseKEY + KEY + "_{0}_" + BoughtKEY; }

    void Init() override {}
    void Save() override;
    void Load() override;

    const WeaponClass* catalogue() const { return catalogue_; }

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("persianName", persianName);
      v("order", order);
      v("canPlayFreeRound", canPlayFreeRound);
      v("neededLevel", neededLevel);
      v("icon", icon);
      v("trailColor", trailColor);
      v("KEY", KEY);
      v("weaponPower", weaponPower);
      v("weaponRaduis", weaponRaduis);
      v("weaponAnimationIndex", weaponAnimationIndex);
      v("price", price);
      v("bought", bought);
      v("nameInResource", nameInResource);
      v("avaiableForEnemies", avaiableForEnemies);
      v("maxLevel_Enemy", maxLevel_Enemy);
    }

   private:
    friend class WeaponClass;
    WeaponClass* catalogue_ = nullptr;
  };

  std::string icon;              // sprite name
  std::vector<ItemClass> Items;  // sorted by `order` at initialisation
  bool quickPlayChengedWeapon = false;
  DatabaseManager* database = nullptr;

  int32_t Index() const { return index_; }
  void set_Index(int32_t v) { index_ = v; }
  ItemClass* Current();
  const ItemClass* Current() const;
  ItemClass* GetCustomIndex(int index);
  const ItemClass* GetCustomIndex(int index) const;
  std::vector<std::string> ItemsName() const;
  bool Select(int index);
  void FreeSelect(int index);
  void UseFreeRound();
  ItemClass* GetFirstUnBoughtItem();

  // The rivals' weapons for a race: those whose `maxLevel_Enemy` lies in
  // (levelDificulty - 20, levelDificulty]; above difficulty 20 with none of them, six draws
  // from the engine's generator keep the drawn rival weapons.
  std::vector<ItemClass*> GetListOfAvailableWeaponsForEnemy(int levelDificulty);

  void Init() override;  // sorts by `order`
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("Items", Items);
  }

 private:
  void Relink();
  int32_t index_ = 0;
};

}  // namespace game
