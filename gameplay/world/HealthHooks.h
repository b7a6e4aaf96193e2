#pragma once
// Health's calls into parts of the game that come later: the HUD's floating health bar and
// the rival riders (their hit animation, finding the rival on an object). Each defaults to
// doing nothing until its owner fills it in when it starts. Reset() puts every hook back (tests).
//
// Health also uses hooks that others own: the match client's send (RunHooks::MP_SendReliable)
// and slow motion (WorldHooks::Manager_SlowMoation).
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
  // The rival rider (EnemyController) on this object, or null.
  static inline std::function<platform::Behaviour*(platform::GameObject*)> Enemy_Find =
      [](platform::GameObject*) -> platform::Behaviour* { return nullptr; };
  // EnemyController.HitAnimate on the rival of this health.
  static inline std::function<void(platform::Behaviour*)> Enemy_HitAnimate = [](platform::Behaviour*) {};

  static void Reset();
};

}  // namespace game
