#pragma once
// Pseudo-random numbers. `Rng` is a small value-type generator (xoshiro128**, seeded through
// splitmix64 so consecutive seeds start far apart); `Random` is the one seedable generator the
// game shares (online riders must draw the same sequence from the same seed), and
// `UnseededRandom` serves everything that needs no agreement. A reproducible run (--seed, the
// test fixtures) seeds both through SeedRun: the unseeded one then draws from its own stream
// derived from the run's seed, so the game's draws on the two never meet.
#include <cstdint>

namespace platform {

class Rng {
 public:
  struct State {
    uint32_t s[4] = {0, 0, 0, 0};
    bool operator==(const State&) const = default;
  };

  Rng() : Rng(0) {}
  explicit Rng(int seed) { InitState(seed); }

  void InitState(int seed);
  State GetState() const { return state_; }
  // An all-zero state would stick at zero forever: it is refused (logged) and seed 0 is used.
  void SetState(const State& state);

  uint32_t NextUInt();  // 32 raw bits
  float value();        // [0, 1], both ends included
  // [minInclusive, maxExclusive), unbiased; returns minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends included; the arguments may come in either order.
  float Range(float min, float max);

 private:
  State state_;
};

// Starts as InitState(0) until the game seeds it.
class Random {
 public:
  using State = Rng::State;
  static void InitState(int seed) { generator().InitState(seed); }
  static State GetState() { return generator().GetState(); }
  static void SetState(const State& state) { generator().SetState(state); }
  static float value() { return generator().value(); }
  static int Range(int minInclusive, int maxExclusive) {
    return generator().Range(minInclusive, maxExclusive);
  }
  static float Range(float min, float max) { return generator().Range(min, max); }
  static Rng& generator();
};

// Seeded once from the system's entropy source unless a run seeds it; never shares state
// with `Random`.
class UnseededRandom {
 public:
  // Its own stream derived from a run's seed (never the one Random::InitState(seed) gives).
  static void InitFromRunSeed(int runSeed);
  static Rng::State GetState() { return generator().GetState(); }
  static float value() { return generator().value(); }
  static int Range(int minInclusive, int maxExclusive) {
    return generator().Range(minInclusive, maxExclusive);
  }
  static float Range(float min, float max) { return generator().Range(min, max); }
  static Rng& generator();
};

// A reproducible run: the shared generator at InitState(seed) and the unseeded one on the
// stream derived from the same seed.
void SeedRun(int seed);

}  // namespace platform
