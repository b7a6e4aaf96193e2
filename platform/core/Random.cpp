#include "platform/core/Random.h"

#include <cmath>
#include <random>

#include "platform/core/Log.h"

namespace platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

Rng::State StateFromSeed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  Rng::State st;
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  if (st == Rng::State{}) st.s[0] = 1;  // not reachable in practice; keeps the generator alive
  return st;
}

// Moves the unseeded generator's stream away from every stream the shared generator can
// start on (those seeds fit in 32 bits; this sets the high ones).
constexpr uint64_t kUnseededSalt = 0xC3A5C85C97CB3127ull;

}  // namespace

void Rng::InitState(int seed) {
  state_ = StateFromSeed(static_cast<uint32_t>(seed));
}

void Rng::SetState(const State& state) {
  if (state == State{}) {
    Log::Error("random: refused an all-zero generator state; reseeding with 0");
    InitState(0);
    return;
  }
  state_ = state;
}

uint32_t Rng::NextUInt() {
  uint32_t* s = state_.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Rng::value() {
  // The top 24 bits over 2^24 - 1: exact in a float and reaching both 0 and 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Rng::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: no modulo bias for any span.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 32));
}

float Rng::Range(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return min;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  const double t = value();
  // Double keeps (max - min) finite for the widest float ranges; clamp guards rounding at the ends.
  const float r = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
  return r < lo ? lo : (r > hi ? hi : r);
}

Rng& Random::generator() {
  static Rng rng(0);
  return rng;
}

Rng& UnseededRandom::generator() {
  static Rng rng = [] {
    std::random_device device;
    Rng r;
    Rng::State st;
    for (auto& word : st.s) word = device();
    if (st == Rng::State{}) st.s[0] = 1;
    r.SetState(st);
    return r;
  }();
  return rng;
}

void UnseededRandom::InitFromRunSeed(int runSeed) {
  generator().SetState(StateFromSeed(static_cast<uint32_t>(runSeed) ^ kUnseededSalt));
}

void SeedRun(int seed) {
  Random::InitState(seed);
  UnseededRandom::InitFromRunSeed(seed);
}

}  // namespace platform
