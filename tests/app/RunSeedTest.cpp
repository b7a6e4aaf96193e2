// What --seed does inside the process: both generators start from the seed (the unseeded one on
// a stream of its own), and a new player's A/B group follows the launch's seed instead of
// being the same for everyone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/data/ProfileClass.h"
#include "platform/core/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

using platform::Random;
using platform::Rng;
using platform::UnseededRandom;

std::vector<uint32_t> Draws(Rng& rng, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(rng.NextUInt());
  return out;
}

TEST(RunSeedTest, ASeedStartsBothGeneratorsOnSeparateRepeatableStreams) {
  for (int seed : {0, 1, 7, -3, 2147483646}) {
    SCOPED_TRACE(seed);
    platform::SeedRun(seed);
    const auto shared = Draws(Random::generator(), 64);
    const auto unseeded = Draws(UnseededRandom::generator(), 64);
    // The shared generator is exactly where InitState(seed) puts it, as online riders expect.
    Rng reference(seed);
    EXPECT_EQ(shared, Draws(reference, 64));
    EXPECT_NE(shared, unseeded);
    platform::SeedRun(seed);
    EXPECT_EQ(Draws(Random::generator(), 64), shared);
    EXPECT_EQ(Draws(UnseededRandom::generator(), 64), unseeded);
    // No stream the shared generator can start on is the unseeded one's.
    for (int other : {seed - 1, seed + 1, 0}) {
      Rng r(other);
      EXPECT_NE(Draws(r, 4), std::vector<uint32_t>(unseeded.begin(), unseeded.begin() + 4)) << other;
    }
  }
  platform::SeedRun(8);
  const auto eight = Draws(UnseededRandom::generator(), 4);
  platform::SeedRun(9);
  EXPECT_NE(Draws(UnseededRandom::generator(), 4), eight);
}

TEST(RunSeedTest, NewPlayersFallIntoBothABGroupsAndTheSharedStreamIsLeftAlone) {
  testsupport::TempDir prefs;
  ASSERT_TRUE(platform::PlayerPrefs::Open(prefs.path()));
  std::set<std::string> groups;
  for (int seed = 0; seed < 16; ++seed) {
    platform::SeedRun(seed);
    game::ProfileClass profile;
    profile.SetABtesting();
    groups.insert(profile.ABtest);
    EXPECT_EQ(platform::PlayerPrefs::GetString(profile.ABtestStoreKey(), ""), profile.ABtest);
    // The draw did not move the shared generator, whose sequence the road depends on.
    EXPECT_EQ(Random::GetState(), Rng(seed).GetState());
    // The same launch seed gives the same group.
    platform::SeedRun(seed);
    game::ProfileClass again;
    again.SetABtesting();
    EXPECT_EQ(again.ABtest, profile.ABtest);
  }
  EXPECT_EQ(groups, (std::set<std::string>{"A", "Control"}));
  platform::PlayerPrefs::Close();
}

}  // namespace
