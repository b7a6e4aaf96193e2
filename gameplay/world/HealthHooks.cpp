#include "gameplay/world/HealthHooks.h"

namespace game {

void HealthHooks::Reset() {}

}  // namespace game
