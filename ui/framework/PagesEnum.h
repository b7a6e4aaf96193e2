#pragma once
// The numbers of the game's full pages and pop-up pages. 1 to 8 and Map are full pages,
// Profile to Pause are pop-ups (Pause is declared and never set).
#include <cstdint>

namespace game {

enum class PagesEnum : int32_t {
  None = 0,
  MainMenu = 1,
  Garage = 2,
  CharacterStore = 3,
  WeaponStore = 4,
  SelectEnv = 5,
  SelectGamePlayType = 6,
  HUD = 7,
  Statistics = 8,
  Profile = 9,
  Register = 10,
  Settings = 11,
  Shop = 12,
  Leaderboard = 13,
  Popup = 14,
  Pause = 15,
  Map = 16,
};

inline bool IsPopUpPage(PagesEnum p) {
  return p >= PagesEnum::Profile && p <= PagesEnum::Pause;
}

}  // namespace game
