#pragma once
// Health's calls into parts of the game that come later: the HUD's floating health bar.
// It defaults to doing nothing until its owner fills it in when it starts. Reset() puts
// every hook back (tests).
#include <functional>

namespace platform {
class GameObject;
class Behaviour;
}  // namespace platform

namespace game {

class Health;

struct HealthHooks {
  // HUDPage.HealthBar.Show(health, full hit points, seconds shown).
  static inline std::function<void(Health*, float, float)> HUD_HealthBarShow = [](Health*, float, float) {};

  static void Reset();
};

}  // namespace game
