// Ramps and slide bars ridden in a real time trial: the game scene's own bike with all its
// behaviours, the throttle and the steering keys through the HUD, and the shipped ramp, stunt
// ramp and slide bar streaming towards the bike on the world root.
#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/player/RampController.h"
#include "gameplay/player/SlidingController.h"
#include "platform/core/Resources.h"
#include "ui/hud/HudFixture.h"

namespace game::testing_hud {
namespace {

class RampRideTest : public HudTest {
 protected:
  int held = 0;  // the steering key held down: -1 left, 1 right, 0 none

  void Throttle() {
    OpenTimeTrial();
    script->KeyDown(Next(), platform::KeyCode::UpArrow);
    engine->RunFor(3.0);  // up to speed
    ASSERT_GT(bike->gameSpeed, 30.f);
  }

  // A shipped obstacle on the world root, `ahead` in front of the bike in its lane.
  platform::GameObject* Ahead(const std::string& name, float ahead) {
    platform::GameObject* go =
        platform::Resources::Instantiate("Traffic/Obstacles/" + name, manager->root.get());
    if (!go) return nullptr;
    const platform::Vector3 at = bike->transform()->position();
    go->transform()->set_position({at.x, 0.f, at.z + ahead});
    return go;
  }

  // One frame of riding, steering with the arrow keys towards `x` as a player lines up on it.
  void RideTowards(float x) {
    const float off = x - bike->transform()->position().x;
    const int want = off > 0.3f ? 1 : off < -0.3f ? -1 : 0;
    auto key = [](int side) {
      return side < 0 ? platform::KeyCode::LeftArrow : platform::KeyCode::RightArrow;
    };
    if (want != held) {
      if (held != 0) script->KeyUp(Next(), key(held));
      if (want != 0) script->KeyDown(Next(), key(want));
      held = want;
    }
    engine->RunFrames(1);
  }

  float Lift() const { return bike->transform()->position().y - steering->playerDefaultPos.y; }
};

TEST_F(RampRideTest, TheShippedRampLaunchesTheBikeOnceAndLandsIt) {
  ASSERT_NO_FATAL_FAILURE(Throttle());
  ASSERT_NEAR(Lift(), 0.f, 0.05f) << "the bike rides at its ride height";
  platform::GameObject* go = Ahead("Obstacle_Ramp", 45.f);
  ASSERT_NE(go, nullptr);
  RampController* ramp = go->GetComponentInChildren<RampController>();
  ASSERT_NE(ramp, nullptr);
  const int jumps = manager->jumpCount;

  int entries = 0, takeOffs = 0, landings = 0;
  bool onRamp = false, flying = false;
  float top = 0.f;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    RideTowards(go->transform()->position().x);
    ASSERT_FALSE(manager->finishedGame);
    top = std::max(top, Lift());
    entries += !onRamp && bike->rampState;
    takeOffs += !flying && bike->jumpingState;
    landings += flying && !bike->jumpingState;
    onRamp = bike->rampState;
    flying = bike->jumpingState;
    if (go->transform()->position().z < -40.f && !flying) break;
  }
  EXPECT_EQ(manager->jumpCount - jumps, 1) << "one ramp, one jump";
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(landings, 1);
  int passages = 0;
  for (const auto& record : ramp->entranceInformation) passages += !record.name.empty();
  EXPECT_EQ(passages, 1);
  EXPECT_TRUE(ramp->entranceInformation[0].finish);
  // The climb lifts the bike off the road, and the jump goes higher than the ramp's top.
  EXPECT_GT(top, 1.5f);
  EXPECT_NEAR(Lift(), 0.f, 0.1f) << "landed";
}

TEST_F(RampRideTest, ASlideBarSlidesTheBikeUnderItAndCostsItSomeSpeed) {
  ASSERT_NO_FATAL_FAILURE(Throttle());
  platform::GameObject* go = Ahead("Obstacle_SlideBar", 45.f);
  ASSERT_NE(go, nullptr);
  ASSERT_NE(go->GetComponentInChildren<SlidingController>(), nullptr);
  const int stunts = manager->acrobaticMovements;
  int slides = 0;
  bool sliding = false;
  float before = 0.f, after = 0.f;
  for (int frame = 0; frame < 60 * 8 && go->transform()->position().z > -20.f; ++frame) {
    const float speed = bike->gameSpeed;
    RideTowards(go->transform()->position().x);
    if (!sliding && bike->slidingstate) ++slides;
    if (sliding && !bike->slidingstate) {
      before = speed;
      after = bike->gameSpeed;
    }
    sliding = bike->slidingstate;
  }
  EXPECT_EQ(slides, 1);
  EXPECT_FALSE(bike->slidingstate);
  EXPECT_EQ(manager->acrobaticMovements - stunts, 1) << "a slide is a stunt";
  ASSERT_GT(before, 0.f);
  EXPECT_LE(after, before * 0.96f);
  EXPECT_GE(after, before * 0.84f);
}

// The install day's quest, five stunt jumps in a time trial, with the first motorbike: the
// stunt ramps count every jump off them as a stunt, however fast the bike goes.
TEST_F(RampRideTest, TheFirstDaysStuntQuestIsDoneWithTheFirstMotorbike) {
  const Quest::QuestStruct* quest = manager->DailyQuest.GetDailyQuest();
  ASSERT_NE(quest, nullptr);
  ASSERT_EQ(db->Profile.daysInstalled, 0);
  ASSERT_EQ(quest->quesType, Quest::QuesTypes::StuntJump);
  ASSERT_EQ(quest->prizeType, Quest::PrizeTypes::Coin);
  ASSERT_NO_FATAL_FAILURE(Throttle());
  ASSERT_LE(bike->playerMaxSpeed, RampController::MinSpeedSpecialMovement)
      << "no acrobatic jump at this speed";
  const int coins = db->CurrencyProfile.Coin.Value();
  for (int i = 0; i < quest->quesCount; ++i) {
    SCOPED_TRACE(i);
    platform::GameObject* go = Ahead("Obstacle_StuntRamp", 50.f);
    ASSERT_NE(go, nullptr);
    const int jumps = manager->jumpCount;
    for (int frame = 0; frame < 60 * 10; ++frame) {
      RideTowards(go->transform()->position().x);
      ASSERT_FALSE(manager->finishedGame);
      if (go->transform()->position().z < -30.f && !bike->jumpingState) break;
    }
    EXPECT_EQ(manager->jumpCount - jumps, 1);
    EXPECT_EQ(manager->DailyQuest.currentQuestCount, i + 1);
    platform::Destroy(go);
  }
  EXPECT_TRUE(manager->DailyQuest.done);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), coins + quest->prizeCount);
}

}  // namespace
}  // namespace game::testing_hud
