#pragma once
// The random source of everything the riders of an online race must agree on: road
// pieces, traffic, obstacles, pick-ups, triggers and meteors. The match server hands every
// peer the same seed; in an online race each draw reseeds the shared engine generator with
// the next seed, so the k-th draw after Init(S) depends only on S, k, its kind and its
// bounds, whatever else has drawn from the engine generator in between. Outside online
// races it is a plain random source on the same generator.
#include <cstdint>

namespace game {

class MuRandom {
 public:
  // The shared seed; it grows by one with every draw made in an online race.
  static inline int32_t randomSeed = 0;

  // Sets the seed and seeds the engine generator with it (the match controller calls it
  // with the match's seed).
  static void Init(int32_t seed);

  // `newSeed` has no effect on any draw; callers pass 0.
  // Uniform in [0, 1].
  static float Value(int32_t newSeed = 0);
  // [min, max): upper bound exclusive.
  static int32_t Range(int32_t min, int32_t max, int32_t newSeed = 0);
  // [min, max]: both bounds inclusive.
  static float Range(float min, float max, int32_t newSeed = 0);

 private:
  // In an online race: moves the seed on and reseeds the engine generator with it.
  static bool NextSeed();
};

}  // namespace game
