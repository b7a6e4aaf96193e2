// Rewarded videos on the real game: the store's request and show, the game manager's video
// zone, the early close and its replay, the editions and store builds that show none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../gameplay/run/RunFixture.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/UI.h"
#include "services/ads/AdwellManager.h"
#include "support/AnalyticsProbe.h"
#include "support/DialogWords.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"

namespace game {
namespace {

using platform::sdk::AdNetwork;
using testsupport::AnalyticsProbe;

// Plays videos of a fixed three seconds against the real managers. The two counters are bumped by
// the callbacks that the tests pass in, so they show which outcome the ad manager chose and how
// often.
class AdsTest : public testing_run::RunTest {
 protected:
  std::unique_ptr<AnalyticsProbe> probe;
  int rewards = 0;
  int cancels = 0;

  void SetUp() override {
    RunTest::SetUp();
    // A fatal failure in the base SetUp returns only from that call, so it has to be checked here
    // before its members are used. The probe then stays null, which TearDown's reset() accepts.
    if (HasFatalFailure()) return;
    probe = std::make_unique<AnalyticsProbe>(prefsDir.path());
    AnalyticsProbe::Ensure();
    AdNetwork::Reset();
    // Tests count on this length: 3.2 seconds runs past the end of a video, while closing after
    // 1.0 is early.
    AdNetwork::videoSeconds = 3.f;
  }
  void TearDown() override {
    AdNetwork::Reset();
    RunTest::TearDown();
    probe.reset();
  }
  void ResetStatics() override {
    RunTest::ResetStatics();
    AdwellManager::ResetStatics();
    StoreBuildSettings::ForgetInstance();
  }

  void SetLevel(int level) {
    // Level 1 is a score of 0; a higher level takes the step two places below it plus one, so
    // level 2 uses levelsStep[0] + 1 and level 3 uses levelsStep[1] + 1. Levels beyond the table
    // would read past its end.
    db->CurrencyProfile.Score.SetValue(level <= 1 ? 0 : db->CurrencyProfile.levelsStep[level - 2] + 1);
    ASSERT_EQ(db->CurrencyProfile.CurrentXPLevel(), level);
  }

  // What a store page does for an unlock: report the request and play the video once it
  // is ready, without a skip and without a cancel action.
  void StoreUnlock(AdwellManager* ads, const std::string& purpose) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) {
      a->EventAdwellRequestState();
      a->EventAdwellPlayerType(purpose);
    }
    // Returns before anything plays: the show starts from the fourth callback, when the answer
    // comes on a later frame. Callers therefore run a frame before they look for the video.
    ads->RequestVideo(
        manager->videoZoneId(), nullptr, nullptr,
        [this, ads] { ads->PlayVideo([this] { ++rewards; }, false, nullptr); }, nullptr);
  }

  static std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the start of the id, which makes this a prefix test.
    for (const std::string& id : AnalyticsProbe::Design())
      if (id.rfind("Adwell", 0) == 0) out.push_back(id);
    return out;
  }
  void Close() { ASSERT_TRUE(platform::UITest::Click("RewardedVideoOverlay/Panel/CloseButton")); }

  // The message of the dialog standing on screen; empty when none is.
  static std::string Dialog() {
    PopUp* popup = PopUp::Cached();
    return popup && popup->show && popup->messageTxt ? popup->messageTxt->text() : std::string();
  }
  // The dialog's OK, through to the end of its hide, when its action runs.
  void PressOk() {
    PopUp* popup = PopUp::Cached();
    ASSERT_TRUE(popup && popup->show);
    popup->okBtn->onClick.Invoke();
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->HideEndAction; }, 120));
  }
  static std::string NoInternetText() { return UIHelper::TextOf("popInternetConncetion"); }
};

TEST_F(AdsTest, AStoreVideoWatchedToTheEndGrantsItsRewardOnceAndIsNotOfferedAgain) {
  AdwellManager* ads = AdwellManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject()->name, "AdwellManagerInterface");
  EXPECT_TRUE(AdNetwork::initialized());
  EXPECT_TRUE(AdNetwork::userConsent());
  StoreUnlock(ads, "MotorUnlock");
  EXPECT_FALSE(AdNetwork::showing());
  engine->RunFrames(1);  // the answer, then the show
  ASSERT_TRUE(AdNetwork::showing());
  EXPECT_FALSE(ads->videoIsAvailable);
  // Past the three-second end with the overlay still open: the reward comes at the end of the
  // video, not at the close.
  engine->RunFor(3.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads->VideoPlayedCompletely);
  Close();
  // Longer than the two seconds after which an early close brings up its dialog, so an empty
  // dialog here means that none was due.
  engine->RunFor(3.0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Dialog(), "");
  // Playing without a skip gives the type Force. Canceled is reported on closing even after a
  // success.
  EXPECT_EQ(AdEvents(),
            (std::vector<std::string>{"Adwell Request", "Adwell Request Type: MotorUnlock", "Adwell Played",
                                      "Adwell Success", "Adwell Success Type:Force", "Adwell Canceled"}));
  // The video came from the game manager's zone for the build's store.
  EXPECT_EQ(ads->adName.substr(ads->adName.find('-', 3) + 1), manager->videoZoneIdCafeBazaar);
}

// The close comes at 1.0 of 3 seconds. The dialog is still absent 1.9 seconds later and stands at
// 2.1, which brackets the two-second delay.
TEST_F(AdsTest, AVideoClosedEarlyIsOfferedAfterTwoSecondsAndFromLevelTwoPlaysAgainWithoutSkip) {
  SetLevel(2);
  AdwellManager* ads = AdwellManager::Instance();
  StoreUnlock(ads, "CharacterUnlock");
  engine->RunFrames(1);
  engine->RunFor(1.0);
  Close();
  EXPECT_EQ(rewards, 0);
  engine->RunFor(1.9);
  EXPECT_EQ(Dialog(), "");
  engine->RunFor(0.2);
  ASSERT_TRUE(testsupport::ShowsMessage(Dialog(), AdwellManager::WatchToTheEndText)) << Dialog();
  // Taken before OK is pressed, so that the difference counts the replay's request alone.
  const int requests = AdNetwork::requestCount();
  PressOk();  // OK: the last video again
  EXPECT_EQ(AdNetwork::requestCount(), requests + 1);
  engine->RunFrames(1);
  ASSERT_TRUE(AdNetwork::showing());
  engine->RunFor(3.2);
  // The replay still holds the reward action given to the first show; the test passes no new one.
  EXPECT_EQ(rewards, 1);
  Close();
  engine->RunFor(3.0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Dialog(), "") << "watched to its end: no second dialog";
  // The replay reports its own request type, RepeatForce, but no second plain Adwell Request.
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                            "Adwell Request", "Adwell Request Type: CharacterUnlock", "Adwell Played",
                            "Adwell Canceled", "Adwell Request Type: RepeatForce", "Adwell Played",
                            "Adwell Success", "Adwell Success Type:Force", "Adwell Canceled"}));
}

TEST_F(AdsTest, AtLevelOneConfirmingTheDialogPlaysNothingMore) {
  SetLevel(1);
  AdwellManager* ads = AdwellManager::Instance();
  StoreUnlock(ads, "WeaponUnlock");
  engine->RunFrames(1);
  Close();
  engine->RunFor(2.1);
  ASSERT_TRUE(testsupport::ShowsMessage(Dialog(), AdwellManager::WatchToTheEndText)) << Dialog();
  const int requests = AdNetwork::requestCount();
  PressOk();
  // A replay would ask at once and show a frame later, so a second is ample for one to appear.
  engine->RunFor(1.0);
  EXPECT_EQ(AdNetwork::requestCount(), requests);
  EXPECT_FALSE(AdNetwork::showing());
  EXPECT_EQ(rewards, 0);
}

// Closed at 0.5 of 3 seconds, a skippable video runs neither the reward nor the cancel action, and
// no dialog follows.
TEST_F(AdsTest, ASkippableVideoCountsAsWatchedFromTheStart) {
  AdwellManager* ads = AdwellManager::Instance();
  ads->RequestVideo("zone-a", nullptr, nullptr, nullptr, nullptr);
  engine->RunFrames(1);
  ASSERT_TRUE(ads->videoIsAvailable);
  ads->PlayVideo([this] { ++rewards; }, true, [this] { ++cancels; });
  engine->RunFor(0.5);
  Close();
  engine->RunFor(3.0);
  EXPECT_EQ(Dialog(), "");
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(rewards, 0);

  // Watched to its end it reports a reward, not a forced one.
  ads->RequestVideo("zone-a", nullptr, nullptr, nullptr, nullptr);
  engine->RunFrames(1);
  // Cleared after the request, so the expected list starts with the show.
  AnalyticsProbe::Clear();
  ads->PlayVideo([this] { ++rewards; }, true, nullptr);
  engine->RunFor(3.2);
  Close();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Adwell Played", "Adwell Success",
                                                  "Adwell Success Type:Reward", "Adwell Canceled"}));
}

// Both requests go out before a frame runs, so the second set of callbacks is in place when the
// first answer arrives. A count of 2 would mean that both answers ran it.
TEST_F(AdsTest, ANewRequestReplacesTheCallbacksAndEachRequestAnswersOnce) {
  AdwellManager* ads = AdwellManager::Instance();
  int first = 0, second = 0;
  ads->RequestVideo(
      "zone-a", nullptr, nullptr, [&] { ++first; }, nullptr);
  ads->RequestVideo(
      "zone-a", nullptr, nullptr, [&] { ++second; }, nullptr);
  engine->RunFrames(2);  // both answers arrive
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ads->videoIsAvailable);
}

TEST_F(AdsTest, AFailedShowRunsTheCancelActionAndAFailedRequestItsErrorCallback) {
  AdwellManager* ads = AdwellManager::Instance();
  ads->PlayVideo([this] { ++rewards; }, false, [this] { ++cancels; });  // nothing requested
  // No frame has run since the call: the cancel action runs inside PlayVideo itself.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(rewards, 0);
  int errors = 0;
  AdNetwork::fill = false;
  // Here the ready callback bumps rewards, so the zero below shows that only the error callback
  // ran.
  ads->RequestVideo(
      "zone-a", nullptr, nullptr, [this] { ++rewards; }, [&] { ++errors; });
  engine->RunFrames(1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, WithoutInternetTheNoInternetDialogComesAndItsButtonWaitsAndChecksAgain) {
  SetLevel(3);
  // Has to be set before the early close, as the choice between the two dialogs falls after it.
  setenv("NITROLANE_OFFLINE", "1", 1);
  AdwellManager* ads = AdwellManager::Instance();
  StoreUnlock(ads, "MotorUnlock");
  engine->RunFrames(1);
  Close();
  engine->RunFor(2.1);
  // Cleared ahead of this body's own assertions: a failing ASSERT returns at once and would leave
  // the variable set for later tests in the process.
  unsetenv("NITROLANE_OFFLINE");
  ASSERT_FALSE(NoInternetText().empty());
  ASSERT_TRUE(testsupport::ShowsMessage(Dialog(), NoInternetText())) << Dialog();
  PressOk();
  engine->RunFor(1.0);
  EXPECT_EQ(Dialog(), "");
  // Brings the wait since OK to 2.1 seconds, just past the delay; at 1.0 there was still no
  // dialog.
  engine->RunFor(1.1);
  // Whether this machine is online decides the second dialog; either way it came after 2 s.
  const std::string second = Dialog();
  EXPECT_TRUE(testsupport::ShowsMessage(second, NoInternetText()) ||
              testsupport::ShowsMessage(second, AdwellManager::WatchToTheEndText))
      << second;
}

TEST_F(AdsTest, TheEnglishEditionShowsNoAdsAndCallsNothingBack) {
  db->settings.language = Settings::Language::English;
  AdwellManager* ads = AdwellManager::Instance();
  int ready = 0;
  // One counter serves all six callbacks of the two calls, so a single zero covers them. Even the
  // cancel action stays silent, unlike after a failed show in the other edition.
  ads->RequestVideo(
      "zone-a", [&] { ++ready; }, [&] { ++ready; }, [&] { ++ready; }, [&] { ++ready; });
  ads->PlayVideo([&] { ++ready; }, false, [&] { ++ready; });
  engine->RunFrames(2);
  EXPECT_FALSE(AdNetwork::initialized());
  EXPECT_EQ(AdNetwork::requestCount(), 0);
  EXPECT_EQ(AdNetwork::showCount(), 0);
  EXPECT_EQ(ready, 0);
  // A run opening asks for nothing either.
  OpenTimeTrial();
  EXPECT_EQ(AdNetwork::requestCount(), 0);
}

TEST_F(AdsTest, AGooglePlayBuildStartsNoAdNetworkAndItsRequestsFail) {
  // The store is chosen before this test first asks for the ad manager, so that the manager finds
  // it when it decides whether to start the network.
  platform::GameObject* go = platform::GameObject::Create("StoreBuildSettings");
  go->AddComponent<StoreBuildSettings>()->store = Store::GooglePlay;
  AdwellManager* ads = AdwellManager::Instance();
  EXPECT_FALSE(AdNetwork::initialized());
  int errors = 0, ready = 0;
  ads->RequestVideo(
      manager->videoZoneId(), nullptr, nullptr, [&] { ++ready; }, [&] { ++errors; });
  engine->RunFrames(1);
  EXPECT_EQ(AdNetwork::requestCount(), 1);  // passed on, as the build does
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ready, 0);
}

TEST_F(AdsTest, ARunOpeningAsksForAVideoInAdvance) {
  OpenTimeTrial();
  EXPECT_EQ(AdNetwork::requestCount(), 1);
  engine->RunFrames(1);
  AdwellManager* ads = AdwellManager::Instance();
  // The video is loaded and held: this request has no show attached, unlike a store unlock.
  EXPECT_TRUE(ads->videoIsAvailable);
  EXPECT_FALSE(AdNetwork::showing());
}

}  // namespace
}  // namespace game
