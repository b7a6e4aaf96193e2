#pragma once
// The analytics events that item purchases report. The analytics manager fills these in
// when it starts; until then they do nothing.
#include <functional>
#include <string>

namespace game {

struct DataHooks {
  // Item types of a coin sink, by the analytics manager's `ResourceItems` names.
  enum class ResourceItems { Motor, MotorUpgrade, MotorCustomize, Character, CharacterCustomize, Weapon };

  // Item identifiers of a coin sink, with the analytics manager's `ResourceID` values.
  enum class ResourceID : int {
    Vespa = 18,
    Honda_125 = 19,
    Hardford = 20,
    Suzuki_Pareshi = 21,
    VR = 22,
    Pulsar = 23,
    Honda_750 = 24,
    CBR = 25,
    Honda_1000 = 26,
    Suzuki_gsx_r = 27,
    Harley_N = 28,
    Kawasaki_Vulcan = 29,
    Kawasaki_Ninja = 30,
    ThreeWheel_rod = 31,
    Futuristic = 32,
    Harley_VRod = 33,
    Yamaha_SR500 = 34,
    Color_1 = 35,
    Color_2 = 36,
    Color_3 = 37,
    Color_4 = 38,
    Color_5 = 39,
    Color_6 = 40,
    Character_Thief = 41,
    Character_Boy = 42,
    Character_Morini = 43,
    Character_Swat = 44,
    Character_CatWoman = 45,
    Character_Neo = 46,
    Weapon = 47,
  };

  static const char* Name(ResourceItems item);
  static const char* Name(ResourceID id);  // "" for a value outside the list

  // Design events, by the analytics manager's names.
  static inline std::function<void(const std::string& name)> EventBuyingMoto = [](const std::string&) {};
  static inline std::function<void(const std::string& name, const std::string& typeIndex)>
      EventCustomizeMoto = [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string& name, const std::string& upgradeIndex)>
      EventUpgradeMoto = [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string& name)> EventUnlockingMoto = [](const std::string&) {};
  static inline std::function<void(const std::string& name)> EventBuyingCharacter = [](const std::string&) {};
  static inline std::function<void(const std::string& name)> EventCustomizeCharacter =
      [](const std::string&) {};
  static inline std::function<void(const std::string& name)> EventBuyingWeapon = [](const std::string&) {};
  // A coin sink: the coins a purchase cost.
  static inline std::function<void(int coin, ResourceItems itemType, ResourceID itemId)> ResourceCoinSink =
      [](int, ResourceItems, ResourceID) {};

  // Puts every hook back to its default (tests).
  static void Reset();
};

}  // namespace game
