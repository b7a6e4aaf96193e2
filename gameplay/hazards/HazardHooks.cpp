#include "gameplay/hazards/HazardHooks.h"

namespace game {

void HazardHooks::Reset() {
  MP_SharedGameTime = nullptr;
}

}  // namespace game
