// The rider's animator as the bike drives it, on the shipped bike, rider and animator.
#include <gtest/gtest.h>

#include <set>

#include "BikeFixture.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "platform/audio/AudioSource.h"

namespace game::testing_bike {
namespace {

// Calls the bike's animation methods, or lets the engine run, and reads back the parameters,
// playback speed and state of the rider's animator. SetUp opens a time trial and runs two frames
// before it takes the animator from the bike, and the tests share that pointer. Most checks read
// parameters straight after a call; those on the state being played need the engine to run first.
// Some tests also check what goes with a pose, such as the camera, the steering lock and the audio
// mix.
class RiderAnimationTest : public BikeTest {
 protected:
  platform::Animator* rider = nullptr;

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(151.f);
    engine->RunFrames(2);
    rider = bike->animator.get();
    ASSERT_NE(rider, nullptr) << "the visuals give the bike its rider animator";
    ASSERT_NE(rider->controller(), nullptr);
  }

  // Names the state playing on layer 0, which shows that a parameter really led to its pose and
  // was not merely set.
  std::string BaseState() const { return rider->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(RiderAnimationTest, ThrottleAndSteeringDriveTheRidersParameters) {
  bike->inputAcceleration = true;
  engine->RunFrames(1);
  EXPECT_TRUE(rider->GetBool("IdleFast"));
  bike->inputAcceleration = false;
  engine->RunFrames(1);
  EXPECT_FALSE(rider->GetBool("IdleFast"));

  // Half steering sets neither flag, so a slight turn keeps the straight pose.
  const struct {
    float dir;
    bool left, right;
  } turns[] = {{-1.f, true, false}, {1.f, false, true}, {0.f, false, false}, {0.5f, false, false}};
  for (const auto& t : turns) {
    bike->TurnAnimate(t.dir);
    EXPECT_EQ(rider->GetBool("TurnLeft"), t.left) << t.dir;
    EXPECT_EQ(rider->GetBool("TurnRight"), t.right) << t.dir;
  }
  // The idle pose is drawn again every 3 s.
  std::set<int> poses;
  // The pose is random, so one draw proves little; with even odds, 40 draws would almost surely
  // show both values, and the exact set also rules out a third.
  for (int i = 0; i < 40; ++i) {
    engine->RunFor(3.0);
    poses.insert(rider->GetInteger("IdleRand"));
  }
  EXPECT_EQ(poses, (std::set<int>{0, 1}));
}

TEST_F(RiderAnimationTest, TheRiderAnimatesFasterWithSpeedUpToDouble) {
  const struct {
    // Playback is 1 up to a speed of 120 and gains 1 for every 300 above it, up to 2: at 270 it is
    // 1 + 150 / 300 = 1.5.
    float speed, playback;
  } cases[] = {{0.f, 1.f}, {120.f, 1.f}, {270.f, 1.5f}, {420.f, 2.f}, {600.f, 2.f}};
  for (const auto& c : cases) {
    bike->gameSpeed = c.speed;
    bike->AnimatePlayer("Shield");
    EXPECT_FLOAT_EQ(rider->speed(), c.playback) << c.speed;
  }
  // Once the run has finished the speed still follows but no trigger is set; the in-race
  // victory pose still plays.
  rider->ResetTrigger("Shield");
  manager->finishedGame = true;
  bike->gameSpeed = 270.f;
  bike->AnimatePlayer("Shield");
  EXPECT_FLOAT_EQ(rider->speed(), 1.5f);
  // The loop's trigger was cleared above, so a true value here could only come from the call made
  // after the finish.
  EXPECT_FALSE(rider->GetBool("Shield"));
  bike->SetInGameVictoryAnimate();
  EXPECT_TRUE(rider->GetBool("INGAMEVICTORY"));
  EXPECT_GE(rider->GetInteger("INGAMEVICTORYID"), 0);
  EXPECT_LT(rider->GetInteger("INGAMEVICTORYID"), 7);
}

TEST_F(RiderAnimationTest, AHeadOnDeathLaysTheRiderDownInTheDeathView) {
  platform::Transform* body = rider->transform()->Find("Model/Body");
  ASSERT_NE(body, nullptr);
  // Taken before the death, as the fall is measured against it further down.
  const platform::Quaternion upright = body->localRotation();
  bike->playerHealth = 0.f;
  bike->FrontDead(nullptr);
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_TRUE(rider->GetBool("IsDead"));
  EXPECT_TRUE(rider->GetBool("Dead_Front"));
  EXPECT_EQ(bike->transform()->rotation(), platform::Quaternion(1.f, 0.f, 0.f, 0.f));
  // The death view lasts until the run manager clears the run a second later.
  engine->RunFor(0.8);
  // The pointer dates from SetUp; the checks below mean something only if the bike still uses this
  // animator.
  ASSERT_EQ(bike->animator.get(), rider);
  EXPECT_EQ(BaseState(), "Dead_Front");
  EXPECT_EQ(CameraController::Instance()->currentState, CameraController::cameraPosition::Top);
  // The fall moved the body away from its upright pose.
  EXPECT_LT(std::abs(glm::dot(body->localRotation(), upright)), 0.99f);
  // The crash sound and the accident mix.
  ASSERT_NE(bike->AccidentSource, nullptr);
  EXPECT_TRUE(bike->AccidentSource->clip() != nullptr);
  EXPECT_EQ(bike->mixer->targetSnapshot()->name(), "Accident");

  // A continue stands him up again.
  bike->init(true);
  EXPECT_FALSE(rider->GetBool("IsDead"));
  EXPECT_FALSE(rider->GetBool("Dead_Front"));
  EXPECT_TRUE(rider->GetBool("Continue"));
}

TEST_F(RiderAnimationTest, ASideDeathFallsToTheSideOfTheHitMirroredForTheRight) {
  const struct {
    bool left;
    float scaleX;
  } cases[] = {{true, 1.f}, {false, -1.f}};
  for (const auto& c : cases) {
    // The right-hand case leaves the bike mirrored and both cases leave the flags set, so each one
    // starts from a clean pose.
    bike->transform()->set_localScale(Vector3(1.f));
    rider->SetBool("IsDead", false);
    rider->SetBool("Dead_Side", false);
    bike->DeathSideAnimate(c.left);
    EXPECT_TRUE(rider->GetBool("Dead_Side"));
    EXPECT_TRUE(rider->GetBool("IsDead"));
    EXPECT_FLOAT_EQ(bike->transform()->localScale().x, c.scaleX);
  }
  // Only the last case, the right-hand fall, is played out; both sides share the one state and
  // differ in the scale's sign.
  engine->RunFor(1.5);
  EXPECT_EQ(BaseState(), "Dead_Side");
}

TEST_F(RiderAnimationTest, TheTollLocksTheSteeringForTheCheckPointPoseThenHandsBack) {
  bike->TollAnimate();
  EXPECT_TRUE(bike->checkPoint);
  EXPECT_TRUE(steering->lockMoveMent);
  const int index = rider->GetInteger("CheckPoint_Index");
  EXPECT_GE(index, 0);
  EXPECT_LT(index, 8);
  EXPECT_EQ(CameraController::Instance()->currentState, CameraController::cameraPosition::checkPoint);
  // One clip plays on the base layer: 1 + 1 seconds.
  engine->RunFor(1.9);
  // 1.9 s and then 2.1 s bracket the 2 s end of the pose.
  EXPECT_TRUE(bike->checkPoint);
  engine->RunFor(0.2);
  EXPECT_FALSE(bike->checkPoint);
  EXPECT_FALSE(steering->lockMoveMent);
  EXPECT_EQ(CameraController::Instance()->currentState, CameraController::cameraPosition::closeCamera);
}

TEST_F(RiderAnimationTest, TheRaceEndPoseIndexDependsOnTheChapterAndTheBikeStops) {
  // A boss race whose boss is down completes its chapter when the campaign's last level is
  // the one being won; any other race does not.
  GameRaceGroup* race = fixture::RunningRace();
  manager->RaceGame.Reset(race);
  for (bool chapter : {true, false}) {
    // The match type is all that differs between the two passes; the level index is set to the
    // chapter's last level in both.
    race->currentMatch.type = chapter ? matchType::Boss : matchType::Race;
    if (DatabaseManager* db = DatabaseManager::Instance())
      db->levelManager.levelIndex = db->levelManager.ChapterLength() - 1;
    if (chapter) {
      ASSERT_TRUE(race->CheckCompleteChapter()) << "the fixture's campaign must stand at a chapter's end";
    }
    std::set<int> seen;
    // The pose index is random, so many calls are needed to see the full set: three poses at a
    // chapter's end, four otherwise.
    for (int i = 0; i < 60; ++i) {
      bike->EndRace();
      seen.insert(rider->GetInteger("EndPoint_Index"));
      EXPECT_EQ(rider->GetBool("EndChapter"), chapter);
    }
    EXPECT_EQ(seen, chapter ? (std::set<int>{0, 1, 2}) : (std::set<int>{0, 1, 2, 3}));
  }
  EXPECT_TRUE(bike->RaceEndStop);
  EXPECT_FALSE(bike->capsuleCollider->enabled());
  EXPECT_TRUE(steering->lockMoveMent);
  EXPECT_FALSE(bike->shieldState);
  EXPECT_EQ(bike->mixer->targetSnapshot()->name(), "Accident");
  bike->SetEndRace(true);
  EXPECT_TRUE(rider->GetBool("Success"));
  EXPECT_FLOAT_EQ(rider->speed(), 1.f);
}

TEST_F(RiderAnimationTest, DamageShakesOrHitsHardByTheHitAndNotDuringNitro) {
  // The first case is the hard hit; each of the others changes one value of it, and that alone is
  // enough to lose the Damage trigger.
  const struct {
    float speed;
    int sign;
    bool nitro;
    const char* trigger;
  } cases[] = {{150.f, 0, false, "Damage"},
               {150.f, 1, false, "Shake"},
               {100.f, 0, false, "Shake"},
               {150.f, 0, true, nullptr}};
  for (const auto& c : cases) {
    // No frame runs between the cases, so a trigger set by the one before would still read as
    // true.
    rider->ResetTrigger("Damage");
    rider->ResetTrigger("Shake");
    bike->gameSpeed = c.speed;
    bike->hitSign = c.sign;
    bike->nitroState = c.nitro;
    bike->DamageAnimate();
    // A null trigger stops at the && before a string is built from it, and both triggers are then
    // expected to be off.
    EXPECT_EQ(rider->GetBool("Damage"), c.trigger && std::string(c.trigger) == "Damage") << c.speed << c.sign;
    EXPECT_EQ(rider->GetBool("Shake"), c.trigger && std::string(c.trigger) == "Shake") << c.speed << c.sign;
  }
  bike->nitroState = false;
}

}  // namespace
}  // namespace game::testing_bike
