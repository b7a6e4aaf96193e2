// The steering in a running time trial: the lateral band, the side-speed ramp of a held
// direction, side locks, the buttons, lean and yaw, the road's roll, the drift, the
// collider's roll rule, ramps and the on-air check, and a mirror's distance prediction.
#include <cmath>

#include "BikeFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldBendController.h"

namespace game::testing_bike {
namespace {

class SteeringTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(150.f);
    bike->gameSpeed = 150.f;
    bike->inputAcceleration = true;
  }

  float X() const { return bike->transform()->position().x; }

  // Signed Euler angles of the bike (x pitch, y yaw, z roll), -180..180.
  Vector3 Angles() const {
    Vector3 e = bike->transform()->eulerAngles();
    for (int i = 0; i < 3; ++i)
      if (e[i] > 180.f) e[i] -= 360.f;
    return e;
  }
};

TEST_F(SteeringTest, TheBikeStaysInsideTheLateralBandAtItsFixedDepth) {
  manager->sideMoveOffset = 1.f;
  manager->sideMoveLimit = 3.f;
  steering->dirValue = 1.f;
  engine->RunFor(3.0);
  EXPECT_FLOAT_EQ(X(), 4.f);
  EXPECT_FLOAT_EQ(bike->transform()->position().z, 5.35f);
  steering->dirValue = -1.f;
  engine->RunFor(3.0);
  EXPECT_FLOAT_EQ(X(), -2.f);
  EXPECT_FLOAT_EQ(bike->transform()->position().z, 5.35f);
}

TEST_F(SteeringTest, HoldingADirectionRampsTheSideSpeedToDoubleOverTenSecondsAndSkidsPastHalfway) {
  platform::GameObject* wheel = platform::GameObject::Create("WheelBack", bike->transform());
  steering->SetBackWheel(wheel->transform());
  platform::ParticleSystem* skid = steering->brakeParticle.get();
  ASSERT_NE(skid, nullptr);
  manager->sideMoveLimit = 1000.f;  // room to slide for the whole ramp

  struct Step {
    float input;
    double seconds;
    float ramp;  // expected multiplier afterwards
  };
  // The first frame of a new whole part resets the ramp, the others add 0.1 a second.
  const Step steps[] = {
      {1.f, 4.0, 1.f + 0.1f * (4.f - 1.f / 60.f)},
      {1.f, 2.0, 1.f + 0.1f * (6.f - 1.f / 60.f)},
      {1.f, 6.0, 2.f},                                // capped at double
      {0.f, 0.1, 1.f},                                // no input resets
      {0.5f, 2.0, 1.f + 0.1f * (2.f - 1.f / 60.f)},   // a half drag ramps like a full press
      {-0.5f, 1.0, 1.f + 0.1f * (3.f - 1.f / 60.f)},  // same whole part (0): no reset
      {-1.f, 0.5, 1.f + 0.1f * (0.5f - 1.f / 60.f)},  // a new whole part resets
  };
  for (const Step& s : steps) {
    steering->dirValue = s.input;
    engine->RunFor(s.seconds);
    EXPECT_NEAR(steering->decreasSideMoveSpeed, s.ramp, 2e-3f) << "input " << s.input;
    EXPECT_FLOAT_EQ(steering->xFactor, std::fabs(s.input) == 1.f ? 1.f : 2.f);
  }

  // The skid plays once the ramp passes 1.5 (after 5 s of one direction).
  steering->dirValue = 0.f;
  engine->RunFor(1.0);
  skid->Stop();
  steering->dirValue = 1.f;
  engine->RunFor(4.8);
  EXPECT_FALSE(skid->isPlaying());
  engine->RunFor(0.4);
  EXPECT_TRUE(skid->isPlaying());
}

TEST_F(SteeringTest, TheTiltControllerNeverRampsTheSideSpeed) {
  auto* script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
  script->Tilt(platform::Time::frameCount() + 1, 0.3f);  // 0.3 x 0.3 x 80: full right
  manager->GyroController = true;
  manager->sideMoveLimit = 1000.f;
  engine->RunFor(3.0);
  EXPECT_FLOAT_EQ(steering->dirValue, 1.f);
  EXPECT_TRUE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->decreasSideMoveSpeed, 1.f);
  EXPECT_GT(X(), 10.f);
}

TEST_F(SteeringTest, ASideLockFreezesSteeringIntoItUntilTheCollisionWindowFallsBelowPointEight) {
  steering->dirValue = 0.f;
  engine->RunFor(0.5);
  bike->hitMomentTime = 1.f;  // a rival pressing on the right
  steering->SideLock = 1;
  steering->dirValue = 1.f;
  const Vector3 before = bike->transform()->position();
  const platform::Quaternion turn = bike->transform()->rotation();
  engine->RunFrames(5);
  EXPECT_EQ(bike->transform()->position(), before);
  EXPECT_EQ(bike->transform()->rotation(), turn);
  EXPECT_EQ(steering->SideLock, 1);

  steering->dirValue = -1.f;  // away from the lock
  engine->RunFrames(5);
  EXPECT_LT(X(), before.x);

  steering->dirValue = 1.f;
  engine->RunFor(0.25);  // the window is now below 0.8: the lock is gone
  EXPECT_EQ(steering->SideLock, 0);
  const float x = X();
  engine->RunFrames(5);
  EXPECT_GT(X(), x);
}

TEST_F(SteeringTest, TheButtonsReleaseOnlyTheirOwnDirection) {
  struct Press {
    bool left;  // the left button, else the right one
    bool down;
    float dir;
  };
  const Press presses[] = {
      {true, true, -1.f},  {false, true, 1.f}, {true, false, 1.f},  // right pressed later: stays +1
      {false, false, 0.f}, {true, true, -1.f}, {true, false, 0.f},
  };
  for (const Press& p : presses) {
    if (p.left) {
      steering->LeftMove(p.down);
    } else {
      steering->RightMove(p.down);
    }
    EXPECT_FLOAT_EQ(steering->dirValue, p.dir);
  }
  steering->AnalogDirection(0.3f);
  EXPECT_FLOAT_EQ(steering->Direction(), 0.3f);
  steering->RightMove(false);  // not +1: unchanged
  EXPECT_FLOAT_EQ(steering->dirValue, 0.3f);
}

TEST_F(SteeringTest, LeanFollowsTheSpeedShareYawTheInputAndFourWheelsDoubleTheYawWithoutLean) {
  manager->sideMoveLimit = 1000.f;
  manager->canChangeRoadRotation = false;  // a straight road: its sideways bend rolls the bike
  struct Case {
    float speed;
    float input;
    bool fourWheel;
    float yaw, roll;
  };
  const float r = steering->rotateMaxDegree;
  const Case cases[] = {
      {150.f, 1.f, false, r, -15.f},         {75.f, 1.f, false, r, -7.5f},     {10.f, -1.f, false, -r, 5.f},
      {150.f, 0.5f, false, r * 0.5f, -7.5f}, {150.f, 1.f, true, 2.f * r, 0.f}, {150.f, 0.f, false, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " input " << c.input << " four "
                                    << c.fourWheel);
    steering->FourWheel = c.fourWheel;
    steering->dirValue = c.input;
    bike->playerMaxSpeed = 150.f;
    // Hold the speed: the model would otherwise move it.
    for (int i = 0; i < 180; ++i) {
      bike->gameSpeed = c.speed;
      engine->RunFrames(1);
    }
    EXPECT_NEAR(steering->setZRotation, c.roll, 0.05f);
    const Vector3 e = Angles();
    EXPECT_NEAR(e.y, c.yaw, 0.1f);
    EXPECT_NEAR(e.z, c.roll, 0.1f);
  }
}

TEST_F(SteeringTest, TheRoadsSidewaysBendRollsTheBikeFiveDegreesAUnitUpToFifteen) {
  platform::WorldBendController* bend = Manager::curve.get();
  ASSERT_NE(bend, nullptr);
  steering->dirValue = 0.f;
  for (const auto& [amount, roll] : {std::pair{2.f, 10.f}, std::pair{-1.f, -5.f}, std::pair{6.f, 15.f}}) {
    bend->set_horizontalBend(amount);
    manager->canChangeRoadRotation = false;  // keep the run from bending it back
    engine->RunFor(1.0);
    bend->set_horizontalBend(amount);
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(steering->zRotatationOffsetFromRoad, roll) << amount;
    EXPECT_NEAR(Angles().z, roll, 0.5f) << amount;
  }
}

TEST_F(SteeringTest, AtTheBandsEdgeTheTurnAnimationIsOff) {
  platform::Animator* rider = GiveRiderAnimator();
  steering->dirValue = 1.f;
  engine->RunFrames(2);
  EXPECT_TRUE(rider->GetBool("TurnRight"));
  engine->RunFor(3.0);  // against the right edge now
  ASSERT_FLOAT_EQ(X(), manager->sideMoveOffset + manager->sideMoveLimit);
  EXPECT_FALSE(rider->GetBool("TurnRight"));
  EXPECT_FALSE(rider->GetBool("TurnLeft"));
}

TEST_F(SteeringTest, AfterTwoSecondsWithoutInputTheBikeDriftsRight) {
  steering->dirValue = 0.f;
  engine->RunFor(1.9);
  const float x = X();
  EXPECT_FLOAT_EQ(steering->physicalBiasFactor, 0.f);
  engine->RunFor(0.2);
  EXPECT_FLOAT_EQ(steering->physicalBiasFactor, 0.6f);
  engine->RunFor(1.0);
  EXPECT_GT(X(), x + 0.3f);
  EXPECT_LT(X(), x + 0.6f);
  steering->dirValue = 0.2f;  // any input ends the drift
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(steering->physicalBiasFactor, 0.f);
  EXPECT_FLOAT_EQ(steering->physicalBiasCounter, 0.f);
}

TEST_F(SteeringTest, TheColliderFollowsTheLeanSideAndWidensWithIt) {
  auto* capsule = bike->capsuleCollider.get();
  ASSERT_NE(capsule, nullptr);
  const Vector3 rest = bike->capsuleColliderCenter;
  const float radius = bike->capsuleColliderRadius;
  manager->sideMoveLimit = 1000.f;

  steering->dirValue = 1.f;  // full right at top speed: a 15-degree lean to the right (roll -15)
  for (int i = 0; i < 240; ++i) {
    bike->gameSpeed = 150.f;
    engine->RunFrames(1);
  }
  ASSERT_NEAR(Angles().z, -15.f, 0.1f);
  const float a = Angles().z / 50.f;  // -0.3
  EXPECT_NEAR(capsule->center().x, rest.x - a, 1e-3f);
  EXPECT_NEAR(capsule->center().y, rest.y, 1e-4f);
  EXPECT_NEAR(capsule->radius(), (0.3f * 1.3f + 1.f) * radius, 1e-3f);

  // Sliding, in the air or with the wheelie out: the rest shape.
  bike->slidingstate = true;
  engine->RunFrames(1);
  EXPECT_EQ(capsule->center(), rest);
  EXPECT_FLOAT_EQ(capsule->radius(), radius);
  bike->slidingstate = false;

  // The armed wheelie reaches forward with the speed.
  bike->SpecialMovementState = true;
  for (int i = 0; i < 120; ++i) {
    bike->gameSpeed = 150.f;
    engine->RunFrames(1);
  }
  EXPECT_NEAR(capsule->center().z, rest.z + 150.f / 50.f, 0.01f);
  EXPECT_FLOAT_EQ(capsule->radius(), radius);
}

TEST_F(SteeringTest, ARaisedTargetHeightLiftsTheBikeAndTheOnAirCheckBringsItDownAfterTwoSeconds) {
  steering->dirValue = 0.f;
  steering->setOffsetHeight = 2.f;
  engine->RunFor(1.0);
  EXPECT_NEAR(bike->transform()->position().y, 2.5f, 0.05f);
  EXPECT_TRUE(bike->checkingOnTheAirFlag);
  bike->jumpingState = true;
  engine->RunFor(1.2);  // 2 s above 0.75
  EXPECT_FLOAT_EQ(steering->setOffsetHeight, 0.f);
  engine->RunFor(2.0);
  EXPECT_NEAR(bike->transform()->position().y, 0.5f, 0.05f);
  EXPECT_TRUE(bike->jumpingState);  // only a landing below 0.1 ends the jump
  steering->playerDefaultPos.y = 0.f;
  engine->RunFor(1.0);
  EXPECT_FALSE(bike->jumpingState);
}

TEST_F(SteeringTest, AMirrorPredictsItsDistanceAndStopsPredictingAfterFiftyFramesWithoutNews) {
  PlayerManager* mirror = SpawnBike("Mirror", Vector3(2.f, 0.5f, 5.35f));
  ASSERT_NE(mirror, nullptr);
  PlayerControllerSmooth* remote = mirror->controllerSmooth.get();
  ASSERT_TRUE(remote->isMirror());
  EXPECT_EQ(PlayerControllerSmooth::Instance(), steering);
  engine->RunFrames(1);
  ASSERT_NE(remote->predictTransform.get(), nullptr);
  mirror->playerMaxSpeed = 200.f;

  remote->MultiPlayerSpeed = 100.f;
  remote->zOffset = 10.f;
  remote->xPosition = 3.f;  // right of the mirror
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(remote->zOffsetCache, 10.f);
  EXPECT_GT(remote->zOffsetCounter, 10.f);
  EXPECT_GT(remote->dirValue, 0.f);
  engine->RunFrames(48);  // 49 frames without news: still predicting upwards
  EXPECT_NEAR(remote->MultiPlayerSpeedCache, 100.f + 48 * 0.2f, 0.01f);
  engine->RunFor(3.0);  // past 50: the predicted speed eases to a stop
  EXPECT_LT(remote->MultiPlayerSpeedCache, 0.5f);
  // The mirror itself never moves sideways by its own steering: its smooth mover follows
  // the predicted place, a step from its x towards the received one.
  EXPECT_FLOAT_EQ(mirror->transform()->position().x, 2.f);
  EXPECT_NEAR(remote->predictTransform->localPosition().x, 2.f + 1.f * 6.f / 60.f, 1e-3f);
  EXPECT_NEAR(remote->predictTransform->localPosition().z, 5.35f + remote->zOffsetLerp, 1e-3f);
}

}  // namespace
}  // namespace game::testing_bike
