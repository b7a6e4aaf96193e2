// The bike's engine and effect sounds: which source plays, where the normal clip starts,
// the full-throttle wobble and the mixer snapshots, on the shipped bike's sources.
#include <gtest/gtest.h>

#include <cmath>

#include "BikeFixture.h"
#include "platform/audio/AudioSource.h"

namespace game::testing_bike {
namespace {

class EngineSoundTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(151.f);
    ASSERT_NE(bike->mixer, nullptr);
    ASSERT_NE(bike->normalAccelerateSource, nullptr);
    ASSERT_NE(bike->maxAccelerateSource, nullptr);
    ASSERT_NE(bike->idleAccelerateSource, nullptr);
  }
  std::string Snapshot() const { return bike->mixer->targetSnapshot()->name(); }
};

TEST_F(EngineSoundTest, IdleNormalAndFullThrottleFollowTheSpeedAndTheThrottle) {
  // No throttle: the idle loop.
  engine->RunFrames(2);
  EXPECT_EQ(Snapshot(), "Idle");
  EXPECT_TRUE(bike->idleAccelerateSource->isPlaying());
  EXPECT_FALSE(bike->normalAccelerateSource->isPlaying());

  // Accelerating below 95 % of the top speed: the normal engine, once per change.
  bike->inputAcceleration = true;
  engine->RunFrames(1);
  EXPECT_EQ(Snapshot(), "Normal");
  EXPECT_TRUE(bike->normalAccelerateSource->isPlaying());
  EXPECT_EQ(bike->normalAccelerateSource->clip()->name(), bike->normalAccAudioClip);
  EXPECT_FALSE(bike->normalAccCheck);

  // Full throttle from 95 %: the full-throttle source, the idle stops.
  ASSERT_TRUE(engine->RunUntil([&] { return bike->gameSpeed >= 0.95f * 151.f; }, 3600));
  engine->RunFrames(1);
  EXPECT_EQ(Snapshot(), "MaxAcc");
  EXPECT_TRUE(bike->maxAccelerateSource->isPlaying());
  EXPECT_EQ(bike->maxAccelerateSource->clip()->name(), bike->maxAccAudioClip);
  EXPECT_FALSE(bike->idleAccelerateSource->isPlaying());

  // Released: back to idle, both engine flags free again.
  bike->inputAcceleration = false;
  engine->RunFrames(1);
  EXPECT_EQ(Snapshot(), "Idle");
  EXPECT_TRUE(bike->idleAccelerateSource->isPlaying());
  EXPECT_TRUE(bike->normalAccCheck && bike->maxAccCheck);

  // A pause silences the bike's mixer at once.
  TimeManager::pauseGame = true;
  engine->RunFrames(1);
  EXPECT_EQ(Snapshot(), "Empty");
  TimeManager::pauseGame = false;
}

TEST_F(EngineSoundTest, TheFullThrottleNoteWobblesWhateverTheSpeed) {
  for (float speed : {0.f, 75.f, 151.f}) {
    bike->gameSpeed = speed;
    for (int i = 0; i < 20; ++i) {
      engine->RunFor(0.37);
      const float pitch = bike->maxAccelerateSource->pitch();
      EXPECT_NEAR(pitch, 1.f + std::sin(platform::Time::time()) / 5.f, 1e-4f);
      EXPECT_GE(pitch, 0.8f - 1e-5f);
      EXPECT_LE(pitch, 1.2f + 1e-5f);
    }
  }
}

TEST_F(EngineSoundTest, TheNormalEngineStartsAtTheShareOfTopSpeedKeptInsideTheClip) {
  const float clipLength = bike->normalAccelerateSource->clip()
                               ? bike->normalAccelerateSource->clip()->length()
                               : platform::AudioClips::Load(bike->normalAccAudioClip)->length();
  ASSERT_GT(clipLength, 1.f);
  const struct {
    const char* clip;  // null: the vehicle's own
    float speed, top, start;
  } cases[] = {
      {nullptr, 75.5f, 151.f, 0.5f}, {nullptr, 0.f, 151.f, 0.f}, {nullptr, 151.f, 151.f, 1.f},
      {nullptr, 500.f, 151.f, -1.f},  // a nitro's cool-down past the top: at most the clip's end
      {nullptr, 80.f, 0.f, 0.f},      // no top speed yet
      {"Beep", 75.5f, 151.f, -1.f},   // a clip shorter than the share
  };
  for (const auto& c : cases) {
    if (c.clip) bike->SetEngineClips(c.clip, bike->maxAccAudioClip);
    bike->gameSpeed = c.speed;
    bike->playerMaxSpeed = c.top;
    bike->NormalAccSFX(true);
    platform::AudioSource* s = bike->normalAccelerateSource.get();
    const float length = s->clip()->length();
    const float expected = c.start >= 0.f ? c.start : length - 1.f / s->clip()->frequency();
    EXPECT_NEAR(s->time(), expected, 1e-4f) << c.speed << " of " << c.top;
    EXPECT_LT(s->time(), length);
    EXPECT_TRUE(s->isPlaying());
  }
}

TEST_F(EngineSoundTest, ABrakeSquealsOnlyOutsideSlidesAndNitro) {
  const struct {
    bool sliding, nitro;
    const char* snapshot;
    bool squeal;
  } cases[] = {{false, false, "Brake", true}, {true, false, "Slide", false}, {false, true, "Nitro", false}};
  for (const auto& c : cases) {
    bike->brakeSource->Stop();
    bike->slidingstate = c.sliding;
    bike->nitroState = c.nitro;
    bike->FastBrakeSFX(true);
    EXPECT_EQ(Snapshot(), c.snapshot) << c.sliding << c.nitro;
    EXPECT_EQ(bike->brakeSource->isPlaying(), c.squeal) << c.sliding << c.nitro;
  }
  // The brake's end hands the mix back to the engine.
  bike->slidingstate = bike->nitroState = false;
  bike->gameSpeed = 50.f;
  bike->FastBrakeSFX(false);
  EXPECT_FALSE(bike->brakeSource->isPlaying());
  EXPECT_EQ(Snapshot(), "Normal");
  EXPECT_TRUE(bike->normalAccelerateSource->isPlaying());
}

TEST_F(EngineSoundTest, MutingSwitchesTheAudioRootOffAndAFinishedRunPlaysNoEffects) {
  ASSERT_NE(bike->audioRoot, nullptr);
  EXPECT_EQ(bike->audioRoot.get(), bike->normalAccelerateSource->transform()->parent()->gameObject());
  bike->MuteMixer(true);
  EXPECT_FALSE(bike->audioRoot->activeSelf());
  bike->inputAcceleration = true;
  engine->RunFrames(3);  // the engine keeps its states quietly
  EXPECT_FALSE(bike->normalAccelerateSource->isPlaying());
  bike->MuteMixer(false);
  EXPECT_TRUE(bike->audioRoot->activeSelf());

  manager->finishedGame = true;
  bike->JumpSFX(true);
  EXPECT_FALSE(bike->jumpSource->isPlaying());
  bike->StopSFX();  // still works after the end
  EXPECT_EQ(Snapshot(), "Empty");
}

}  // namespace
}  // namespace game::testing_bike
