#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

using platform::Random;
using platform::Rng;

namespace {

// Pearson chi-square of counts against a uniform expectation.
double ChiSquare(const std::vector<int>& counts, double expected) {
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

// Spread of the first draw over consecutive seeds: 10 bins of the draw, and 10x10 bins of the
// (seed, seed + 1) pairs, which catches a generator whose first draw moves in steps with the seed.
struct SeedSpread {
  double single;
  double pairs;
};

SeedSpread FirstDrawSpread(const std::function<float(int)>& firstDraw) {
  constexpr int kSeeds = 10000;
  std::vector<float> draws(kSeeds + 1);
  for (int s = 0; s <= kSeeds; ++s) draws[s] = firstDraw(s);
  auto bin = [](float v) { return v >= 1.0f ? 9 : static_cast<int>(v * 10); };
  std::vector<int> single(10), pairs(100);
  for (int s = 0; s < kSeeds; ++s) {
    ++single[bin(draws[s])];
    ++pairs[bin(draws[s]) * 10 + bin(draws[s + 1])];
  }
  return {ChiSquare(single, kSeeds / 10.0), ChiSquare(pairs, kSeeds / 100.0)};
}

}  // namespace

TEST(Random, MatchesReferenceSequences) {
  // xoshiro128** from {1, 2, 3, 4}, and splitmix64 seeding: online riders on different builds must
  // draw identical sequences, so the algorithm is pinned.
  Rng rng;
  rng.SetState({{1, 2, 3, 4}});
  EXPECT_EQ(rng.NextUInt(), 11520u);
  EXPECT_EQ(rng.NextUInt(), 0u);
  EXPECT_EQ(rng.NextUInt(), 5927040u);
  EXPECT_EQ(rng.NextUInt(), 70819200u);
  rng.InitState(0);
  EXPECT_EQ(rng.GetState(), (Rng::State{{2065550767u, 3793791033u, 2713282036u, 1853398634u}}));
  EXPECT_EQ(rng.NextUInt(), 3737715805u);
}

TEST(Random, SameSeedSameSequenceAndStateRestores) {
  Random::InitState(1234);
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::value());
  Random::InitState(1234);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::value(), first[i]) << i;

  Random::InitState(1235);
  EXPECT_NE(Random::value(), first[0]);

  Random::InitState(7);
  Random::Range(0, 10);
  const Random::State saved = Random::GetState();
  std::vector<int> after;
  for (int i = 0; i < 20; ++i) after.push_back(Random::Range(0, 1000));
  Random::InitState(99);  // disturb
  Random::SetState(saved);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Range(0, 1000), after[i]) << i;

  // The unseeded generator never disturbs the shared sequence.
  Random::SetState(saved);
  for (int i = 0; i < 5; ++i) platform::UnseededRandom::value();
  EXPECT_EQ(Random::Range(0, 1000), after[0]);
}

TEST(Random, RefusesAllZeroState) {
  platform::LogCapture log;
  Rng rng(5);
  rng.SetState(Rng::State{});
  EXPECT_NE(rng.GetState(), Rng::State{});
  EXPECT_TRUE(log.Contains("all-zero", platform::LogLevel::Error));
  std::set<uint32_t> seen;
  for (int i = 0; i < 10; ++i) seen.insert(rng.NextUInt());
  EXPECT_GT(seen.size(), 5u);
}

TEST(Random, ConsecutiveSeedsSpreadTheirFirstDraws) {
  const SeedSpread ours = FirstDrawSpread([](int seed) { return Rng(seed).value(); });
  // df 9 and 99; the limits are far beyond p = 0.001 (27.9 and 148) yet far below what an
  // unmixed seed gives.
  EXPECT_LT(ours.single, 40.0);
  EXPECT_LT(ours.pairs, 170.0);

  // The check itself has teeth: a generator that uses the seed as an LCG state fails it.
  const SeedSpread lcg = FirstDrawSpread([](int seed) {
    const uint32_t x = static_cast<uint32_t>(seed) * 1103515245u + 12345u;
    return static_cast<float>(x >> 8) / 16777215.0f;
  });
  EXPECT_GT(lcg.pairs, 170.0);
}

TEST(Random, RangeEdges) {
  Rng rng(42);
  struct IntCase {
    int min, max;
  };
  for (IntCase c : {IntCase{5, 5}, IntCase{5, 3}, IntCase{INT_MAX, INT_MIN}}) {
    EXPECT_EQ(rng.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Range(-7, -6), -7);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);  // every value, top excluded

  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    (v < 0 ? negative : positive) = true;
  }
  EXPECT_TRUE(negative && positive);

  for (int i = 0; i < 1000; ++i) {
    const float f = rng.Range(2.0f, 1.0f);  // reversed arguments still stay between them
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    const float g = rng.Range(-FLT_MAX, FLT_MAX);
    ASSERT_TRUE(g >= -FLT_MAX && g <= FLT_MAX);
  }
  EXPECT_EQ(rng.Range(3.5f, 3.5f), 3.5f);
}

TEST(Random, FloatDrawsReachBothEnds) {
  // States chosen so the next raw draw is all zeros or all ones: value() must give exactly 0 and 1
  // and the float range both of its ends.
  Rng rng;
  rng.SetState({{7, 0, 9, 11}});
  EXPECT_EQ(rng.value(), 0.0f);
  rng.SetState({{7, 0x831c71c7u, 9, 11}});
  EXPECT_EQ(rng.value(), 1.0f);
  rng.SetState({{7, 0x831c71c7u, 9, 11}});
  EXPECT_EQ(rng.Range(2.0f, 3.0f), 3.0f);
  rng.SetState({{7, 0, 9, 11}});
  EXPECT_EQ(rng.Range(2.0f, 3.0f), 2.0f);

  for (int i = 0; i < 1000; ++i) {
    const float u = platform::UnseededRandom::value();
    ASSERT_TRUE(u >= 0.0f && u <= 1.0f);
  }
}
