// Coins and experience: the level table and the progress within a level.
#include <gtest/gtest.h>

#include "DbFixture.h"

namespace game::testing_db {
namespace {

// Each step is the last score of its level, so 100 is still level 1 and 101 is level 2. Progress
// is measured from the previous step: 101 gives (101 - 100) / (300 - 100) = 0.005 and 450 gives
// (450 - 300) / (600 - 300) = 0.5. Past the last step the level stays at 4 and the progress at 1.
TEST(CurrencyLevels, LevelAndProgressFromTheSteps) {
  CurrencyProfileClass c;
  c.levelsStep = {100, 300, 600};
  struct Case {
    int score;
    int level;
    float progress;
  };
  for (const Case& k :
       {Case{0, 1, 0.f}, Case{50, 1, 0.5f}, Case{100, 1, 1.f}, Case{101, 2, 0.005f}, Case{300, 2, 1.f},
        Case{450, 3, 0.5f}, Case{600, 3, 1.f}, Case{601, 4, 1.f}, Case{1000000, 4, 1.f}}) {
    c.Score.SetValue(k.score);
    EXPECT_EQ(c.CurrentXPLevel(), k.level) << "score " << k.score;
    EXPECT_NEAR(c.currentXPLevelComplete(), k.progress, 1e-6) << "score " << k.score;
  }

  // Without steps any score stays at level 1 with no progress.
  c.levelsStep.clear();
  c.Score.SetValue(5000);
  EXPECT_EQ(c.CurrentXPLevel(), 1);
  EXPECT_EQ(c.currentXPLevelComplete(), 0.f);

  // A table that does not rise never divides by zero and stays within [0, 1].
  c.levelsStep = {0, 0, 0};
  for (int score : {0, 1}) {
    c.Score.SetValue(score);
    const float p = c.currentXPLevelComplete();
    EXPECT_GE(p, 0.f);
    EXPECT_LE(p, 1.f);
  }
}

TEST_F(DbTest, CoinsSaveOnEveryChangeAndNegativeStoresLoadAsZero) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  CoinCurrency& coin = db->CurrencyProfile.Coin;
  coin.SetValue(40);  // not saved
  EXPECT_FALSE(Has("Currency_Coin_Test"));
  // Works on the value in memory, 40 - 15 = 25, and stores the sum.
  coin.AddValue(-15);
  EXPECT_EQ(Int("Currency_Coin_Test"), 25);
  db->CurrencyProfile.Score.AddValue(150);
  EXPECT_EQ(Int("Currency_Score_Test_"), 150);

  // Written past the currency class, as a damaged store would hold it.
  platform::PlayerPrefs::SetInt("Currency_Coin_Test", -20);
  db = Start();
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), 0);
  // The 150 points saved before the restart lie between the steps 100 and 300.
  EXPECT_EQ(db->CurrencyProfile.CurrentXPLevel(), 2);
  db->CurrencyProfile.Coin.AddValue(5);
  EXPECT_EQ(Int("Currency_Coin_Test"), 5);

  // Sums saturate instead of wrapping round.
  db->CurrencyProfile.Coin.AddValue(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace game::testing_db
