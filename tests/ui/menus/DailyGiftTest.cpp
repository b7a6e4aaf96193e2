// The daily gift on the shipped menu: a returning player who starts the game on a new
// calendar day finds the gift over the menu, takes it with a tap and closes it; on the day
// the gift was last taken the menu comes up without it. The day comes from the real
// preference store, written before the game starts as an earlier session left it.
#include "foundation/data/ProfileClass.h"
#include "gameplay/run/DailyReward.h"
#include "platform/core/TextCodec.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/framework/ScreenStack.h"

namespace game::menutest {
namespace {

using platform::PlayerPrefs;

// The parameter: the game starts on a new day (else on the day the gift was last taken).
class DailyGiftTest : public MenuFixture, public ::testing::WithParamInterface<bool> {
 protected:
  int today = platform::DateTime::Now().DayOfYear();
  DailyReward* gift = nullptr;

  // Installed earlier, two gifts taken, the last one on `lastDay`.
  void BeforeStart() override {
    PlayerPrefs::SetInt(ProfileClass::DayOfInstallKey, 1);
    PlayerPrefs::SetInt(DailyReward::lastDay, GetParam() ? today % 365 + 1 : today);
    PlayerPrefs::SetInt(DailyReward::DaysGotRewardKey, 2);
  }
  void SetUp() override {
    MenuFixture::SetUp();
    engine->RunFrames(2);  // the gift's first frame
    gift = platform::FindObjectOfType<DailyReward>(true);
  }
  bool Showing() const { return gift && gift->gameObject()->activeInHierarchy() && gift->root->activeSelf(); }
};

TEST_P(DailyGiftTest, ANewDayBringsTheGiftOverTheMenu) {
  ASSERT_FALSE(db->newUser);
  ASSERT_NE(gift, nullptr) << "the menu carries the daily gift";
  EXPECT_TRUE(gift->transform()->IsChildOf(menu->transform()));
  if (!GetParam()) {
    EXPECT_FALSE(Showing()) << "taken today already";
    EXPECT_EQ(PlayerPrefs::GetInt(DailyReward::DaysGotRewardKey, -1), 2);
    return;
  }
  ASSERT_TRUE(Showing());
  EXPECT_EQ(gift->DaysGotReward, 3);
  EXPECT_EQ(gift->rewardTodayNumber->text(), "3");
  // Over the menu and the header: their buttons take no tap while it is up.
  EXPECT_FALSE(Click(menu->garageBtn));
  EXPECT_FALSE(Click(UIManager::Instance()->settingsBtn));
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);

  // The third day gives the first motorbike not owned.
  auto* bike = db->VehiclesProfile.GetFirstUnBoughtItem();
  ASSERT_NE(bike, nullptr);
  ASSERT_FALSE(bike->types.front().bought);
  ASSERT_TRUE(Click(gift->rewardTodayBtn));
  EXPECT_TRUE(bike->types.front().bought);
  EXPECT_EQ(PlayerPrefs::GetInt(DailyReward::DaysGotRewardKey, -1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(DailyReward::lastDay, -1), today);
  ASSERT_TRUE(Click(gift->exitPageyBtn));
  EXPECT_FALSE(Showing());
  Settle();
  ASSERT_TRUE(Click(menu->garageBtn));
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Garage);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyGiftTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& day) {
                           return day.param ? "NewDay" : "SameDay";
                         });

}  // namespace
}  // namespace game::menutest
