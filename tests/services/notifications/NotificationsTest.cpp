// Local notifications with the shipped tables on the real runtime: the foreground schedule at
// start and resume for both editions, the group notifications, the daily window and its
// next-day rule, the stored ISO fire times and the cancel-all.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/notifications/PushNotifications.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::DateTime;
using platform::PlayerPrefs;
using platform::sdk::DeviceClock;
using platform::sdk::LocalNotifications;
using Group = PushNotifications::NotificationGroup;

// Runs the shipped notification scheduler on a real engine, with a temp data folder and a clock
// set by hand, and checks what ends up scheduled. Each test builds the scheduler from the boot
// scene's JSON, drives it by a frame, a pause and resume or a direct call, then reads back the
// scheduled list and the stored "ID" times. The list, preferences, clock and data folder are
// process-wide, so setup points them at the test's own state before the engine exists, and
// teardown puts them back after it is gone.
class NotificationsTest : public ::testing::Test {
 protected:
  // One folder serves as both the app's data folder and the preference store, so no stored time
  // carries over between tests.
  testsupport::TempDir data;
  // Held by pointer so that setup can create it after the preferences and clock are ready, and
  // teardown can end it before they close.
  std::unique_ptr<platform::Engine> engine;
  // Borrowed from the singleton and never deleted here; the tests use it to switch the language.
  DatabaseManager* db = nullptr;

  void SetUp() override {
    platform::AppPaths::SetDataDirOverride(data.path());
    // Comes after the folder override, so a reload works against the temp folder.
    LocalNotifications::Reload();
    ASSERT_TRUE(PlayerPrefs::Open(data.path()));
    // Expected times in the tests count from this moment: 09:15 plus 24 hours is 09:15 the next
    // day, which the window turns into 10:15.
    DeviceClock::Set({2026, 6, 1, 9, 15, 0});
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
  }
  void TearDown() override {
    // The engine goes first, while the preferences and the folder override it ran with are still
    // in place.
    engine.reset();
    platform::Resources::ClearCache();
    PlayerPrefs::Close();
    LocalNotifications::Reload();
    DeviceClock::UseSystem();
    platform::AppPaths::SetDataDirOverride("");
  }

  // The boot scene's scheduler as shipped (its window and both tables), on an object of its
  // own; its first frame is the app's start.
  PushNotifications* Shipped() {
    // Reads the scene file directly, so one object can be built without loading the rest of the
    // boot scene.
    std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Boot.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& obj : scene["objects"])
      if (obj.value("name", "") == "PushNotifications") {
        platform::GameObject* go = platform::Resources::Build(obj, "Scenes/Boot", nullptr, nullptr);
        return go ? go->GetComponent<PushNotifications>() : nullptr;
      }
    // A scene without that object gives null, as does a failed build.
    return nullptr;
  }

  // Fire times as ISO text, the same form the preferences hold, so a stored value can be searched
  // for directly.
  static std::vector<std::string> Times() {
    std::vector<std::string> out;
    for (const auto& n : LocalNotifications::Scheduled())
      out.push_back(DeviceClock::ToIso(n.notification.fireTime));
    return out;
  }
  static std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const auto& n : LocalNotifications::Scheduled()) out.push_back(n.notification.title);
    return out;
  }
  // Sends the full pair: the pause marks the game as out of the foreground, and the return from it
  // plans the schedule again.
  void Resume() {
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
  }
};

TEST_F(NotificationsTest, TheWindowMovesFireTimesIntoItsHoursAndPastTimesToTheNextMorning) {
  PushNotifications* push = Shipped();
  ASSERT_NE(push, nullptr);
  // The expected times below are worked out for a window of 10 to 22, so other shipped values stop
  // the test here.
  ASSERT_EQ(push->MinDesiredTime, 10);
  ASSERT_EQ(push->MaxDesiredTime, 22);
  // The window goes by the hour and keeps the minutes: 22:45 still counts as hour 22, while 23:30
  // drops to 22:30. Only a result that is not later than now becomes 10:00 sharp the next day.
  const struct {
    DateTime now;
    int hours;
    const char* fires;
  } cases[] = {
      {{2026, 6, 1, 5, 40, 0}, 3, "2026-06-01T10:40:00"},   // 08:40 -> 10:40
      {{2026, 6, 1, 7, 15, 0}, 3, "2026-06-01T10:15:00"},   // 10:15 stays
      {{2026, 6, 1, 19, 45, 0}, 3, "2026-06-01T22:45:00"},  // 22:45 stays
      {{2026, 6, 1, 20, 30, 0}, 3, "2026-06-01T22:30:00"},  // 23:30 -> 22:30
      {{2026, 6, 1, 0, 10, 0}, 3, "2026-06-01T10:10:00"},   // 03:10 -> 10:10 the same day
      {{2026, 6, 1, 23, 0, 0}, 0, "2026-06-02T10:00:00"},   // back to 22:00, already past
      {{2026, 6, 1, 22, 40, 0}, 1, "2026-06-02T10:00:00"},  // back to now exactly
      {{2026, 12, 31, 23, 30, 0}, 0, "2027-01-01T10:00:00"},
      {{2026, 6, 1, 9, 0, 0}, 48, "2026-06-03T10:00:00"},
  };
  for (const auto& c : cases) {
    DeviceClock::Set(c.now);
    EXPECT_EQ(DeviceClock::ToIso(push->ClampTime(c.hours)), c.fires)
        << DeviceClock::ToIso(c.now) << " + " << c.hours;
  }
}

TEST_F(NotificationsTest, AtStartEachEditionsForegroundEntriesAreScheduledInsideTheWindow) {
  for (auto language : {Settings::Language::Farsi, Settings::Language::English}) {
    SCOPED_TRACE(static_cast<int>(language));
    // Both editions store under the same "ID" keys, so times left by the first pass would
    // otherwise be read as the second table's.
    PlayerPrefs::DeleteAll();
    db->settings.language = language;
    PushNotifications* push = Shipped();
    ASSERT_NE(push, nullptr);
    engine->RunFrames(1);  // the start: the first resume
    EXPECT_TRUE(push->isGameInForground);
    const auto& table = push->Table();
    // Compares addresses, not contents: the table in use must be the very member for that
    // language.
    EXPECT_EQ(&table, language == Settings::Language::English ? &push->notificaions_English
                                                              : &push->notificaions_Persian);
    std::vector<std::string> expected;
    for (const auto& e : table)
      if (e.sendOnGameStart) expected.push_back(e.notificationInfo.title);
    std::vector<std::string> titles = Titles();
    // Sorted on both sides because the order of scheduling does not matter; a missing, extra or
    // doubled title still fails.
    std::sort(titles.begin(), titles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);
    for (const auto& n : LocalNotifications::Scheduled()) {
      EXPECT_GE(n.notification.fireTime.hour, 10);
      EXPECT_LE(n.notification.fireTime.hour, 22);
      EXPECT_GT(n.notification.fireTime, DeviceClock::Now());
      EXPECT_EQ(n.channelId, "Chanel_ID");
      EXPECT_EQ(n.notification.smallIcon, "my_custom_small_icon_id");
      EXPECT_EQ(n.notification.largeIcon, "my_custom_large_icon_id");
    }
    // Fixed and Canclable entries keep their time under "ID" and their position, as ISO text.
    for (size_t i = 0; i < table.size(); ++i) {
      const bool stored = table[i].sendOnGameStart &&
                          table[i].notificationType != PushNotifications::NotificationType::Postponable;
      // Checked both ways: postponable entries and those not sent at start must leave no key.
      EXPECT_EQ(PlayerPrefs::HasKey("ID" + std::to_string(i)), stored) << i;
      DateTime t;
      if (stored) {
        EXPECT_TRUE(DeviceClock::ParseIso(PlayerPrefs::GetString("ID" + std::to_string(i)), t));
      }
    }
    // The first scheduler stays and later copies remove themselves, so this one has to be gone
    // before the next pass builds its own.
    platform::Destroy(push->gameObject());
    engine->RunFrames(1);
  }
}

TEST_F(NotificationsTest, AResumeKeepsFixedTimesMovesPostponableOnesAndDropsCancelableOnesNearTheirTime) {
  PushNotifications* push = Shipped();
  engine->RunFrames(1);
  // Persian table: 0 Fixed 24 h, 1 Canclable 48 h, 2 Postponable 72 h, 3 Fixed 168 h.
  const std::string fixed = PlayerPrefs::GetString("ID0"), cancelable = PlayerPrefs::GetString("ID1");
  const size_t count = LocalNotifications::Scheduled().size();
  ASSERT_EQ(count, 4u);

  // The clock is now 14:15. A fixed entry planned afresh would land on 2 June 14:15, so finding
  // 10:15 unchanged shows that the stored time was used. The cancelable one still has 44 hours
  // left and stays too.
  DeviceClock::Advance(5 * 3600);
  Resume();
  EXPECT_EQ(LocalNotifications::Scheduled().size(), count);  // all cancelled, then planned again
  EXPECT_EQ(PlayerPrefs::GetString("ID0"), fixed);
  EXPECT_EQ(PlayerPrefs::GetString("ID1"), cancelable);
  std::vector<std::string> times = Times();
  EXPECT_NE(std::find(times.begin(), times.end(), fixed), times.end());
  EXPECT_NE(std::find(times.begin(), times.end(), cancelable), times.end());

  // 49 hours left keeps a cancelable reminder; 3 hours left drops it for good.
  DeviceClock::Set({2026, 6, 1, 9, 0, 0});
  PlayerPrefs::SetString("ID1", "2026-06-03T10:00:00");
  Resume();
  times = Times();
  EXPECT_NE(std::find(times.begin(), times.end(), "2026-06-03T10:00:00"), times.end());
  PlayerPrefs::SetString("ID1", "2026-06-01T12:00:00");
  Resume();
  times = Times();
  EXPECT_EQ(std::find(times.begin(), times.end(), "2026-06-01T12:00:00"), times.end());

  // A fixed reminder past its time is not scheduled again; a pause without a resume plans nothing.
  PlayerPrefs::SetString("ID0", "2026-05-31T12:00:00");
  // The stored time is 21 hours before the clock's 1 June 09:00.
  Resume();
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 2u);  // the postponable and the weekly one
  engine->SendApplicationPause(true);
  EXPECT_FALSE(push->isGameInForground);
}

TEST_F(NotificationsTest, GroupNotificationsUseTheirPositionsKeyAndTheCallersText) {
  for (auto language : {Settings::Language::Farsi, Settings::Language::English}) {
    SCOPED_TRACE(static_cast<int>(language));
    PlayerPrefs::DeleteAll();
    db->settings.language = language;
    PushNotifications* push = Shipped();
    LocalNotifications::CancelAllNotifications();
    const auto& table = push->Table();
    for (Group g : {Group::NewUser, Group::Retention, Group::Chapter, Group::TimeTrial, Group::Multiplayer,
                    Group::VehicleStore, Group::CharacterStore}) {
      SCOPED_TRACE(static_cast<int>(g));
      // Emptied before each group, so the single entry expected below can only come from this
      // call.
      LocalNotifications::CancelAllNotifications();
      push->SendNotification(g, " (test)");
      const auto scheduled = LocalNotifications::Scheduled();
      ASSERT_EQ(scheduled.size(), 1u);
      bool matched = false;
      // Several entries may share a group, so the test accepts whichever one was sent and finds it
      // by its filled-in title.
      for (size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        if (e.notificationGroup != g) continue;
        std::string title = e.notificationInfo.title;
        // Repeats the substitution on the table's title: "A{0}" becomes "A (test)". A title
        // without the placeholder is compared as it stands.
        if (const size_t p = title.find("{0}"); p != std::string::npos) title.replace(p, 3, " (test)");
        if (scheduled[0].notification.title != title) continue;
        matched = true;
        EXPECT_EQ(scheduled[0].notification.text.find("{0}"), std::string::npos);
        EXPECT_EQ(PlayerPrefs::HasKey("ID" + std::to_string(i)),
                  e.notificationType != PushNotifications::NotificationType::Postponable);
      }
      // Fails when the scheduled title belongs to no entry of the requested group.
      EXPECT_TRUE(matched) << scheduled[0].notification.title;
      const DateTime t = scheduled[0].notification.fireTime;
      EXPECT_TRUE(t.hour >= 10 && t.hour <= 22);
    }
    platform::Destroy(push->gameObject());
    engine->RunFrames(1);
  }
  // A group without an entry schedules nothing.
  PushNotifications* push = Shipped();
  // The loop ended on English, so this is the table in use, and emptying it leaves no entry for
  // the group.
  push->notificaions_English.clear();
  LocalNotifications::CancelAllNotifications();
  push->SendNotification(Group::Chapter, "");
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(NotificationsTest, AStoredTimeThatIsNotIsoTextIsReportedAndPlannedAgain) {
  // The text names 2 June 09:15, but not in ISO form. The entry is therefore planned from the
  // current time, and the new ISO value replaces the text.
  PlayerPrefs::SetString("ID0", "6/2/2026 9:15:00 AM");
  // Capturing starts before the scheduler's first frame, where the stored time is read and the
  // error logged.
  platform::LogCapture log;
  PushNotifications* push = Shipped();
  engine->RunFrames(1);
  ASSERT_NE(push, nullptr);
  EXPECT_TRUE(log.Contains("ID0", platform::LogLevel::Error));
  EXPECT_EQ(PlayerPrefs::GetString("ID0"), "2026-06-02T10:15:00");  // 09:15 + 24 h, into the window
}

TEST_F(NotificationsTest, TheFirstSchedulerStaysAndLaterCopiesRemoveThemselves) {
  PushNotifications* first = Shipped();
  // Both copies exist before any frame runs, so the one built first must win. The second pointer
  // is not used after the frame, since its object has removed itself by then.
  PushNotifications* second = Shipped();
  ASSERT_NE(first, nullptr);
  engine->RunFrames(1);
  EXPECT_EQ(PushNotifications::Instance(), first);
  EXPECT_EQ(platform::FindObjectsOfType<PushNotifications>().size(), 1u);
  (void)second;
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 4u);  // planned once
}

}  // namespace
}  // namespace game
