#include "foundation/utility/MuRandom.h"

#include "foundation/utility/GameHooks.h"
#include "platform/core/Random.h"

namespace game {

using platform::Random;

void MuRandom::Init(int32_t seed) {
  randomSeed = seed;
  Random::InitState(seed);
}

bool MuRandom::NextSeed() {
  if (!GameHooks::multiPlayerMode()) return false;
  // Wraps at the top of the 32-bit range, the same way on every peer.
  randomSeed = static_cast<int32_t>(static_cast<uint32_t>(randomSeed) + 1u);
  Random::InitState(randomSeed);
  return true;
}

float MuRandom::Value(int32_t /*newSeed*/) {
  NextSeed();
  return Random::value();
}

int32_t MuRandom::Range(int32_t min, int32_t max, int32_t /*newSeed*/) {
  if (!NextSeed()) {
    // Outside online races the generator is stirred with one of its own draws first.
    Random::InitState(Random::Range(0, 1000000));
  }
  return Random::Range(min, max);
}

float MuRandom::Range(float min, float max, int32_t /*newSeed*/) {
  NextSeed();
  return Random::Range(min, max);
}

}  // namespace game
