// The SDK stand-ins on the real runtime: the ad network's requests, shows and overlay, the
// notification schedule on disk, the analytics event file and the key settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/SdkKeys.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
using namespace platform::sdk;

// Runs the SDK classes against a private data directory. They keep their state in statics, so
// SetUp and TearDown must both clear it, or one test's keys, schedule or open video would show up
// in the next.
class SdkTest : public ::testing::Test {
 protected:
  // Declared before the engine, so it is destroyed after it and the directory outlasts whatever
  // the engine still does with its files.
  testsupport::TempDir data;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    // The directory must be set before the reloads and the engine, so that nothing reads or writes
    // the real data directory.
    AppPaths::SetDataDirOverride(data.path());
    SdkKeys::Reload();
    AdNetwork::Reset();
    AnalyticsSdk::Reset();
    LocalNotifications::Reload();
    engine = std::make_unique<Engine>(NL_RESOURCES_DIR);
    AddStandardSystems(*engine);
  }
  void TearDown() override {
    // An open video has its overlay in the engine's UI, so the ad network is reset while the
    // engine still exists.
    AdNetwork::Reset();
    engine.reset();
    AnalyticsSdk::Reset();
    LocalNotifications::Reload();
    SdkKeys::Reload();
    AppPaths::SetDataDirOverride("");
  }

  // Requests a video and runs the frame that answers it; the response id, or "" on error.
  std::string RequestOne(std::string* error = nullptr) {
    std::string id;
    // The handlers hold references to locals of this method, so the answer has to arrive within
    // the single frame run below, before they go out of scope.
    AdNetwork::RequestRewardedVideo(
        "zone-1", [&](const AdModel& m) { id = m.responseId; },
        [&](const std::string& e) {
          if (error) *error = e;
        });
    EXPECT_TRUE(id.empty());  // never inside the request
    engine->RunFrames(1);
    return id;
  }

  // Shows `id` and logs the handlers' calls in order.
  void ShowLogged(const std::string& id, std::vector<std::string>& calls) {
    // The handlers append to the caller's vector by reference, so it must outlive the last call
    // the ad network makes to them.
    AdShowHandlers h;
    h.opened = [&](const AdModel&) { calls.push_back("opened"); };
    h.rewarded = [&](const AdModel&) { calls.push_back("rewarded"); };
    h.closed = [&](const AdModel&) { calls.push_back("closed"); };
    h.error = [&](const std::string& e) { calls.push_back("error: " + e); };
    AdNetwork::Show(id, std::move(h));
  }
};

TEST_F(SdkTest, AVideoWatchedToTheEndRewardsOnceAndClosesWhenThePlayerCloses) {
  AdNetwork::Initialize("", nullptr, nullptr);
  AdNetwork::videoSeconds = 2.f;
  const std::string id = RequestOne();
  ASSERT_FALSE(id.empty());
  std::vector<std::string> calls;
  ShowLogged(id, calls);
  // No frame has run since Show, so the opened handler must have been called from inside it.
  EXPECT_EQ(calls, std::vector<std::string>{"opened"});
  ASSERT_NE(UI::FindByPath("RewardedVideoOverlay/Panel/CloseButton"), nullptr);
  auto* countdown = UI::Find<Text>("RewardedVideoOverlay/Panel/Countdown");
  ASSERT_NE(countdown, nullptr);
  // The countdown rounds up: after 1.1 s there are 0.9 s left and it reads 1. At 1.6 s the reward
  // is still due, and at 2.1 s the 2 s video has ended and the reward arrives once.
  EXPECT_EQ(countdown->text(), "Reward in 2 s");
  engine->RunFor(1.1);
  EXPECT_EQ(countdown->text(), "Reward in 1 s");
  engine->RunFor(0.5);
  EXPECT_EQ(calls, std::vector<std::string>{"opened"});
  engine->RunFor(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "rewarded"}));
  EXPECT_TRUE(AdNetwork::showing());  // the end card waits for the player
  // The closed handler runs during the click itself, while the overlay is only required to be gone
  // two frames later.
  EXPECT_TRUE(UITest::Click("RewardedVideoOverlay/Panel/CloseButton"));
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "rewarded", "closed"}));
  engine->RunFrames(2);
  EXPECT_FALSE(AdNetwork::showing());
  EXPECT_EQ(UI::FindByPath("RewardedVideoOverlay"), nullptr);
}

TEST_F(SdkTest, ClosingEarlyGivesNoRewardAndTheVideoPlaysOnWhileTheGameIsPaused) {
  AdNetwork::Initialize("", nullptr, nullptr);
  AdNetwork::videoSeconds = 5.f;
  const std::string id = RequestOne();
  std::vector<std::string> calls;
  ShowLogged(id, calls);
  engine->time().timeScale = 0;  // paused game: the video runs on real time
  engine->RunFor(1.0);
  // One real second of the 5 s video has passed although the time scale is 0, which leaves 4 s.
  EXPECT_NEAR(AdNetwork::secondsLeft(), 4.f, 0.05f);
  EXPECT_TRUE(UITest::Click("RewardedVideoOverlay/Panel/CloseButton"));
  // Runs past the 4 s that were left, so a reward that was still pending after the close would
  // show up in the calls.
  engine->RunFor(6.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(SdkTest, RequestsAndShowsThatCannotBeServedAnswerWithAnError) {
  std::string error;
  // Initialize has not been called yet, so the request must be answered with an error and no id.
  EXPECT_EQ(RequestOne(&error), "");
  EXPECT_NE(error.find("not initialised"), std::string::npos) << error;

  std::string failure;
  AdNetwork::Initialize(
      "NotAKey", [](const std::string&) { FAIL(); }, [&](const std::string& e) { failure = e; });
  EXPECT_FALSE(AdNetwork::initialized());
  EXPECT_NE(failure.find("70 lowercase letters"), std::string::npos);

  std::string network;
  // A key of the right shape is accepted, and the network's name arrives before Initialize
  // returns, since no frame runs in between.
  AdNetwork::Initialize(
      std::string(70, 'q'), [&](const std::string& n) { network = n; }, nullptr);
  EXPECT_EQ(network, "Adwell");
  // With fill off the network is initialised but has no video to give, which must be a different
  // error from the one above. It is switched on again for the shows below.
  AdNetwork::fill = false;
  error.clear();
  EXPECT_EQ(RequestOne(&error), "");
  EXPECT_NE(error.find("no video available"), std::string::npos) << error;
  AdNetwork::fill = true;

  std::vector<std::string> calls;
  ShowLogged("rv-99-zone-1", calls);  // never answered
  ASSERT_EQ(calls.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests for the prefix.
  EXPECT_EQ(calls[0].rfind("error:", 0), 0u);

  const std::string id = RequestOne();
  calls.clear();
  ShowLogged(id, calls);
  std::vector<std::string> second;
  // The first video is still open and its id is already used, so either rule is enough to refuse
  // this call. The first show must not receive any of the second one's handler calls.
  ShowLogged(id, second);  // one video at a time, and each answer shows once
  EXPECT_EQ(calls, std::vector<std::string>{"opened"});
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].rfind("error:", 0), 0u);
}

TEST_F(SdkTest, TheNotificationScheduleIsKeptOnDiskWithIsoTimesAndCancelledAsAWhole) {
  NotificationChannel channel;
  channel.id = "Chanel_ID";
  channel.importance = Importance::High;
  LocalNotifications::RegisterNotificationChannel(channel);
  // The later notification is sent first, so the order found in the file and in the list shows
  // that entries are sorted by fire time and not by sending order.
  LocalNotification late{"Later", "second\nline", DateTime{2027, 1, 2, 10, 5, 0}, "s", "l"};
  LocalNotification soon{"Sooner", "first", DateTime{2026, 12, 31, 22, 30, 9}, "s", "l"};
  EXPECT_GT(LocalNotifications::SendNotification(late, "Chanel_ID"), 0);
  EXPECT_GT(LocalNotifications::SendNotification(soon, "Chanel_ID"), 0);
  {
    LogCapture log;
    // An unregistered channel gives -1 and an error, and adds nothing: the file read below still
    // has two entries.
    EXPECT_EQ(LocalNotifications::SendNotification(soon, "Other"), -1);
    EXPECT_TRUE(log.Contains("not registered", LogLevel::Error));
  }

  std::ifstream in(data.path() + "/notifications.json");
  nlohmann::json j = nlohmann::json::parse(in);
  ASSERT_EQ(j["notifications"].size(), 2u);
  // The time is written with zero-padded fields, a T between date and time, and no zone.
  EXPECT_EQ(j["notifications"][0]["fireTime"], "2026-12-31T22:30:09");
  EXPECT_EQ(j["channels"][0]["importance"], "High");

  LocalNotifications::Reload();  // as a later start of the app reads it
  // The line break in the later notification's text becomes a space, so that each notification
  // stays on one line.
  EXPECT_EQ(LocalNotifications::ListLines(),
            (std::vector<std::string>{"2026-12-31T22:30:09  Sooner | first",
                                      "2027-01-02T10:05:00  Later | second line"}));
  LocalNotifications::CancelAllNotifications();
  // Reading the file again shows that the cancellation was saved. Only the notifications go; the
  // registered channel stays.
  LocalNotifications::Reload();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

TEST_F(SdkTest, ADamagedScheduleIsReportedAndStartsEmpty) {
  // This JSON breaks off before its closing brace. The schedule is read on first use after a
  // Reload, so a file written after SetUp is still picked up by the Scheduled call below.
  data.Write("notifications.json", "{\"notifications\": [{\"fireTime\": \"31/12/2026 22:30\"}], ");
  LogCapture log;
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_TRUE(log.Contains("notifications.json", LogLevel::Error));
  // Without this the empty schedule from the first attempt would be kept and the second file never
  // read. That one is valid JSON, but its date is not in the ISO form.
  LocalNotifications::Reload();
  data.Write("notifications.json", "{\"notifications\": [{\"fireTime\": \"31/12/2026 22:30\"}]}");
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_TRUE(log.Contains("fireTime", LogLevel::Error));
}

TEST_F(SdkTest, AnalyticsEventsReachTheFileOnlyOnceInitialisedAndTheRecorderAlways) {
  AnalyticsSdk::SetCustomDimension01("Level_3");
  AnalyticsSdk::AddDesignEvent("Early");
  AnalyticsSdk::Initialize();
  AnalyticsSdk::AddDesignEvent("OpenAppDayTime", 14);
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, "Race_City", "2", 1);
  AnalyticsSdk::AddResourceEvent(ResourceFlow::Sink, "Coin", 250.f, "Motor", "Vespa");
  // The recorder holds all four events, including Early, which was sent before Initialize. The
  // file below holds only the three that came after it.
  ASSERT_EQ(AnalyticsSdk::Recorded().size(), 4u);
  // The parts of an event are joined with colons into its id, while the amount goes into a
  // separate value field.
  EXPECT_EQ(AnalyticsSdk::Recorded()[2].id, "Complete:Race_City:2");
  EXPECT_EQ(AnalyticsSdk::Recorded()[3].id, "Sink:Coin:Motor:Vespa");

  std::ifstream in(data.path() + "/analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // Each line has to be a complete JSON document, because it is parsed by itself.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["id"], "OpenAppDayTime");
  EXPECT_EQ(lines[0]["value"], 14);
  // The dimension was set before Initialize and is still attached to events sent afterwards.
  EXPECT_EQ(lines[0]["dimension01"], "Level_3");
  EXPECT_EQ(lines[2]["value"], 250);
}

TEST_F(SdkTest, KeysComeFromTheDataDirectoryFileAndMalformedOnesAreRefusedWithoutTheirValue) {
  EXPECT_TRUE(SdkKeys::Get().analyticsGameKey.empty());  // nothing in the sources
  const std::string game(32, 'c'), leaked = "SECRET-VALUE-that-must-not-be-logged";
  data.Write("sdk-keys.json", nlohmann::json{{"analyticsGameKey", game},
                                             {"analyticsSecretKey", leaked},
                                             {"adwellKeyMyket", std::string(70, 'm')}}
                                  .dump());
  // The keys were already read above, so they must be dropped before the new file counts. The next
  // Get reads it, which is why the log capture only has to start before that call.
  SdkKeys::Reload();
  LogCapture log;
  const SdkKeys& keys = SdkKeys::Get();
  EXPECT_EQ(keys.analyticsGameKey, game);
  // One malformed key is refused alone: it reads as empty, and the keys on either side of it still
  // load. The log names the field but must not contain its value.
  EXPECT_EQ(keys.analyticsSecretKey, "");
  EXPECT_EQ(keys.adwellKeyMyket, std::string(70, 'm'));
  EXPECT_TRUE(log.Contains("analyticsSecretKey", LogLevel::Error));
  EXPECT_FALSE(log.Contains(leaked));
}

}  // namespace
