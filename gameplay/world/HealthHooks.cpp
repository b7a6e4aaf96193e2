#include "gameplay/world/HealthHooks.h"

namespace game {

void HealthHooks::Reset() {
  HUD_HealthBarShow = [](Health*, float, float) {};
}

}  // namespace game
