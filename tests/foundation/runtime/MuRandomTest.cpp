// The seeded random source: reproducible draws in an online race whatever else draws from
// the shared generator, and a plain random source outside one.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/MuRandom.h"
#include "platform/core/Random.h"

namespace game {
namespace {

using platform::Random;
using platform::Rng;
using platform::UnseededRandom;

class MuRandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameHooks::multiPlayerMode = [this] { return online; };
  }
  void TearDown() override {
    GameHooks::Reset();
    MuRandom::randomSeed = 0;
    Random::InitState(0);
  }
  bool online = true;
};

// One race's draws in a fixed order; `stir` draws from the shared and the unseeded
// generators between them, as other game code does.
std::vector<float> RaceDraws(int seed, bool stir) {
  MuRandom::Init(seed);
  std::vector<float> out;
  for (int i = 0; i < 20; ++i) {
    if (stir) {
      Random::value();
      Random::Range(0, 1000);
      UnseededRandom::Range(0.f, 5.f);
    }
    switch (i % 3) {
      case 0:
        out.push_back(static_cast<float>(MuRandom::Range(0, 100, 0)));
        break;
      case 1:
        out.push_back(MuRandom::Value(0));
        break;
      default:
        out.push_back(MuRandom::Range(-2.5f, 7.5f, 0));
        break;
    }
  }
  return out;
}

TEST_F(MuRandomTest, KthDrawIsTheFirstDrawAtSeedPlusK) {
  MuRandom::Init(1000);
  const int a = MuRandom::Range(0, 10, 0);
  const float b = MuRandom::Value(0);
  const int c = MuRandom::Range(0, 10, 0);
  EXPECT_EQ(a, Rng(1001).Range(0, 10));
  EXPECT_EQ(b, Rng(1002).value());
  EXPECT_EQ(c, Rng(1003).Range(0, 10));
  EXPECT_EQ(MuRandom::randomSeed, 1003);
}

TEST_F(MuRandomTest, TwoRunsAgreeAndOtherDrawsInBetweenChangeNothing) {
  const std::vector<float> first = RaceDraws(77, false);
  const std::vector<float> second = RaceDraws(77, true);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RaceDraws(78, false));
}

TEST_F(MuRandomTest, TheNewSeedArgumentHasNoEffect) {
  MuRandom::Init(5);
  const int withZero = MuRandom::Range(0, 1000, 0);
  const float valueZero = MuRandom::Value(0);
  MuRandom::Init(5);
  EXPECT_EQ(MuRandom::Range(0, 1000, 7), withZero);
  EXPECT_EQ(MuRandom::Value(7), valueZero);
}

TEST_F(MuRandomTest, TheSeedWrapsAtTheTopOfItsRange) {
  MuRandom::Init(2147483647);
  const float v = MuRandom::Value(0);
  EXPECT_EQ(MuRandom::randomSeed, -2147483647 - 1);
  EXPECT_EQ(v, Rng(-2147483647 - 1).value());
}

TEST_F(MuRandomTest, OutsideAnOnlineRaceTheSeedStaysAndIntegerDrawsReseed) {
  online = false;
  MuRandom::Init(42);
  Random::value();  // somewhere in the sequence

  // The integer draw seeds the generator with its own next draw from [0, 1000000), then
  // draws from that.
  Rng expected;
  expected.SetState(Random::GetState());
  const int reseed = expected.Range(0, 1000000);
  expected.InitState(reseed);
  const int want = expected.Range(3, 9);
  EXPECT_EQ(MuRandom::Range(3, 9, 0), want);
  EXPECT_EQ(Random::GetState(), expected.GetState());

  // Value and the float range are the generator's next draws.
  Rng next;
  next.SetState(Random::GetState());
  EXPECT_EQ(MuRandom::Value(0), next.value());
  EXPECT_EQ(MuRandom::Range(1.f, 2.f, 0), next.Range(1.f, 2.f));
  EXPECT_EQ(MuRandom::randomSeed, 42);
}

}  // namespace
}  // namespace game
