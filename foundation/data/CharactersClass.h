#pragma once
// The rider catalogue: outfits bought one by one, each rider belonging to one edition.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/DataHooks.h"
#include "foundation/data/IDBItem.h"
#include "foundation/data/Settings.h"
#include "platform/core/Fields.h"

namespace game {

class DatabaseManager;
class CharactersClass;

class CharactersClass : public IDBItem {
 public:
  static inline const std::string Folder = "Characters/";
  static inline const std::string BaseKEY = "Character_";
  static inline const std::string IndexSelectedKEY = "_IndexSelected";

  class ItemClass : public IDBItem {
   public:
    static inline const std::string BoughtKEY = "_Bought";
    static inline const std::string typeIndexKEY = "_TypeIndex";
    static inline const std::string adSeenxKEY = "adSeen";

    // An outfit; entry 0 is the base.
    struct Type {
      std::string englishName;
      std::string persianhName;
      std::string KEY;
      int32_t price = 0;
      std::string icon;  // sprite name
      bool bought = false;
      std::string nameInResource;      // body template under "Characters/"
      std::string nameHandInResource;  // hand template under "Characters/"; may be empty

      bool free() const { return bought || price == 0; }
      std::string GetName(Settings::Language edition) const {
        return edition == Settings::Language::English ? englishName : persianhName;
      }

      template <class V>
      void Fields(V& v) {
        v("englishName", englishName);
        v("persianhName", persianhName);
        v("KEY", KEY);
        v("price", price);
        v("icon", icon);
        v("bought", bought);
        v("nameInResource", nameInResource);
        v("nameHandInResource", nameHandInResource);
      }
    };

    std::string name;
    Settings::Language language = Settings::Language::Farsi;
    std::string persianName;
    std::string englishName;
    bool maleGender = true;
    // Animator controllers by name: on the bike, and on the garage stand.
    std::string vehicleAnimator;
    std::string characterAnimator;
    int32_t adNeeded = 0;
    int32_t adSeen = 0;
    bool canPlayFreeRound = false;
    int32_t neededLevel = 0;
    bool FreeRoundReady = false;
    bool UsedFreeRound = false;
    std::string KEY;
    std::vector<Type> types;
    int32_t typeIndex = 0;

    // Usable now: the selected outfit bought or free and (level reached or quick play); or
    // an open free round.
    bool freeOrBoughtItem() const;
    std::string GetName() const;
    platform::Prefab Item() const;      // body template of the selected outfit
    platform::Prefab ItemHand() const;  // its hand template, else the body
    const Type* TypeNow() const;
    Type* TypeNow();
    int32_t TypeIndex() const { return typeIndex; }
    void set_TypeIndex(int32_t v) { typeIndex = v; }  // stores nothing
    int32_t TypeNowIndex() const { return typeIndex; }
    void Select(int typeIndex);
    void FreeSelect(int typeIndex);
    void Purchase(int typeIndex);
    void AdSeen();
    int32_t adRemainToUnlock() const { return adNeeded - adSeen; }
    void FreeBuy();

    static DataHooks::ResourceID GetCharacterID(const std::string& Name);

    std::string BoughtKey(const Type& type) const;  // "Character_" + KEY + "_" + outfit KEY + "__Bought"
    std::string TypeIndexKey() const { return BaseKEY + KEY + typeIndexKEY; }
    std::string AdSeenKey() const { return BaseKEY + KEY + "_{0}_" + BoughtKEY + adSeenxKEY; }

    void Init() override {}
    void Save() override;
    void Load() override;

    const CharactersClass* catalogue() const { return catalogue_; }

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("language", language);
      v("persianName", persianName);
      v("englishName", englishName);
      v("maleGender", maleGender);
      v("vehicleAnimator", vehicleAnimator);
      v("characterAnimator", characterAnimator);
      v("adNeeded", adNeeded);
      v("canPlayFreeRound", canPlayFreeRound);
      v("neededLevel", neededLevel);
      v("KEY", KEY);
      v("types", types);
      v("typeIndex", typeIndex);
    }

   private:
    friend class CharactersClass;
    int ClampType(int index) const;
    CharactersClass* catalogue_ = nullptr;
  };

  // After initialisation only the riders of the edition; every index refers to them.
  std::vector<ItemClass> Items;
  int32_t startCharacterIndex = 0;
  bool quickPlayChengedCharacter = false;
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
  // The garage-stand animator of the rider at `index` (clamped); it sets nothing.
  std::string SetCharacterAnimator(int index) const;

  // Drops the riders of the other edition, keeping the authored order of the rest.
  void Init() override;
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("Items", Items);
    v("startCharacterIndex", startCharacterIndex);
  }

 private:
  void Relink();
  int32_t index_ = 0;
};

}  // namespace game
