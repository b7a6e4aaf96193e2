#include "gameplay/world/HealthHooks.h"

namespace game {

void HealthHooks::Reset() {
  HUD_HealthBarShow = [](Health*, float, float) {};
  Ramp_DisableIn = [](platform::GameObject*) {};
}

}  // namespace game
