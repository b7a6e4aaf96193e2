// The rank badge's colours and match rules, the online connection check, and the feedback
// overlay's slots and rings.
#include "HudFixture.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/core/Log.h"
#include "support/HudProbe.h"

namespace game::testing_hud {
namespace {

// Checks the mini map's rank badge, the online connection text and the feedback overlay, each over
// a running time trial or a freshly loaded scene. The badge tests move plain objects around the
// bike and let frames pass until the rank follows. The feedback tests send messages and timers to
// the overlay, then run the engine to see when its slots and rings go. Several tests change static
// state, such as the multiplayer flag, the measured delay or the time scale, and put it back.
class RankBadgeTest : public HudTest {
 protected:
  GameRaceGroup* race = nullptr;
  // Kept in the order of creation: Ahead moves the first ones level with the bike and leaves the
  // rest behind.
  std::vector<platform::GameObject*> rivals;

  void SetUp() override {
    HudTest::SetUp();
    OpenTimeTrial();
    race = fixture::RunningRace();
    // The running race becomes the shared instance before Show, so the mini map ranks under the
    // match set up here.
    GameRaceGroup::Instance.Reset(race);
    race->currentMatch.type = matchType::Race;
    race->currentMatch.rankWin = 1;
    for (int i = 0; i < 5; ++i) {
      platform::GameObject* r = platform::GameObject::Create("Rival" + std::to_string(i));
      r->transform()->set_position({0.f, 0.f, -50.f});  // behind
      // The mini map ranks against this list, so the rivals are entered before Show.
      hud->miniMap.enemiesTransform.emplace_back(r->transform());
      rivals.push_back(r);
    }
    hud->miniMap.prevRank = 0;
    hud->miniMap.Show();
  }
  // Puts `ahead` rivals level with the bike (a tie counts as ahead), updates the badge.
  void Ahead(int ahead) {
    // Ahead(3) puts rivals 0 to 2 at the bike's z and rivals 3 and 4 at -50, which makes the bike
    // fourth.
    for (int i = 0; i < 5; ++i)
      rivals[static_cast<size_t>(i)]->transform()->set_position(
          {0.f, 0.f, i < ahead ? bike->transform()->position().z : -50.f});
    // Any fifteen frames in a row include one whose count divides by 15, wherever the counter
    // stands at the start.
    for (int i = 0; i < 15; ++i) engine->RunFrames(1);
  }
};

TEST_F(RankBadgeTest, GreenUpToTheRankToWinYellowToFourthRedBeyond) {
  ASSERT_TRUE(hud->miniMap.root->activeSelf());
  const platform::Color green(0.f, 1.f, 0.f, 1.f), yellow(1.f, 0.92156863f, 0.015686275f, 1.f),
      red(1.f, 0.f, 0.f, 1.f);
  const struct {
    // The rank is the number ahead plus one. With a rank to win of 1, only first is green. The
    // last row returns to first, to show that the badge also changes back from red.
    int ahead, rank;
    platform::Color colour;
  } cases[] = {{0, 1, green}, {1, 2, yellow}, {3, 4, yellow}, {4, 5, red}, {0, 1, green}};
  for (const auto& c : cases) {
    Ahead(c.ahead);
    EXPECT_EQ(hud->miniMap.rankCurrent, c.rank);
    EXPECT_EQ(hud->miniMap.myrank->text(), std::to_string(c.rank));
    EXPECT_EQ(hud->miniMap.myrankFrame->color(), c.colour) << c.rank;
  }
  // The final rank: lost beyond the rank to win.
  Ahead(2);
  // Two ahead makes rank 3, which is yellow during the race but red as a final rank, because only
  // the rank to win counts then.
  hud->miniMap.SetFinalRank();
  EXPECT_TRUE(hud->miniMap.finalRankImg->gameObject()->activeSelf());
  EXPECT_EQ(hud->miniMap.finalRankTxt->text(), "3");
  EXPECT_EQ(hud->miniMap.finalRankImg->color(), red);
}

TEST_F(RankBadgeTest, ABossMatchHasNoBadgeButAnOnlineRaceRanksWithoutAStoredMatch) {
  // Hidden first, because it is the next Show that must look at the match type and refuse the
  // badge.
  hud->miniMap.Hide();
  race->currentMatch.type = matchType::Boss;
  hud->miniMap.Show();
  EXPECT_FALSE(hud->miniMap.root->activeSelf());
  EXPECT_FALSE(hud->miniMap.isShow);

  // An online race: no race controller, no stored match, the multiplayer registry's
  // remote riders rank.
  GameRaceGroup::Instance.Reset();
  // The mini map keeps its own match flag and race reference. Both are cleared, or the online case
  // would still rank under the earlier race.
  hud->miniMap.hasMatch = false;
  hud->miniMap.gameRaceGroup.Reset();
  Manager::MultiPlayerMode = true;
  platform::GameObject* remote = platform::GameObject::Create("Remote");
  // Five units ahead of the bike, while the old rivals stay at -50, so the expected rank is 2.
  remote->transform()->set_position(bike->transform()->position() + platform::Vector3(0.f, 0.f, 5.f));
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // A registry already in the scene is used; one is created only when there is none.
  if (!registry) registry = platform::GameObject::Create("Registry")->AddComponent<MultiPlayerManager>();
  registry->PlayerControllers.emplace_back(
      7, platform::Ref<MultiplayerPlayersController>(remote->AddComponent<MultiplayerPlayersController>()));
  hud->miniMap.prevRank = 0;
  hud->miniMap.Show();
  EXPECT_TRUE(hud->miniMap.isShow);
  for (int i = 0; i < 15; ++i) engine->RunFrames(1);
  EXPECT_EQ(hud->miniMap.rankCurrent, 2);
  // Rank 2 is red here, though it is yellow under a stored match: without one, only first place
  // counts as winning.
  EXPECT_EQ(hud->miniMap.myrankFrame->color(), platform::Color(1.f, 0.f, 0.f, 1.f));
  hud->miniMap.SetFinalRank();
  EXPECT_EQ(hud->miniMap.finalRankImg->color(), platform::Color(1.f, 0.f, 0.f, 1.f)) << "not first";
  Manager::MultiPlayerMode = false;
}

class ConnectionCheckTest : public HudTest {
 protected:
  // The delay is static and outlives the fixture, so it returns to -1 before the base class tears
  // the scene down.
  void TearDown() override {
    UDPServerController::MultiplayerDelay = -1.f;
    HudTest::TearDown();
  }
};

TEST_F(ConnectionCheckTest, TheCheckShowsTheMatchControllersMeasuredDelay) {
  // This value is exact in binary, so it prints as 0.125 with no rounding.
  UDPServerController::MultiplayerDelay = 0.125f;
  hud->multiplayer.ShowCheckConnection();
  engine->RunFor(0.5);
  const std::string text = hud->multiplayer.textCheckConnection->text();
  EXPECT_EQ(text.rfind("Cheking Connection", 0), 0u) << text;
  // Only the two ends of the text are compared, because what stands between them may vary. The
  // last six characters are a space and the five of the number.
  EXPECT_EQ(text.substr(text.size() - 6), " 0.125") << text;
}

class FeedbackTest : public HudTest {
 protected:
  FeedbackPopUp* feedback = nullptr;
  void SetUp() override {
    HudTest::SetUp();
    OpenTimeTrial();
    feedback = FeedbackPopUp::Instance();
    ASSERT_NE(feedback, nullptr);
    // Slot does not check its index, so the tests rely on exactly these seven slots, 0 to 6.
    ASSERT_EQ(feedback->items.size(), 7u);
  }
  FeedbackItem& Slot(int i) { return *feedback->items[static_cast<size_t>(i)]; }
};

TEST_F(FeedbackTest, ARepeatChangesTheTextAndTheMessageStillLeavesTwoSecondsAfterItCame) {
  feedback->ShowHudFX("Overtake x1", 1);
  EXPECT_TRUE(Slot(1).Showing());
  EXPECT_TRUE(Slot(1).animator->gameObject()->activeSelf());
  engine->RunFor(1.0);
  // The repeat at 1 s changes the text but not the clock: the slot is still leaving at 2.25 s and
  // gone at 2.35 s. A restarted clock would have kept it past 3 s.
  feedback->ShowHudFX("Overtake x2", 1);
  EXPECT_EQ(Slot(1).msgTxt->text(), "Overtake x2");
  engine->RunFor(1.25);  // 2.25 s after the first: leaving
  EXPECT_TRUE(Slot(1).Showing());
  engine->RunFor(0.1);
  EXPECT_FALSE(Slot(1).Showing());
  EXPECT_FALSE(Slot(1).animator->gameObject()->activeSelf());
}

TEST_F(FeedbackTest, ANitroComboRestartsItsSlotWithAFreshTwoSeconds) {
  feedback->ShowComboNitro("Nitro x1");
  engine->RunFor(1.5);
  // Unlike ShowHudFX, this call starts the slot's time again, so the message lasts to at least 3.5
  // s after the first one.
  feedback->ShowComboNitro("Nitro x2");
  engine->RunFor(1.5);
  EXPECT_TRUE(Slot(0).Showing()) << "3 s after the first, 1.5 s after the restart";
  EXPECT_EQ(Slot(0).msgTxt->text(), "Nitro x2");
}

TEST_F(FeedbackTest, MessagesWaitForARunAndOnlineRacesShowOnlyTheNitroCombo) {
  // With the run finished, both kinds of message are refused. The online mode below lets only the
  // combo in slot 0 through.
  manager->finishedGame = true;
  feedback->ShowHudFX("Coins x3", 4);
  feedback->ShowComboNitro("Nitro x1");
  EXPECT_FALSE(Slot(4).Showing());
  EXPECT_FALSE(Slot(0).Showing());
  manager->finishedGame = false;
  manager->gameMode = Manager::GameType::Multiplayer;
  feedback->ShowHudFX("Coins x3", 4);
  feedback->ShowComboNitro("Nitro x1");
  EXPECT_FALSE(Slot(4).Showing());
  EXPECT_TRUE(Slot(0).Showing());
  manager->gameMode = Manager::GameType::TimeTrial;
}

TEST_F(FeedbackTest, SlotIndicesOutsideTheSlotsAreRefused) {
  // The count may already be above zero, so the test compares the difference: one error for each
  // refused call.
  const int errors = platform::Log::ErrorCount();
  // 7 is one past the last slot and -1 one before the first.
  feedback->ShowHudFX("nobody", 7);
  feedback->ShowHudFX("nobody", -1);
  EXPECT_EQ(platform::Log::ErrorCount(), errors + 2);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Slot(i).Showing());
}

TEST_F(FeedbackTest, SwitchedOffEverySlotGoesAndTheNextMessageBringsItsSlotBack) {
  feedback->ShowHudFX("Stunt x1", 2);
  // A ring is started too, because switching off must clear the rings as well as the slots.
  feedback->NitroTimer(5.f, platform::Color(0.f, 0.f, 1.f, 0.7f));
  feedback->FeedBackItemsSetOff();
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Slot(i).gameObject()->activeSelf());
  EXPECT_FALSE(feedback->nitroTimerImg->gameObject()->activeSelf());
  // The slot's own object is inactive now, so the message has to switch it on again before it can
  // show.
  feedback->ShowHudFX("Stunt x2", 2);
  EXPECT_TRUE(Slot(2).gameObject()->activeSelf());
  EXPECT_TRUE(Slot(2).Showing());
}

TEST_F(FeedbackTest, RingsCountDownInGameTimeRestartFullAndANonPositiveDurationHides) {
  platform::Image* ring = feedback->nitroTimerImg.get();
  const platform::Color blue(0.f, 0.f, 1.f, 0.7f);
  feedback->NitroTimer(2.f, blue);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  EXPECT_EQ(ring->color(), blue);
  engine->RunFor(1.0);
  // After 1 s of a 2 s ring half is left. The tolerance allows for time that advances in whole
  // frames.
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.02f);
  // The new duration replaces what was left of the old one, so the ring still stands at 3.9 s and
  // is gone at 4.1 s.
  feedback->NitroTimer(4.f, blue);  // a new pick-up: full again
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);
  engine->RunFor(3.9);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  engine->RunFor(0.2);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  // Paused, the ring stands still.
  feedback->ShieldTimer(3.f, blue);
  platform::Time::set_timeScale(0.f);
  engine->RunFor(2.0);
  // If the ring ran in real time, 2 s of its 3 would have brought it down to about a third.
  EXPECT_NEAR(feedback->shieldTimerImg->fillAmount(), 1.f, 0.01f);
  platform::Time::set_timeScale(1.f);
  for (float d : {0.f, -1.f}) {
    feedback->ShieldTimer(d, blue);
    EXPECT_FALSE(feedback->shieldTimerImg->gameObject()->activeSelf()) << d;
    // Two more frames show that the ring stays hidden and that no later update brings it back.
    engine->RunFrames(2);
    EXPECT_FALSE(feedback->shieldTimerImg->gameObject()->activeSelf()) << d;
  }
}

}  // namespace
}  // namespace game::testing_hud
