// The bike's speed model in a running time trial: settling at half the top speed without
// throttle, the throttle up to the top speed, nitro above it and the cool-down back, the
// brake, side speeds, hit points and the "Control" group.
#include <cmath>

#include "BikeFixture.h"
#include "foundation/data/ProfileClass.h"
#include "platform/core/Resources.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_bike {
namespace {

constexpr float kStep = 0.2f;  // the template's playerAcceleration: speed per 1/60 s

class SpeedModelTest : public BikeTest {
 protected:
  // Frames in which the speed stays within one frame's step of `target`.
  void ExpectSettledAt(float target, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine->RunFrames(1);
      ASSERT_NEAR(bike->gameSpeed, target, kStep + 1e-3f) << "frame " << i;
    }
  }
};

struct SettleCase {
  float top;
  float start;  // 0: from a standstill; else from this speed
  float half;   // the integer part of top / 2
};

TEST_F(SpeedModelTest, WithoutThrottleTheSpeedSettlesAtTheIntegerPartOfHalfTheTopSpeed) {
  const SettleCase cases[] = {
      {151.f, 0.f, 75.f}, {151.f, 151.f, 75.f}, {200.f, 0.f, 100.f}, {99.f, 99.f, 49.f}, {120.f, 10.f, 60.f}};
  OpenTimeTrial();
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top << " from " << c.start);
    SetTop(c.top);
    bike->gameSpeed = c.start;
    bike->inputAcceleration = false;
    engine->RunFor(10.0);  // 12 units a second each way: settled well within 10 s
    ExpectSettledAt(c.half, 120);
  }
}

TEST_F(SpeedModelTest, TheThrottleClimbsByTheAccelerationEveryFrameAndStopsAtTheTopSpeed) {
  OpenTimeTrial(151.f);
  bike->inputAcceleration = true;
  engine->RunFrames(60);
  EXPECT_NEAR(bike->gameSpeed, 60 * kStep, 1e-3f);  // 12 a second of throttle
  engine->RunFor(15.0);
  EXPECT_FLOAT_EQ(bike->gameSpeed, 151.f);
  EXPECT_FLOAT_EQ(bike->speedMaxPercent(), 1.f);
  // Letting go brings it back down to half, as fast as it came.
  bike->inputAcceleration = false;
  engine->RunFrames(60);
  EXPECT_NEAR(bike->gameSpeed, 151.f - 60 * kStep, 1e-2f);
}

TEST_F(SpeedModelTest, NitroClimbsAboveTheTopSpeedAndTheCoolDownSinksBackIgnoringTheThrottle) {
  OpenTimeTrial(151.f);
  bike->inputAcceleration = true;
  engine->RunFor(15.0);
  ASSERT_FLOAT_EQ(bike->gameSpeed, 151.f);

  // Nitro of power 30: the top speed rises by it, the acceleration is 1 per 1/60 s.
  bike->nitroState = true;
  bike->nitroCurrentPower = 30.f;
  bike->playerMaxSpeed = 181.f;
  engine->RunFrames(10);
  EXPECT_NEAR(bike->gameSpeed, 161.f, 1e-3f);
  engine->RunFrames(30);
  EXPECT_FLOAT_EQ(bike->gameSpeed, 181.f);
  engine->RunFor(8.0);  // the side speed eases at the nitro's acceleration (1 a second)
  EXPECT_NEAR(bike->speedSideCurrent, 13.f * 1.1f, 0.01f);  // 10 % more side speed
  EXPECT_FLOAT_EQ(bike->gameSpeed, 181.f);

  // The nitro ends 30 above the top speed: a 0.3-per-second ease back, with or without
  // throttle, until the gap is under 1 % of the speed.
  bike->nitroState = false;
  bike->nitroCurrentPower = 0.f;
  bike->playerMaxSpeed = 151.f;
  bike->nitroCoolingDownState = true;
  bike->inputAcceleration = false;
  engine->RunFor(2.0);
  EXPECT_NEAR(bike->gameSpeed - 151.f, 30.f * std::exp(-0.6f), 0.3f);
  EXPECT_TRUE(bike->nitroCoolingDownState);
  bike->inputAcceleration = true;
  engine->RunFor(2.0);
  EXPECT_NEAR(bike->gameSpeed - 151.f, 30.f * std::exp(-1.2f), 0.3f);
  const bool ended = engine->RunUntil([&] { return !bike->nitroCoolingDownState; }, 60 * 20);
  ASSERT_TRUE(ended);
  EXPECT_LT(bike->gameSpeed - 151.f, 0.01f * bike->gameSpeed);
  engine->RunFrames(1);  // back under the top speed's clamp
  EXPECT_FLOAT_EQ(bike->gameSpeed, 151.f);
}

TEST_F(SpeedModelTest, ABrakeAtTopSpeedGrowsHarderEndsByItselfAtHalfAndAnimatesTwiceOnlyTheFirstTime) {
  OpenTimeTrial(200.f);
  bike->brakePowerConst = 20.f;
  bike->inputAcceleration = true;
  engine->RunFor(20.0);
  ASSERT_FLOAT_EQ(bike->gameSpeed, 200.f);

  platform::Animator* rider = GiveRiderAnimator();
  bike->Brake();
  EXPECT_TRUE(bike->isBraking);
  EXPECT_TRUE(rider->GetBool("FastBrake"));  // the heavy-brake animation
  rider->ResetTrigger("FastBrake");
  int heavyBrakes = 1;
  heavyBrakes += CountTrigger(rider, "FastBrake", 60);
  const float firstSecond = 200.f - bike->gameSpeed;
  heavyBrakes += CountTrigger(rider, "FastBrake", 60);
  const float secondSecond = 200.f - firstSecond - bike->gameSpeed;
  // The deceleration is brakeFactor x power, brakeFactor growing by 1 a second from 1.
  EXPECT_NEAR(firstSecond, 20.f * 1.5f, 0.5f);
  EXPECT_NEAR(secondSecond, 20.f * 2.5f, 0.5f);
  EXPECT_EQ(heavyBrakes, 2);  // again below 0.8 x top

  ASSERT_TRUE(engine->RunUntil([&] { return !bike->isBraking; }, 600));
  rider->ResetTrigger("FastBrake");
  EXPECT_LE(bike->gameSpeed, 100.f);
  EXPECT_GT(bike->gameSpeed, 100.f - 20.f * 4.f / 60.f);  // within one frame's deceleration
  EXPECT_FLOAT_EQ(bike->brakeFactor, 1.f);
  EXPECT_FALSE(bike->heavyBrakeAnimate);

  // The second brake plays the heavy-brake animation only when it starts.
  engine->RunFor(15.0);
  bike->Brake();
  EXPECT_TRUE(rider->GetBool("FastBrake"));
  rider->ResetTrigger("FastBrake");
  ASSERT_TRUE(engine->RunUntil([&] { return !bike->isBraking; }, 600));
  EXPECT_FALSE(rider->GetBool("FastBrake"));
}

TEST_F(SpeedModelTest, SideSpeedRunsFromItsStandstillToItsTopSpeedValue) {
  OpenTimeTrial(151.f);
  EXPECT_FLOAT_EQ(bike->speedSideCurrent, 7.f);  // set by init
  bike->inputAcceleration = true;
  engine->RunFor(60.0);
  EXPECT_NEAR(bike->speedSideCurrent, 13.f, 0.01f);
  // At half speed: the side speed follows the speed share (eased at the acceleration's rate).
  bike->inputAcceleration = false;
  engine->RunFor(60.0);
  EXPECT_NEAR(bike->speedSideCurrent, 7.f + 6.f * 75.f / 151.f, 0.02f);
}

TEST_F(SpeedModelTest, HitPointsStayWithinZeroAndAHundredAndOnlyTheLocalRiderFeedsTheHud) {
  OpenTimeTrial();
  HUDPage* hud = HUDPage::Cached();
  ASSERT_TRUE(hud && hud->healthbarImg);
  platform::Image* bar = hud->healthbarImg.get();
  bike->HealthCalculate(30.f);
  EXPECT_FLOAT_EQ(bike->playerHealth, 70.f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
  bike->HealthCalculate(-50.f);  // healing stops at 100
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
  bike->HealthCalculate(250.f);
  EXPECT_FLOAT_EQ(bike->playerHealth, 0.f);
  EXPECT_TRUE(bike->isDead());
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);

  // A remote rider's mirror loses its hit points without touching this device's HUD.
  PlayerManager* remote = SpawnBike("Mirror");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->isMirror());
  EXPECT_EQ(PlayerManager::Instance(), bike);  // only the local bike registers
  bar->set_fillAmount(0.5f);
  remote->HealthCalculate(40.f);
  remote->init(false);
  EXPECT_FLOAT_EQ(remote->playerHealth, 100.f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f) << "the HUD's bar is untouched";
}

TEST_F(SpeedModelTest, TheControlGroupAlwaysAcceleratesWithWiderSideSpeedsAndNoThrottleFlames) {
  db->Profile.ABtest = "Control";
  // A bike built now starts in the group.
  PlayerManager* control = SpawnBike("Player");
  ASSERT_NE(control, nullptr);
  platform::Destroy(bike->gameObject());
  manager->player.Reset(control);
  engine->RunFrames(2);
  ASSERT_EQ(PlayerManager::Instance(), control);
  EXPECT_TRUE(control->autoAccelerate);
  EXPECT_FLOAT_EQ(control->speedSideMin, 10.f);
  EXPECT_FLOAT_EQ(control->speedSideMax, 17.f);

  bike = control;
  steering = control->controllerSmooth.get();
  OpenTimeTrial(151.f);
  bike->inputAcceleration = false;
  engine->RunFor(60.0);
  EXPECT_FLOAT_EQ(bike->gameSpeed, 151.f);
  EXPECT_NEAR(bike->speedSideCurrent, 17.f, 0.01f);
  bike->inputAcceleration = true;
  engine->RunFrames(5);
  ASSERT_FALSE(bike->nitroParticles.empty());
  for (const auto& flame : bike->nitroParticles) EXPECT_TRUE(flame->isStopped());
}

TEST_F(SpeedModelTest, TheThrottleLightsTheExhaustOnceAndItsReleasePutsItOut) {
  OpenTimeTrial();
  ASSERT_FALSE(bike->nitroParticles.empty());  // one flame per exhaust of the model
  bike->inputAcceleration = true;
  engine->RunFrames(10);
  for (const auto& flame : bike->nitroParticles) {
    EXPECT_TRUE(flame->isPlaying());
    EXPECT_TRUE(flame->gameObject()->activeSelf());
    // Throttle flames are grey, a third of the emission, half the speed.
    EXPECT_EQ(flame->startColor(), platform::Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_FLOAT_EQ(flame->emissionRate(), bike->nitroParticleEmmision / 3.f);
    EXPECT_FLOAT_EQ(flame->startSpeed(), bike->nitroParticleSpeed * 0.5f);
    EXPECT_FLOAT_EQ(flame->duration(), 1000000.f);
  }
  bike->inputAcceleration = false;
  engine->RunFrames(10);
  for (const auto& flame : bike->nitroParticles) EXPECT_TRUE(flame->isStopped());
  EXPECT_FLOAT_EQ(bike->nitroTimer, 1000000.f);
}

TEST_F(SpeedModelTest, AFinishedRunCoastsToAStop) {
  OpenTimeTrial(151.f);
  bike->inputAcceleration = true;
  engine->RunFor(15.0);
  manager->finishedGame = true;
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(bike->playerMaxSpeed, 0.1f);
  EXPECT_NEAR(bike->gameSpeed, 151.f * 0.92f, 1e-3f);
  engine->RunFrames(120);
  EXPECT_LT(bike->gameSpeed, 0.01f);
}

}  // namespace
}  // namespace game::testing_bike
