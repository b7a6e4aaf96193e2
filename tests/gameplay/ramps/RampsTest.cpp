// Ramps and slide bars on the game scene with a test road: the shipped ramp obstacle, the
// scene's bike with its real collider and steering fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/RampController.h"
#include "gameplay/player/SlidingController.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/RunFixture.h"
#include "gameplay/world/Health.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"

namespace game::testing_ramps {
namespace {

using platform::Vector3;

// Most tests here call the ramp's and the bar's trigger callbacks by hand, so positions and order
// are exact and no physics step decides them. Run has to come first: steering, bikeCollider and
// ride hold nothing useful until it has opened the time trial, and RideOver reads two of them.
class RampsTest : public testing_run::RunTest {
 protected:
  PlayerControllerSmooth* steering = nullptr;
  platform::Collider* bikeCollider = nullptr;
  float ride = 0.f;  // the bike's ride height: a lift of 0

  void ResetStatics() override { RunTest::ResetStatics(); }

  void Run(float speed = 250.f) {
    OpenTimeTrial(0, speed);
    engine->RunFrames(2);
    bike->transform()->set_position(Vector3(0.f, 0.f, 5.f));
    steering = bike->controllerSmooth.get();
    ASSERT_NE(steering, nullptr);
    // Taken from the steering's own default position, so the heights below are lifts above the
    // road pose and not world heights.
    ride = steering->playerDefaultPos.y;
    bike->transform()->set_position(Vector3(0.f, ride, 5.f));
    bikeCollider = bike->GetComponent<platform::Collider>();
    // The collider may sit on the bike's object or on a child, so the children are searched when
    // the object itself has none.
    if (!bikeCollider) bikeCollider = bike->gameObject()->GetComponentInChildren<platform::Collider>();
    ASSERT_NE(bikeCollider, nullptr);
  }

  // Puts the shipped obstacle at `z`, with the bike at z 5. The controller is looked up among the
  // children, and the tests move its transform's parent to shift the ramp. Null when the obstacle
  // can't be instantiated.
  RampController* Ramp(float z) {
    platform::GameObject* go = platform::Resources::Instantiate("Traffic/Obstacles/Obstacle_Ramp", Root());
    if (!go) return nullptr;
    go->transform()->set_position(Vector3(0.f, 0.f, z));
    return go->GetComponentInChildren<RampController>();
  }

  // A bare rider tagged as a rival.
  platform::Collider* Rival(const std::string& name) {
    // The template has to be on disk before Instantiate looks it up; a different name gives a
    // different file, so several rivals can live in one test.
    resDir.Write("TestRoads/" + name + ".json",
                 R"({"name": ")" + name +
                     R"(", "tag": "Enemy", "components": [{"type": "BoxCollider"}, {"type": "Health"},
                         {"type": "EnemyController"}]})");
    platform::GameObject* go = platform::Resources::Instantiate("TestRoads/" + name, Root());
    return go ? go->GetComponent<platform::Collider>() : nullptr;
  }

  // The bike rides up `ramp` (the world carries the ramp 6 towards it) and leaves it at
  // `exitHeight` above its ride height.
  void RideOver(RampController* ramp, float exitHeight) {
    // An earlier ride leaves the bike at its exit height, so it goes back to ride height before it
    // enters. The ramp stays 6 nearer afterwards: a caller that rides it again has to put it back
    // first.
    bike->transform()->set_position(Vector3(0.f, ride, 5.f));
    ramp->OnTriggerEnter(*bikeCollider);
    platform::Transform* obstacle = ramp->transform()->parent();
    obstacle->set_position(obstacle->position() - Vector3(0.f, 0.f, 6.f));
    ramp->OnTriggerStay(*bikeCollider);
    bike->transform()->set_position(Vector3(0.f, ride + exitHeight, 5.f));
    ramp->OnTriggerExit(*bikeCollider);
  }
};

TEST(RampTiming, TheJumpLastsByHeightAndSpeedAndItsClockBySpeed) {
  // A lift of 3.5 at speed 250 gives 0.583 + 0.5, about 1.083 seconds. The next check shows that
  // leaving at ride height still gives a flight, a quarter of a second at 62.5.
  EXPECT_NEAR(RampController::BikeJumpTime(3.5f, 250.f), 3.5f / 6.f + 0.5f, 1e-5f);
  EXPECT_NEAR(RampController::BikeJumpTime(0.f, 62.5f), 0.25f, 1e-5f);
  // The factor falls from 3 at a standstill to 1 at 240 and stays at 1 above that, as the 400 row
  // shows.
  struct Case {
    float speed, factor;
  } cases[] = {{0.f, 3.f}, {60.f, 2.f}, {240.f, 1.f}, {400.f, 1.f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RampController::JumpingTimeFactor(c.speed), c.factor) << c.speed;
}

TEST_F(RampsTest, TheShippedRampCarriesTheBikeUpThrowsItAndLandsIt) {
  Run(250.f);
  bike->timer.lastSlowTime = platform::Time::time();  // in the slow-motion cool-down: a simple jump
  RampController* ramp = Ramp(20.f);
  ASSERT_NE(ramp, nullptr);

  engine->RunFrames(1);
  // Both counters are read before the entry because the jump is counted on entering the ramp, not
  // on leaving it.
  const int jumps = manager->jumpCount;
  const int stunts = manager->acrobaticMovements;

  bike->transform()->set_position(Vector3(0.f, ride, 5.f));
  ramp->OnTriggerEnter(*bikeCollider);
  EXPECT_NEAR(ramp->getAngel, -11.f, 1e-3f);
  EXPECT_TRUE(bike->rampState);
  EXPECT_EQ(manager->currentPlayingRamp.get(), ramp);
  EXPECT_EQ(manager->jumpCount, jumps + 1);
  EXPECT_NEAR(steering->setXRotation, -11.f, 1e-3f);
  // Climbing: 6 along the slope rises 6 tan 11 plus the rider's lean.
  platform::Transform* obstacle = ramp->transform()->parent();
  obstacle->set_position(obstacle->position() - Vector3(0.f, 0.f, 6.f));
  ramp->OnTriggerStay(*bikeCollider);
  // 6 tan 11 is about 1.17; the lean adds 11/15 of half the player's height. The bike itself stays
  // at z 5, so the climb comes from how far the ramp has moved since the entry.
  const float climb =
      6.f * std::tan(11.f * platform::math::kDeg2Rad) + 11.f / 15.f * (bike->playerHeight * 0.5f);
  EXPECT_NEAR(steering->setOffsetHeight, climb, 1e-3f);

  bike->transform()->set_position(Vector3(0.f, ride + 3.5f, 5.f));
  ramp->OnTriggerExit(*bikeCollider);
  Speed(0.f);  // the ramp stays where it is while the bike flies
  const auto& rec = ramp->entranceInformation[0];
  EXPECT_TRUE(rec.exit);
  EXPECT_NEAR(rec.MinJumpTime, 3.5f / 6.f + 0.5f, 1e-4f);
  // The speed is already 0 here, which would give a factor of 3. A value of 1 shows that the
  // factor was taken at the exit, at speed 250.
  EXPECT_FLOAT_EQ(ramp->jumpingTimeFactor, 1.f);
  EXPECT_TRUE(bike->jumpingState);
  EXPECT_FALSE(bike->rampState);
  EXPECT_EQ(manager->acrobaticMovements, stunts);  // no stunt in the cool-down

  // In flight: up along the curve, nose down at -20; then it lands.
  float top = 0.f;
  // Keeps the highest lift over the first 30 frames, so the check doesn't depend on which frame
  // holds the peak of the curve.
  for (int i = 0; i < 30; ++i) {
    engine->RunFrames(1);
    top = std::max(top, steering->setOffsetHeight);
  }
  EXPECT_GT(top, 3.5f * 0.5f);
  EXPECT_FLOAT_EQ(steering->setXRotation, -20.f);
  engine->RunFrames(40);  // 70 frames > 1.083 s
  EXPECT_TRUE(ramp->entranceInformation[0].finish);
  // Landing releases the rider from the record and puts the steering's lift and tilt back to 0.
  EXPECT_FALSE(ramp->entranceInformation[0].riderObject);
  EXPECT_FALSE(bike->jumpingState);
  EXPECT_FLOAT_EQ(steering->setOffsetHeight, 0.f);
  EXPECT_FLOAT_EQ(steering->setXRotation, 0.f);
}

TEST_F(RampsTest, AcrobaticJumpsNeedHeightSpeedAndTheCoolDownAndNeverComeOnline) {
  Run(250.f);
  RampController* ramp = Ramp(20.f);
  engine->RunFrames(1);
  struct Case {
    // The last row meets every condition; each of the others breaks just one of them, so a failure
    // points at that condition.
    const char* name;
    float height, speed;
    bool online, coolDown, possible;
  } cases[] = {
      {"low", 3.f, 250.f, false, false, false},           {"slow", 3.5f, 90.f, false, false, false},
      {"cool-down", 3.5f, 250.f, false, true, false},     {"online", 3.5f, 250.f, true, false, false},
      {"high and fast", 3.5f, 250.f, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int acrobatic = 0;
    // The stunt is drawn at random, so one ride proves little. With a chance of one half, 24 rides
    // give about 12 stunts, and a count outside 4 to 20 comes up roughly once in 3600 runs.
    for (int i = 0; i < 24; ++i) {
      Manager::MultiPlayerMode = c.online;
      // Stamping the current time puts the bike inside the cool-down; -1000 puts the last slow
      // motion far in the past.
      bike->timer.lastSlowTime = c.coolDown ? platform::Time::time() : -1000.f;
      Speed(c.speed);
      ramp->transform()->parent()->set_position(Vector3(0.f, 0.f, 20.f));
      const int before = manager->acrobaticMovements;
      RideOver(ramp, c.height);
      Manager::MultiPlayerMode = false;
      acrobatic += manager->acrobaticMovements - before;
      Speed(0.f);  // the world stands still while it lands, so the ramp stays
      engine->RunFrames(120);
      // A rampState left set would make the next OnTriggerEnter ignore the bike, so both flags are
      // cleared by hand between rides.
      bike->rampState = bike->jumpingState = false;
    }
    if (c.possible) {
      EXPECT_GT(acrobatic, 3);  // chance one half
      EXPECT_LT(acrobatic, 21);
    } else {
      EXPECT_EQ(acrobatic, 0);
    }
  }
}

TEST_F(RampsTest, ABikeStillOnAnotherRampIsNotRecordedAndOnlyItsFlightWaits) {
  Run(250.f);
  RampController* a = Ramp(20.f);
  RampController* b = Ramp(60.f);
  platform::Collider* rival = Rival("Rival_A");
  ASSERT_NE(rival, nullptr);
  engine->RunFrames(1);

  bike->rampState = true;  // on b already
  a->OnTriggerEnter(*bikeCollider);
  EXPECT_FALSE(a->entranceInformation[0].riderObject);
  bike->rampState = false;

  // On a, the bike and a rival both take off; then the bike meets b.
  RideOver(a, 3.f);
  EnemyController* rider = EnemyController::Of(rival->gameObject());
  ASSERT_NE(rider, nullptr);
  // Set before the exit, because the rival's flight time is worked out there from its own speed.
  rider->moveSpeed = 250.f;
  // The bike's passage holds record 0, so the rival gets record 1.
  a->OnTriggerEnter(*rival);
  a->OnTriggerExit(*rival);
  ASSERT_TRUE(a->entranceInformation[1].exit);
  EXPECT_TRUE(rider->jumpingState);
  EXPECT_FLOAT_EQ(a->entranceInformation[1].MinJumpTime, 2.f);  // 250 / 250 + 1
  // The bike is in the air but its rampState is already false, so b accepts it and takes over its
  // height.
  b->OnTriggerEnter(*bikeCollider);
  EXPECT_EQ(manager->currentPlayingRamp.get(), b);
  const float bHeight = steering->setOffsetHeight;
  engine->RunFrames(10);
  EXPECT_FLOAT_EQ(steering->setOffsetHeight, bHeight) << "a no longer flies the bike";
  // ...but still flies the rival, nose down.
  EXPECT_FLOAT_EQ(rider->setXRotation, -30.f);
  EXPECT_TRUE(rider->jumpingState);
  EXPECT_GT(a->entranceInformation[1].timer, 0.f);
  // The rival lands when its flight is over.
  engine->RunFrames(60 * 3);
  // 180 frames are about 3 seconds, well past the rival's flight of 2.
  EXPECT_TRUE(a->entranceInformation[1].finish);
  EXPECT_FALSE(rider->jumpingState);
  EXPECT_FLOAT_EQ(rider->setXRotation, 0.f);
  EXPECT_FLOAT_EQ(rider->setOffsetHeight, 0.f);
}

TEST_F(RampsTest, RivalsBeyondTheCapacityAreNotCarried) {
  Run(250.f);
  // A race of one rival: the ramp records two passages.
  resDir.Write("TestRoads/Race.json", R"({"name": "Race", "components": [{"type": "GameRaceGroup"}]})");
  platform::GameObject* raceGo = platform::Resources::Instantiate("TestRoads/Race", Root());
  ASSERT_NE(raceGo, nullptr);
  GameRaceGroup* race = raceGo->GetComponent<GameRaceGroup>();
  ASSERT_EQ(GameRaceGroup::Instance.get(), race);
  // Set before the ramp is created: the number of records follows the race, one rival plus the
  // bike.
  race->currentMatch.enemyCount = 1;
  RampController* ramp = Ramp(20.f);
  engine->RunFrames(1);
  ASSERT_EQ(ramp->entranceInformation.size(), 2u);
  platform::Collider* r[3] = {Rival("R1"), Rival("R2"), Rival("R3")};
  for (platform::Collider* c : r) ramp->OnTriggerEnter(*c);
  // rfind with position 0 tests for a prefix, so the record's name may have something after the
  // rival's. R3 finds both records taken and changes neither.
  EXPECT_EQ(ramp->entranceInformation[0].name.rfind("R1", 0), 0u);
  EXPECT_EQ(ramp->entranceInformation[1].name.rfind("R2", 0), 0u);
  // The bike reuses the last record once the counter is at the capacity.
  ramp->OnTriggerEnter(*bikeCollider);
  // The bike is never turned away for lack of room: it takes over the record that R2 held.
  EXPECT_EQ(ramp->entranceInformation[1].player.get(), bike);
}

TEST_F(RampsTest, LeavingASlideBarCostsFiveToFifteenPercentAndCountsAStunt) {
  Run(200.f);
  resDir.Write("TestRoads/Bar.json",
               R"({"name": "SlideBar", "components": [{"type": "BoxCollider", "isTrigger": true},
                   {"type": "SlidingController", "slowMotionChance": 1}]})");
  platform::GameObject* go = platform::Resources::Instantiate("TestRoads/Bar", Root());
  go->transform()->set_position(Vector3(0.f, 0.f, 20.f));
  auto* bar = go->GetComponent<SlidingController>();
  int slows = 0;
  engine->RunFrames(1);
  EXPECT_EQ(bar->player.get(), bike);

  for (int i = 0; i < 6; ++i) {
    // The first pass has its cool-down long over; the later ones are stamped with the current time
    // and so fall inside it.
    bike->timer.lastSlowTime = i == 0 ? -1000.f : platform::Time::time();
    Speed(200.f);
    const int stunts = manager->acrobaticMovements;
    const bool slowBefore = manager->SlowMotionRunning();
    bar->OnTriggerEnter(*bikeCollider);
    // Counts a slow motion that starts on this entry, not one still running from an earlier pass.
    slows += !slowBefore && manager->SlowMotionRunning();
    EXPECT_TRUE(bike->slidingstate);
    EXPECT_TRUE(bar->playertSliding);
    bar->OnTriggerExit(*bikeCollider);
    EXPECT_FALSE(bike->slidingstate);
    EXPECT_FALSE(bar->playertSliding);
    // Between 170 and 190, with a little slack for rounding. The speed is set back to 200 on each
    // pass, so the losses don't add up.
    EXPECT_GE(bike->gameSpeed, 200.f * 0.85f - 1e-3f);
    EXPECT_LE(bike->gameSpeed, 200.f * 0.95f + 1e-3f);
    EXPECT_EQ(manager->acrobaticMovements, stunts + 1);
  }
  // Chance 1: the slow motion came once, the cool-down held off the rest.
  EXPECT_EQ(slows, 1);
}

// No callback is called by hand here: the moving world brings the ramp from z 40 to the bike, and
// the engine's own trigger events must produce the entry and then the exit, each within 600
// frames.
TEST_F(RampsTest, TheWorldCarriesTheRampUnderTheBikeAndItsTriggerFires) {
  Run(150.f);
  RampController* ramp = Ramp(40.f);
  ASSERT_NE(ramp, nullptr);
  ASSERT_TRUE(engine->RunUntil([&] { return manager->currentPlayingRamp.get() == ramp; }, 60 * 10));
  EXPECT_TRUE(ramp->entranceInformation[0].riderObject);
  ASSERT_TRUE(engine->RunUntil([&] { return ramp->entranceInformation[0].exit; }, 60 * 10));
  EXPECT_TRUE(bike->jumpingState);
}

}  // namespace
}  // namespace game::testing_ramps
