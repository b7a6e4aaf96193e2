/*
 * Turns the analytics enums into text and restores the hooks to functions that do nothing. The
 * hooks are static, so one set is shared by the whole program and a replacement stays in force
 * until it is assigned again or Reset runs.
 */
#include "foundation/data/DataHooks.h"

namespace game {

// There is no default case, so compilers that check enum switches can point out an enumerator
// added without a name. The return after the switch serves values cast from outside the list.
const char* DataHooks::Name(ResourceItems item) {
  switch (item) {
    case ResourceItems::Motor:
      return "Motor";
    case ResourceItems::MotorUpgrade:
      return "MotorUpgrade";
    case ResourceItems::MotorCustomize:
      return "MotorCustomize";
    case ResourceItems::Character:
      return "Character";
    case ResourceItems::CharacterCustomize:
      return "CharacterCustomize";
    case ResourceItems::Weapon:
      return "Weapon";
  }
  return "";
}

// The text follows the enumerator's spelling, which can differ from a catalogue name: the rider
// "Character_SWAT" maps to Character_Swat and is written that way here.
const char* DataHooks::Name(ResourceID id) {
  switch (id) {
    case ResourceID::Vespa:
      return "Vespa";
    case ResourceID::Honda_125:
      return "Honda_125";
    case ResourceID::Hardford:
      return "Hardford";
    case ResourceID::Suzuki_Pareshi:
      return "Suzuki_Pareshi";
    case ResourceID::VR:
      return "VR";
    case ResourceID::Pulsar:
      return "Pulsar";
    case ResourceID::Honda_750:
      return "Honda_750";
    case ResourceID::CBR:
      return "CBR";
    case ResourceID::Honda_1000:
      return "Honda_1000";
    case ResourceID::Suzuki_gsx_r:
      return "Suzuki_gsx_r";
    case ResourceID::Harley_N:
      return "Harley_N";
    case ResourceID::Kawasaki_Vulcan:
      return "Kawasaki_Vulcan";
    case ResourceID::Kawasaki_Ninja:
      return "Kawasaki_Ninja";
    case ResourceID::ThreeWheel_rod:
      return "ThreeWheel_rod";
    case ResourceID::Futuristic:
      return "Futuristic";
    case ResourceID::Harley_VRod:
      return "Harley_VRod";
    case ResourceID::Yamaha_SR500:
      return "Yamaha_SR500";
    case ResourceID::Color_1:
      return "Color_1";
    case ResourceID::Color_2:
      return "Color_2";
    case ResourceID::Color_3:
      return "Color_3";
    case ResourceID::Color_4:
      return "Color_4";
    case ResourceID::Color_5:
      return "Color_5";
    case ResourceID::Color_6:
      return "Color_6";
    case ResourceID::Character_Thief:
      return "Character_Thief";
    case ResourceID::Character_Boy:
      return "Character_Boy";
    case ResourceID::Character_Morini:
      return "Character_Morini";
    case ResourceID::Character_Swat:
      return "Character_Swat";
    case ResourceID::Character_CatWoman:
      return "Character_CatWoman";
    case ResourceID::Character_Neo:
      return "Character_Neo";
    case ResourceID::Weapon:
      return "Weapon";
  }
  return "";
}

// Empty functions are assigned rather than null, because buyers such as RiderItem::Purchase call
// the hooks without testing them, and calling an empty std::function throws. A hook added to the
// header needs a line here too, or a replacement set by one test would carry over into the next.
void DataHooks::Reset() {
  EventBuyingMoto = [](const std::string&) {};
  EventCustomizeMoto = [](const std::string&, const std::string&) {};
  EventUpgradeMoto = [](const std::string&, const std::string&) {};
  EventUnlockingMoto = [](const std::string&) {};
  EventBuyingCharacter = [](const std::string&) {};
  EventCustomizeCharacter = [](const std::string&) {};
  EventBuyingWeapon = [](const std::string&) {};
  ResourceCoinSink = [](int, ResourceItems, ResourceID) {};
}

}  // namespace game
