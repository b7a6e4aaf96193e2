#include "gameplay/world/HealthHooks.h"

namespace game {

void HealthHooks::Reset() {
  HUD_HealthBarShow = [](Health*, float, float) {};
  Enemy_Find = [](platform::GameObject*) -> platform::Behaviour* { return nullptr; };
  Enemy_HitAnimate = [](platform::Behaviour*) {};
}

}  // namespace game
