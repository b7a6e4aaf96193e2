/*
 * Restores the hook to an empty list, so it stays callable.
 */
#include "gameplay/hazards/HazardHooks.h"

namespace game {

void HazardHooks::Reset() {
  Race_LiveRivalsButBoss = [] { return std::vector<platform::GameObject*>{}; };
}

}  // namespace game
