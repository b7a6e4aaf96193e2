// The daily gift panel from its shipped template, over several app starts on different days.
#include <gtest/gtest.h>

#include <string>

#include "GiftFixture.h"
#include "gameplay/run/DailyReward.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/UI.h"
#include "ui/framework/ItemPicture.h"

namespace game::testing_quest {

using platform::PlayerPrefs;

// Runs the panel across simulated app starts. The real clock is left alone: a new day is made by
// storing a different last day before a restart. Each test opens the panel once first, so that the
// install day is stored, and builds the later days on that. The stored day and count are read
// straight from the preferences, apart from what the panel shows.
class DailyRewardTest : public MenuFixture {
 protected:
  int today = platform::DateTime::Now().DayOfYear();
  // Set by OpenPanel and replaced at each call, so the helpers below need an open panel first.
  DailyReward* gift = nullptr;

  // Another day of the year than today.
  int OtherDay() const { return today % 365 + 1; }

  void OpenPanel() {
    platform::GameObject* go = platform::Resources::Instantiate("Pages/DailyReward");
    // A fatal assertion leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(go, nullptr);
    gift = go->GetComponent<DailyReward>();
    ASSERT_NE(gift, nullptr);
    engine->RunFrames(1);  // the panel's first frame
  }

  // The next start of the app comes on a new calendar day.
  void NextDay() {
    // Must come before the restart, so that the panel then opened finds a stored day that differs
    // from today. On day 365 the stored value wraps to 1.
    PlayerPrefs::SetInt(DailyReward::lastDay, OtherDay());
    ASSERT_NO_FATAL_FAILURE(RestartApp());
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
  }

  // Both levels count: the panel's own object can be off, or only its root.
  bool Showing() const { return gift->gameObject()->activeInHierarchy() && gift->root->activeSelf(); }
  // The fallback of -1 tells a key that was never written from a stored 0.
  int StoredDays() const { return PlayerPrefs::GetInt(DailyReward::DaysGotRewardKey, -1); }
  int StoredDay() const { return PlayerPrefs::GetInt(DailyReward::lastDay, -1); }
  bool Click(const std::string& path) {
    return platform::UITest::Click(gift->gameObject()->name + "/" + path);
  }
  bool Take() { return Click("Root/Frame/Today/TakeButton"); }
};

TEST_F(DailyRewardTest, ANewPlayerGetsTheDayStoredAndNoPanel) {
  ASSERT_TRUE(db->newUser);
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_FALSE(gift->gameObject()->activeSelf());
  EXPECT_EQ(StoredDay(), today);
  EXPECT_EQ(StoredDays(), 0);

  // Started again the same day: nothing to give.
  ASSERT_NO_FATAL_FAILURE(RestartApp());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_FALSE(Showing());
}

TEST_F(DailyRewardTest, TheThirdNewDayShowsTwoChecksAndGivesABike) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());  // install day
  for (int day = 1; day <= 2; ++day) {
    SCOPED_TRACE(day);
    ASSERT_NO_FATAL_FAILURE(NextDay());
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Take());
  }
  ASSERT_NO_FATAL_FAILURE(NextDay());
  ASSERT_TRUE(Showing());
  // The offered day is the stored count plus one: two gifts taken, so 2 + 1 = 3, while the stored
  // count stays 2 until Take.
  EXPECT_EQ(gift->DaysGotReward, 3);
  EXPECT_EQ(gift->rewardTodayNumber->text(), "3");
  EXPECT_EQ(gift->rewardTomorowNumber->text(), "4");
  ASSERT_EQ(gift->daysNth.size(), 7u);
  for (size_t j = 0; j < 7; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(gift->daysNth[j].ok->activeSelf(), j < 2);
    EXPECT_EQ(gift->daysNth[j].Number->text(), std::to_string(j + 1));
    if (j == 2) continue;  // today's slot shows the prize itself
    // The pictures alternate from slot to slot and shift with the calendar day. With today = 100,
    // slot 0 gives 103, odd, so GiftEven; slot 1 gives 104, so GiftOdd.
    const bool odd = (static_cast<int>(j) + today + 3) % 2 == 1;
    EXPECT_EQ(gift->daysNth[j].icon->sprite().name, odd ? "GiftEven" : "GiftOdd");
  }
  // Day 3 is odd: the first bike not owned; tomorrow's picture is the first rider not owned.
  auto* bike = db->VehiclesProfile.GetFirstUnBoughtItem();
  auto* rider = db->CharactersProfile.GetFirstUnBoughtItem();
  ASSERT_FALSE(bike->types.front().bought);
  // Each shows the model of the item's first colour or outfit.
  const auto bikePicture = widgets::ItemPicture(*bike, 0).GetTexture();
  ASSERT_TRUE(bikePicture);
  EXPECT_EQ(gift->rewardTodayImage->sprite().GetTexture(), bikePicture);
  EXPECT_EQ(gift->daysNth[2].icon->sprite().GetTexture(), bikePicture);
  EXPECT_EQ(gift->rewardTomorowImage->sprite().GetTexture(), widgets::ItemPicture(*rider, 0).GetTexture());
  EXPECT_FALSE(gift->exitPageyBtn->gameObject()->activeSelf());
  EXPECT_FALSE(gift->fxOverlay->activeSelf());

  ASSERT_TRUE(Take());
  EXPECT_TRUE(bike->types.front().bought);
  EXPECT_EQ(PlayerPrefs::GetString(bike->BoughtKey(bike->types.front()), ""), "True");
  EXPECT_EQ(StoredDays(), 3);
  EXPECT_EQ(StoredDay(), today);
  EXPECT_TRUE(gift->daysNth[2].ok->activeSelf());
  EXPECT_TRUE(gift->fxOverlay->activeSelf());
  EXPECT_FALSE(gift->rewardTodayTouch->activeSelf());
  ASSERT_TRUE(gift->exitPageyBtn->gameObject()->activeSelf());
  ASSERT_TRUE(Click("Root/Frame/Exit"));
  EXPECT_FALSE(Showing());

  // The two earlier days gave a bike and then a rider.
  ASSERT_NO_FATAL_FAILURE(RestartApp());
  int bikes = 0, riders = 0;
  // The check for empty types guards front(), which is undefined on an empty container. The totals
  // are lower bounds, so items owned from the start do no harm.
  for (auto& it : db->VehiclesProfile.Items) bikes += !it.types.empty() && it.types.front().bought ? 1 : 0;
  for (auto& it : db->CharactersProfile.Items) riders += !it.types.empty() && it.types.front().bought ? 1 : 0;
  EXPECT_GE(bikes, 2);
  EXPECT_GE(riders, 1);
}

TEST_F(DailyRewardTest, ClosingTheAppBeforeTakingKeepsTheOffer) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(NextDay());
  ASSERT_TRUE(Showing());
  auto* bike = db->VehiclesProfile.GetFirstUnBoughtItem();
  const std::string offered = bike->name;
  // Showing an offer stores nothing; both values move only when the gift is taken.
  EXPECT_EQ(StoredDays(), 0);
  EXPECT_EQ(StoredDay(), OtherDay());

  // Closed and opened again the same day without taking: the same offer comes back.
  ASSERT_NO_FATAL_FAILURE(RestartApp());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_TRUE(Showing());
  EXPECT_EQ(gift->DaysGotReward, 1);
  EXPECT_EQ(db->VehiclesProfile.GetFirstUnBoughtItem()->name, offered);
  ASSERT_TRUE(Take());
  EXPECT_EQ(StoredDays(), 1);

  ASSERT_NO_FATAL_FAILURE(RestartApp());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_FALSE(Showing());
}

TEST_F(DailyRewardTest, AReturningPlayerWithoutAStoredDayIsOfferedTheFirstDay) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  PlayerPrefs::DeleteKey(DailyReward::lastDay);
  PlayerPrefs::DeleteKey(DailyReward::DaysGotRewardKey);
  ASSERT_NO_FATAL_FAILURE(RestartApp());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_TRUE(Showing());
  EXPECT_EQ(gift->DaysGotReward, 1);
}

TEST_F(DailyRewardTest, NeverAnEighthDay) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // Written after the first opening, which stores a count of 0 and would overwrite it. Six stored
  // days make the next offer 6 + 1 = 7.
  PlayerPrefs::SetInt(DailyReward::DaysGotRewardKey, 6);
  ASSERT_NO_FATAL_FAILURE(NextDay());
  ASSERT_TRUE(Showing());
  EXPECT_EQ(gift->DaysGotReward, 7);
  ASSERT_TRUE(Take());
  EXPECT_EQ(StoredDays(), 7);
  ASSERT_NO_FATAL_FAILURE(NextDay());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(StoredDays(), 7);
  // Still the value NextDay wrote: with no gift left, the panel does not store today either.
  EXPECT_EQ(StoredDay(), OtherDay());
}

TEST_F(DailyRewardTest, EverythingOwnedShowsAndStoresNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // Only the bikes are bought. Day 1 is a bike day, and the riders still for sale are not offered
  // instead.
  for (auto& it : db->VehiclesProfile.Items) it.FreeBuy();
  ASSERT_NO_FATAL_FAILURE(NextDay());  // day 1 gives a bike
  EXPECT_FALSE(Showing());
  EXPECT_EQ(StoredDays(), 0);
  EXPECT_EQ(StoredDay(), OtherDay());
  EXPECT_FALSE(gift->currentPrize);
}

}  // namespace game::testing_quest
