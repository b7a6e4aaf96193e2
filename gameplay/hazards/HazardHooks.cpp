#include "gameplay/hazards/HazardHooks.h"

namespace game {

void HazardHooks::Reset() {
  Race_LiveRivalsButBoss = [] { return std::vector<platform::GameObject*>{}; };
  MP_SharedGameTime = nullptr;
}

}  // namespace game
