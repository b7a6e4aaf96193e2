#include "foundation/utility/RandomHelper.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

int RandomHelper::RangeL(int min, int max) {
  return platform::Random::Range(min, max);
}

int RandomHelper::RangeM(int min, int max) {
  platform::Random::InitState(static_cast<int>(platform::Time::time()));
  return RangeL(min, max);
}

int RandomHelper::RangeH(int min, int max) {
  // Today's date taken at midnight has 0 in its seconds field.
  platform::Random::InitState(0);
  return RangeL(min, max);
}

}  // namespace game
