// The daily quest in real time trials and races of the game scene: which entry a day gets,
// what counts, the HUD banner, the payment and the per-day state across app restarts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../run/RunFixture.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/run/DailyQuest.h"
#include "gameplay/run/Manager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsProbe.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_quest {

using platform::PlayerPrefs;
using QT = Quest::QuesTypes;
using PT = Quest::PrizeTypes;

// The tests fire the Manager's run events and read back how its DailyQuest responds: the counter,
// the done flag, the HUD banner, the payment, analytics and the stored keys. Unless the shipped
// table is itself under test, they replace it with entries from Entry, whose titles are an edition
// prefix plus the type name, so banner text can be compared exactly. Progress is held in the quest
// object and in PlayerPrefs under keys ending in the install day. A test that spans a restart
// therefore calls RestartApp, then Record, and puts its own table back before going on.
Quest::QuestStruct Entry(QT type, int target, PT prize = PT::Coin, int coins = 0) {
  Quest::QuestStruct q;
  q.quesType = type;
  q.quesCount = target;
  q.TitlePersian = std::string("fa ") + Quest::TypeName(type);
  q.TitleEnglish = std::string("en ") + Quest::TypeName(type);
  q.prizeType = prize;
  q.prizeCount = coins;
  return q;
}

class QuestTest : public testing_run::RunTest {
 protected:
  struct Banner {
    std::string title, progress;
  };
  // The HUD's quest banner as it stands: nothing while it is hidden.
  std::vector<Banner> Banners() const {
    // This is a snapshot of the HUD and not a log of calls, so the list holds no entry or one,
    // however often the banner was updated.
    HUDPage* hud = HUDPage::Cached();
    if (!hud || !hud->dailyQuestRoot || !hud->dailyQuestRoot->activeSelf()) return {};
    return {{hud->dailyQuestTtitle ? hud->dailyQuestTtitle->text() : "",
             hud->dailyQuestDone ? hud->dailyQuestDone->text() : ""}};
  }
  // The quest's prize shows as the quest-reward dialog (1 while it is open).
  static int PrizeShown() { return PopUp::IsShowing() ? 1 : 0; }
  std::unique_ptr<testsupport::AnalyticsProbe> analytics;

  void SetUp() override {
    testing_run::RunTest::SetUp();
    Record();
  }
  // Records the banner, prize and analytics calls from now on.
  void Record() {
    // A banner still up from earlier would be read by Banners as a result of the test.
    if (HUDPage* hud = HUDPage::Cached()) hud->DailyQuestHide();
    // The probe is made once and kept through RestartApp; later calls only clear what it has
    // gathered.
    if (!analytics) analytics = std::make_unique<testsupport::AnalyticsProbe>(prefsDir.path());
    testsupport::AnalyticsProbe::Ensure();
    testsupport::AnalyticsProbe::Clear();
  }

  Quest& quest() { return manager->DailyQuest; }
  int Coins() { return db->CurrencyProfile.Coin.Value(); }

  // Closes the game and the preference store and starts it again on the same data.
  void RestartApp() {
    // The engine goes before the cache and the store, so the old scene is gone when they are
    // emptied and closed. Opening the same folder again is what carries progress across.
    engine.reset();
    platform::Resources::ClearCache();
    PlayerPrefs::Close();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/RunTest"));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    StandInBike();
    engine->RunFrames(1);  // the manager's start routine loads today's quest
  }

  void OpenRace() {
    // Location and mode are set before OpenGame, and the check after it confirms the mode was
    // kept. A failed ASSERT leaves only this helper, hence the ASSERT_NO_FATAL_FAILURE around its
    // call.
    RoadLocationManager::Instance()->currentLocationIndex = 0;
    manager->gameMode = Manager::GameType::Race;
    manager->OpenGame();
    ASSERT_EQ(manager->gameMode, Manager::GameType::Race);
  }
};

TEST_F(QuestTest, TodaysEntryFollowsTheInstallDay) {
  quest().questStructs = {Entry(QT::StuntJump, 5), Entry(QT::OverTake, 5), Entry(QT::KillEnemy, 5)};
  const struct {
    int day;
    QT type;
  } cases[] = {{0, QT::StuntJump}, {4, QT::OverTake}, {2, QT::KillEnemy}, {3, QT::StuntJump}};
  // The day wraps around the table of three: day 4 gives 4 % 3 = 1, the OverTake entry, and day 3
  // gives 0, the first entry again. The same quest object serves all the cases, so the entry must
  // follow daysInstalled at each call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    db->Profile.daysInstalled = c.day;
    ASSERT_NE(quest().GetDailyQuest(), nullptr);
    EXPECT_EQ(quest().GetDailyQuest()->quesType, c.type);
  }
  quest().questStructs.clear();
  EXPECT_EQ(quest().GetDailyQuest(), nullptr);
  quest().CheckQuestDone(QT::StuntJump);  // an empty table counts nothing and pays nothing
  EXPECT_EQ(PrizeShown(), 0);
}

TEST_F(QuestTest, AStuntJumpCountsInATimeTrialOnlyAndTheBannerShowsProgress) {
  quest().questStructs = {Entry(QT::StuntJump, 5, PT::Coin, 100)};
  ASSERT_NO_FATAL_FAILURE(OpenRace());
  manager->AcrobaticsMovement(true);
  EXPECT_EQ(quest().currentQuestCount, 0);
  EXPECT_TRUE(Banners().empty());
  // The key must be absent, not zero: an event in a race writes nothing to the store. The trailing
  // 0 is the install day.
  EXPECT_FALSE(PlayerPrefs::HasKey("questCountKEY0"));

  manager->ClearGame();
  OpenTimeTrial();
  manager->AcrobaticsMovement(false);  // a stunt without a jump is no stunt jump
  EXPECT_EQ(quest().currentQuestCount, 0);
  manager->AcrobaticsMovement(true);
  EXPECT_EQ(quest().currentQuestCount, 1);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("questCountKEY0", -1), 1);
  ASSERT_EQ(Banners().size(), 1u);
  EXPECT_EQ(Banners()[0].title, "fa StuntJump");
  EXPECT_EQ(Banners()[0].progress, "1 / 5");

  // The English edition shows the English title; the progress survives a restart.
  RestartApp();
  Record();
  db->settings.language = Settings::Language::English;
  // The restart brought back the scene's own table, so the entry is set again. The count of 1
  // comes from the store by day, which is why it survives the swap and the next jump shows 2 / 5.
  quest().questStructs = {Entry(QT::StuntJump, 5, PT::Coin, 100)};
  EXPECT_EQ(quest().currentQuestCount, 1);
  EXPECT_FALSE(quest().done);
  OpenTimeTrial();
  manager->AcrobaticsMovement(true);
  ASSERT_FALSE(Banners().empty());
  EXPECT_EQ(Banners().back().title, "en StuntJump");
  EXPECT_EQ(Banners().back().progress, "2 / 5");
}

TEST_F(QuestTest, EachRunCounterFeedsItsQuestType) {
  const struct {
    const char* label;
    std::function<void(Manager&)> call;
    std::vector<QT> counts;
  } cases[] = {
      {"kill", [](Manager& m) { m.InGameKillEnemy(); }, {QT::KillEnemy}},
      {"car", [](Manager& m) { m.DestroyedItem(1, "Traffic_Sedan"); }, {QT::DestroyCar}},
      {"truck", [](Manager& m) { m.DestroyedItem(1, "Obstacle_Truck"); }, {QT::DestroyTruck}},
      {"ambulance", [](Manager& m) { m.DestroyedItem(1, "Ambulance_1"); }, {QT::DestroyAmbulance}},
      {"all three",
       [](Manager& m) { m.DestroyedItem(1, "Traffic_Truck_Ambulance"); },
       {QT::DestroyCar, QT::DestroyTruck, QT::DestroyAmbulance}},
      {"barrier", [](Manager& m) { m.DestroyedItem(1, "Barrier"); }, {}},
      {"jump", [](Manager& m) { m.AcrobaticsMovement(true); }, {QT::StuntJump}},
      {"overtake", [](Manager& m) { m.OverTake(); }, {QT::OverTake}},
      {"coins", [](Manager& m) { m.InGameCoinProcces(5); }, {}},
  };
  OpenTimeTrial();
  const QT all[] = {QT::StuntJump, QT::DestroyCar, QT::DestroyTruck,
                    QT::KillEnemy, QT::OverTake,   QT::DestroyAmbulance};
  // Nine events against six quest types make 54 pairs, so an event that feeds a wrong type fails
  // as surely as one that feeds none. The name holding Traffic, Truck and Ambulance suits three
  // types, yet adds just 1 to whichever quest is set.
  for (const auto& c : cases) {
    for (QT type : all) {
      SCOPED_TRACE(std::string(c.label) + " / " + Quest::TypeName(type));
      // A target of 100 is out of reach of a single event, so no pair completes the quest; a done
      // quest would stop counting and spoil the pairs after it.
      quest().questStructs = {Entry(type, 100)};
      quest().currentQuestCount = 0;
      c.call(*manager);
      const bool counts = std::find(c.counts.begin(), c.counts.end(), type) != c.counts.end();
      EXPECT_EQ(quest().currentQuestCount, counts ? 1 : 0);
    }
  }
}

TEST_F(QuestTest, TheTargetPaysOnceAndStaysDoneAfterARestart) {
  quest().questStructs = {Entry(QT::OverTake, 2, PT::Coin, 500)};
  OpenTimeTrial();
  // The balance is taken once the run is open, so the checks below measure only what the quest
  // pays.
  const int coins = Coins();
  manager->OverTake();
  EXPECT_EQ(Coins(), coins);
  manager->OverTake();
  EXPECT_TRUE(quest().done);
  EXPECT_EQ(Coins(), coins + 500);
  EXPECT_EQ(PrizeShown(), 1);
  EXPECT_EQ(testsupport::AnalyticsProbe::Design("QuestDaily:"), std::vector<std::string>{"OverTake"});
  EXPECT_EQ(testsupport::AnalyticsProbe::Resources(),
            std::vector<std::string>{"500 Source:Coin:Quest:Quest"});
  EXPECT_EQ(PlayerPrefs::GetString("questDoneKEY0", ""), "Done");
  // The banner showed the open quest only, never "2 / 2".
  ASSERT_EQ(Banners().size(), 1u);
  EXPECT_EQ(Banners()[0].progress, "1 / 2");

  // A third overtake falls on a finished quest: the counter stays at 2, and the coins are not paid
  // again.
  manager->OverTake();
  EXPECT_EQ(Coins(), coins + 500);
  EXPECT_EQ(PrizeShown(), 1);
  EXPECT_EQ(quest().currentQuestCount, 2);

  RestartApp();
  Record();
  quest().questStructs = {Entry(QT::OverTake, 2, PT::Coin, 500)};
  EXPECT_TRUE(quest().done);
  EXPECT_EQ(quest().currentQuestCount, 2);
  OpenTimeTrial();
  manager->OverTake();
  // Even a direct request to refresh the HUD shows no banner for a quest already done.
  quest().UpdateHud();
  EXPECT_EQ(Coins(), coins + 500);
  EXPECT_EQ(PrizeShown(), 0);
  EXPECT_TRUE(Banners().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("questCountKEY0", -1), 2);

  // The next install day has a quest of its own.
  db->Profile.daysInstalled = 1;
  // The count and the done flag are members, so a new daysInstalled needs this call to load that
  // day's state. The table has one entry, so day 1 gets the same OverTake quest, yet starts at 0:
  // progress belongs to the day, not to the entry.
  quest().CheckLastSessionDoone();
  EXPECT_FALSE(quest().done);
  EXPECT_EQ(quest().currentQuestCount, 0);
}

TEST_F(QuestTest, ItemPrizesGiveTheFirstItemNotOwned) {
  auto prize = [](const char* key, const std::string& value) {
    return UIHelper::Format(UIHelper::TextOf(key), value);
  };
  OpenTimeTrial();
  // The three items are fetched before any prize is given, since each one stops being the first
  // not owned once it is won. The pointers are kept to see that these very items become owned.
  auto* motor = db->VehiclesProfile.GetFirstUnBoughtItem();
  auto* rider = db->CharactersProfile.GetFirstUnBoughtItem();
  auto* weapon = db->weaponProfile.GetFirstUnBoughtItem();
  ASSERT_TRUE(motor && rider && weapon);
  ASSERT_FALSE(motor->types.front().bought);
  ASSERT_FALSE(rider->types.front().bought);
  ASSERT_FALSE(weapon->bought);

  const struct {
    PT prize;
    std::string text;
    std::function<bool()> owned;
  } cases[] = {
      {PT::Motor, prize("QuestRewardTitleMotor", motor->GetName()),
       [&] { return motor->types.front().bought; }},
      {PT::Character, prize("QuestRewardTitleCharacter", rider->GetName()),
       [&] { return rider->types.front().bought; }},
      {PT::Weapon, prize("QuestRewardTitleWeapon", weapon->GetName()), [&] { return weapon->bought; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.prize));
    quest().questStructs = {Entry(QT::KillEnemy, 1, c.prize)};
    // The previous case left the quest done with a count of 1; without both resets the next kill
    // would not count.
    quest().done = false;
    quest().currentQuestCount = 0;
    // The text is read before the kill, while the item it names is still the first not owned.
    EXPECT_EQ(quest().GetDailyQuest()->GetPrizeText(), c.text);
    manager->InGameKillEnemy();
    EXPECT_TRUE(quest().done);
    EXPECT_TRUE(c.owned());
  }
  EXPECT_EQ(Entry(QT::KillEnemy, 1, PT::Coin, 300).GetPrizeText(), prize("QuestRewardTitleCoin", "300"));
  // Ownership must reach the store as well as the object in memory, or the prize would be lost on
  // a restart.
  EXPECT_EQ(PlayerPrefs::GetString(weapon->BoughtKey(), ""), "True");
}

// Every quest a time trial can count, and every prize. Knocking down rivals is not among them:
// quests count only in time trials, and no rival rides one.
TEST_F(QuestTest, TheShippedTableCoversEveryQuestATimeTrialCountsAndEveryPrize) {
  const auto& table = quest().questStructs;
  ASSERT_FALSE(table.empty());
  // The enum values serve as indices here, so a new quest or prize type needs these sizes, and the
  // counts at the end, raised with it.
  std::vector<bool> types(6), prizes(4);
  for (const auto& q : table) {
    types[static_cast<size_t>(q.quesType)] = true;
    prizes[static_cast<size_t>(q.prizeType)] = true;
    EXPECT_GE(q.quesCount, 1);
    EXPECT_FALSE(q.TitlePersian.empty() || q.TitleEnglish.empty() || q.DescPersian.empty() ||
                 q.DescEnglish.empty());
    if (q.prizeType == PT::Coin) {
      EXPECT_GT(q.prizeCount, 0);
    }
  }
  EXPECT_FALSE(types[static_cast<size_t>(QT::KillEnemy)]);
  // Five of the six types, with KillEnemy ruled out just above, means that each of the others
  // occurs at least once.
  EXPECT_EQ(std::count(types.begin(), types.end(), true), 5);
  EXPECT_EQ(std::count(prizes.begin(), prizes.end(), true), 4);
}

}  // namespace game::testing_quest
