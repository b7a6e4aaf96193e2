// Nitro, shield, healing and the wheelie on the real bike in a running time trial.
#include <gtest/gtest.h>

#include <vector>

#include "BikeFixture.h"
#include "gameplay/player/BikeRunReport.h"
#include "gameplay/player/VehicleVisualParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "support/HudProbe.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"

namespace game::testing_bike {
namespace {

class PowerUpsTest : public BikeTest {
 protected:
  std::vector<int> combos;
  int shieldTutorials = 0, doubleTutorials = 0;

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(151.f);
    bike->inputAcceleration = true;
  }
  // The count of the nitro combo message (slot 0) showing now, -1 for none.
  static int ComboShown() {
    for (const auto& [slot, text] : hudprobe::Feedback())
      for (int n = 1; n < 10; ++n)
        if (slot == 0 && text == UIHelper::Format(UIHelper::TextOf("hudComboNitroMsg"), std::to_string(n)))
          return n;
    return -1;
  }
  // A shield tutorial's dialog is open with `key`'s message: counted, and closed by its OK.
  static int TutorialShown(const char* key) {
    PopUp* dialog = PopUp::Cached();
    if (!dialog || !PopUp::IsShowing() || !dialog->messageTxt) return 0;
    if (dialog->messageTxt->text() != UIHelper::TextOf(key)) return 0;
    dialog->Ok();
    return 1;
  }

  platform::Color EmisColor() {
    auto* r = bike->shieldVisualColor.get();
    return r && r->material() ? r->material()->GetColor("_EmisColor") : platform::Color();
  }
};

TEST_F(PowerUpsTest, NitroStacksTenEighteenTwentyFiveThirtyOneAndEachRestartsTheTime) {
  ASSERT_FALSE(bike->nitroParticles.empty());
  const struct {
    int power, seconds;
    float stacked, timer;
    platform::Color color;
  } picks[] = {{10, 5, 10.f, 5.f, bike->nitroColor1},
               {0, 0, 18.f, 7.f, bike->nitroColor2},  // 0 and 0: the defaults, 10 for 7 s
               {10, 3, 25.f, 3.f, bike->nitroColor3},
               {10, 3, 31.f, 3.f, bike->nitroColor3}};
  int k = 0;
  for (const auto& p : picks) {
    SCOPED_TRACE(k);
    bike->NitroProcces(p.power, p.seconds);
    combos.push_back(ComboShown());
    ++k;
    EXPECT_TRUE(bike->nitroState);
    EXPECT_EQ(bike->nitroCounter, k);
    EXPECT_FLOAT_EQ(bike->nitroCurrentPower, p.stacked);
    EXPECT_FLOAT_EQ(bike->playerMaxSpeed, 151.f + p.stacked);
    EXPECT_FLOAT_EQ(bike->nitroTimer, p.timer);
    EXPECT_EQ(bike->nitroParticleColor, p.color);
    for (const auto& flame : bike->nitroParticles) {
      EXPECT_TRUE(flame->isPlaying());
      EXPECT_EQ(flame->startColor(), p.color);
      EXPECT_FLOAT_EQ(flame->emissionRate(), bike->nitroParticleEmmision * static_cast<float>(k));
      EXPECT_FLOAT_EQ(flame->startSpeed(), bike->nitroParticleSpeed - 2.f * static_cast<float>(k));
    }
    engine->RunFor(0.5);
  }
  EXPECT_EQ(combos, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bike->nitroStarts, 4);
  EXPECT_TRUE(bike->nitroVisualEffect->activeSelf());

  // The last pick-up's 3 s from the last pick-up (0.5 s of it gone already).
  engine->RunFor(2.4);
  EXPECT_TRUE(bike->nitroState);
  engine->RunFor(0.2);
  EXPECT_FALSE(bike->nitroState);
  EXPECT_TRUE(bike->nitroCoolingDownState || bike->gameSpeed <= 151.f);
  EXPECT_EQ(bike->nitroCounter, 0);
  EXPECT_FLOAT_EQ(bike->nitroCurrentPower, 0.f);
  EXPECT_FLOAT_EQ(bike->playerMaxSpeed, 151.f);
  EXPECT_FALSE(bike->nitroVisualEffect->activeSelf());
  // The speed sinks back to the top speed and then stays there.
  engine->RunFor(30.0);
  EXPECT_FALSE(bike->nitroCoolingDownState);
  EXPECT_LE(bike->gameSpeed, 151.f);
}

TEST_F(PowerUpsTest, StackedNitroPowerStaysWithinOneToAHundred) {
  const struct {
    std::vector<int> powers;
    float power;
  } cases[] = {{{1, 1}, 1.f}, {{1, 1, 1}, 1.f}, {{200}, 100.f}, {{90, 30}, 100.f}, {{0}, 10.f}};
  for (const auto& c : cases) {
    bike->ResetPlayer();
    for (int p : c.powers) bike->NitroProcces(p, 0);
    EXPECT_FLOAT_EQ(bike->nitroCurrentPower, c.power) << c.powers.size() << " from " << c.powers.front();
  }
}

TEST_F(PowerUpsTest, ATimeTrialNitroPlaysNoRiderPoseOrSoundButARaceOneDoes) {
  platform::Animator* rider = GiveRiderAnimator();
  bike->NitroProcces(10, 5);
  EXPECT_FALSE(rider->GetBool("Nitro_A") || rider->GetBool("Nitro_B"));
  ASSERT_NE(bike->nitroSource, nullptr);
  EXPECT_FALSE(bike->nitroSource->isPlaying());

  bike->ResetPlayer();
  manager->gameMode = Manager::GameType::Race;
  bike->NitroProcces(10, 5);
  manager->gameMode = Manager::GameType::TimeTrial;
  EXPECT_TRUE(rider->GetBool("Nitro_A") || rider->GetBool("Nitro_B"));
  EXPECT_TRUE(bike->nitroSource->isPlaying());
  ASSERT_NE(bike->mixer, nullptr);
  EXPECT_EQ(bike->mixer->targetSnapshot()->name(), "Nitro");
}

TEST_F(PowerUpsTest, ARemoteRidersNitroRunsOnItsOwnBikeAndLeavesThisPlayersRunAlone) {
  // This player rides a nitro of their own: its combo and streak are theirs (the camera's
  // shake is the camera test's).
  bike->NitroProcces(0, 0);
  engine->RunFrames(2);
  NitroFXController* streak = NitroFXController::instance.get();
  ASSERT_TRUE(streak && streak->nitroParticleSystem);
  const int combos = manager->comboMovemments;

  PlayerManager* mirror = SpawnBike("Mirror", Vector3(3.f, 0.5f, 5.35f));
  ASSERT_NE(mirror, nullptr);
  mirror->init(false);
  hudprobe::ClearFeedback();
  mirror->NitroProcces(0, 0);
  EXPECT_FLOAT_EQ(mirror->nitroCurrentPower, 10.f);  // the mirror itself rides its nitro
  EXPECT_FLOAT_EQ(mirror->nitroTimer, 7.f);
  EXPECT_EQ(ComboShown(), -1);
  EXPECT_EQ(mirror->timer.counterNitro, 0);
  EXPECT_EQ(bike->timer.counterNitro, 1);
  // Its nitro runs out while this player's goes on: nothing of this player's ends with it.
  mirror->nitroTimer = 0.01f;
  bike->nitroTimer = 5.f;
  engine->RunFrames(2);
  EXPECT_FALSE(mirror->nitroState);
  EXPECT_TRUE(bike->nitroState);
  EXPECT_TRUE(streak->nitroParticleSystem->isPlaying());
  EXPECT_EQ(manager->comboMovemments, combos) << "no +15 combo in this player's results";
}

TEST_F(PowerUpsTest, ShieldsStackTheirTimeAndTurnToTheStackedColour) {
  const struct {
    int count, total;
    float seconds;
    platform::Color color;
  } steps[] = {{1, 1, 6.f, bike->shieldFirstColor},
               {1, 2, 7.f, bike->shieldSecondColor},
               {1, 3, 8.f, bike->shieldSecondColor}};
  // A player past the early chapters: no shield tutorial pauses the count.
  db->newUser = false;
  db->levelManager.chapterIndex = 2;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.total);
    bike->UseShield(s.count);
    EXPECT_TRUE(bike->shieldState);
    EXPECT_TRUE(bike->shieldVisualEffect->activeSelf());
    EXPECT_EQ(bike->shieldActivateCount, s.total);
    EXPECT_FLOAT_EQ(bike->shieldTime, s.seconds);
    EXPECT_EQ(EmisColor(), s.color);
    EXPECT_EQ(bike->shieldVisualParticle->startColor(), s.color);
    EXPECT_FLOAT_EQ(bike->shieldVisualParticle->startSize(), 0.25f);
    platform::Image* ring = FeedbackPopUp::Instance()->shieldTimerImg.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->gameObject()->activeSelf()) << "the shield ring restarts";
    EXPECT_EQ(ring->color(), s.color);
  }
  // A new shield restarts the time: 8 s from the third one.
  engine->RunFor(7.9);
  EXPECT_TRUE(bike->shieldState);
  engine->RunFor(0.2);
  EXPECT_FALSE(bike->shieldState);
  EXPECT_EQ(bike->shieldActivateCount, 0);
  EXPECT_FALSE(bike->shieldVisualEffect->activeSelf());

  // A continue gives two at once: 7 s in the stacked colour.
  bike->init(true);
  EXPECT_EQ(bike->shieldActivateCount, 2);
  EXPECT_FLOAT_EQ(bike->shieldTime, 7.f);
  EXPECT_EQ(EmisColor(), bike->shieldSecondColor);
  // The bike's game over switches the bubble off but keeps the count.
  bike->GameOver();
  EXPECT_FALSE(bike->shieldState);
  EXPECT_FALSE(bike->shieldVisualEffect->activeSelf());
  EXPECT_EQ(bike->shieldActivateCount, 2);
}

TEST_F(PowerUpsTest, ShieldTutorialsOpenForTheLocalRiderOnly) {
  PlayerManager* mirror = SpawnBike("Mirror", Vector3(3.f, 0.5f, 5.35f));
  ASSERT_NE(mirror, nullptr);
  mirror->init(false);
  const struct {
    bool newUser;
    int chapter;
    std::vector<int> counts;
    int intro, twice;
  } cases[] = {
      {true, 0, {1}, 1, 0},      // the first shield of a new player
      {true, 0, {1, 1}, 1, 1},   // then stacked in the first chapters
      {false, 0, {1}, 0, 0},     // an old player's single shield
      {false, 1, {1, 1}, 0, 1},  // chapter 1 still shows the stacked one
      {false, 2, {1, 1}, 0, 0},  // later chapters do not
      {false, 0, {2}, 0, 0},     // two at once (a continue) is not a stacked pick-up
  };
  for (const auto& c : cases) {
    db->newUser = c.newUser;
    db->levelManager.chapterIndex = c.chapter;
    for (PlayerManager* b : {bike, mirror}) {
      shieldTutorials = doubleTutorials = 0;
      // Each shield tutorial shows once per HUD: every case starts as a fresh one.
      HUDPage::Instance()->tutorial.shieldTutorialIntro = false;
      HUDPage::Instance()->tutorial.shieldTutorialDouble = false;
      b->ResetPlayer();
      for (int n : c.counts) {
        b->UseShield(n);
        shieldTutorials += TutorialShown("tutorialShildMessage");
        doubleTutorials += TutorialShown("tutorialShildDoubleMessage");
      }
      const bool local = b == bike;
      EXPECT_EQ(shieldTutorials, local ? c.intro : 0) << c.newUser << c.chapter << local;
      EXPECT_EQ(doubleTutorials, local ? c.twice : 0) << c.newUser << c.chapter << local;
    }
  }
}

TEST_F(PowerUpsTest, HealingNeverPassesAHundredAndItsEffectLastsARealSecond) {
  const struct {
    float before, amount, after;
  } cases[] = {{40.f, 25.f, 65.f}, {95.f, 25.f, 100.f}, {100.f, 10.f, 100.f}, {0.5f, 10.f, 10.5f}};
  for (const auto& c : cases) {
    bike->playerHealth = c.before;
    bike->HealthSpell(c.amount);
    EXPECT_FLOAT_EQ(bike->playerHealth, c.after) << c.before;
  }
  EXPECT_EQ(bike->healStarts, 4);
  EXPECT_FLOAT_EQ(HUDPage::Cached()->healthbarImg->fillAmount(), bike->playerHealth / 100.f);  // a share

  // Real time: it also ends while the game is paused.
  bike->HealthVisualEffect();
  EXPECT_TRUE(bike->healthVisualEffect->activeSelf());
  platform::Time::set_timeScale(0.f);
  engine->RunFor(0.9);
  EXPECT_TRUE(bike->healthVisualEffect->activeSelf());
  engine->RunFor(0.2);
  EXPECT_FALSE(bike->healthVisualEffect->activeSelf());
  platform::Time::set_timeScale(1.f);
}

TEST_F(PowerUpsTest, AnArmedWheelieDropsOneRampThatStaysOnTheRoadForItsLength) {
  bike->gameSpeed = 150.f;
  platform::Transform* ramp = bike->WheeleRampRoot.get();
  ASSERT_NE(ramp, nullptr);
  EXPECT_FALSE(ramp->gameObject()->activeSelf());
  bike->SpecialMovementMode();
  EXPECT_TRUE(bike->SpecialMovementState);

  platform::GameObject* car =
      Obstacle("Car_Sedan_20", bike->transform()->position() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
               Health::Type::TrafficCar, Vector3(1.f), false);
  bike->OnCollisionEnter(ContactWith(car, bike->transform()->position() + Vector3(0.f, 0.3f, 1.f)));
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);  // no crash: the ramp instead
  EXPECT_FALSE(bike->carHit);
  EXPECT_TRUE(bike->WheeleRampaingState);
  EXPECT_TRUE(ramp->gameObject()->activeSelf());
  EXPECT_EQ(ramp->parent(), manager->root.get());  // on the road, scrolling with it
  const Vector3 dropped = ramp->position();
  EXPECT_NEAR(dropped.z, bike->transform()->position().z, 1e-3f);

  // Arming again or touching again while the ramp is out changes nothing.
  bike->SpecialMovementMode();
  bike->SpecialMovementWheele();
  EXPECT_EQ(ramp->parent(), manager->root.get());
  engine->RunFrames(1);
  EXPECT_LT(ramp->position().z, dropped.z);  // streaming away behind the bike

  // Taken back once it is WheeleRampLength behind; the 2 s end the move.
  ASSERT_TRUE(engine->RunUntil([&] { return ramp->parent() == bike->transform(); }, 240));
  EXPECT_GE(glm::distance(ramp->position(), bike->transform()->position()), 20.f - 1.f);
  EXPECT_TRUE(ramp->gameObject()->activeSelf());  // shown until the reset
  ASSERT_TRUE(engine->RunUntil([&] { return !bike->SpecialMovementState; }, 120));
  EXPECT_FALSE(bike->WheeleRampaingState);
  bike->ResetPlayer();
  EXPECT_FALSE(ramp->gameObject()->activeSelf());
}

TEST_F(PowerUpsTest, ASlideDisarmsTheWheelieAndTheFirstTimerEndsALaterArming) {
  manager->isfastplayingIntro = true;
  bike->SpecialMovementMode();
  EXPECT_FALSE(bike->SpecialMovementState);  // not during the fast intro
  manager->isfastplayingIntro = false;

  bike->SpecialMovementMode();
  engine->RunFor(0.5);
  bike->SetPlayerSliding(true);
  EXPECT_FALSE(bike->SpecialMovementState);
  EXPECT_FALSE(bike->WheeleRampaingState);
  bike->SetPlayerSliding(false);
  // Disarmed, a touch is a crash again.
  platform::GameObject* car =
      Obstacle("Car_Sedan_21", bike->transform()->position() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
               Health::Type::TrafficCar, Vector3(1.f), false);
  bike->OnCollisionEnter(ContactWith(car, bike->transform()->position() + Vector3(0.f, 0.3f, 1.f)));
  EXPECT_LT(bike->playerHealth, 100.f);
  EXPECT_FALSE(bike->WheeleRampaingState);

  // Armed again 1 s in: the first arming's timer still ends it at 2 s.
  engine->RunFor(0.5);
  bike->SpecialMovementMode();
  EXPECT_TRUE(bike->SpecialMovementState);
  engine->RunFor(0.9);
  EXPECT_TRUE(bike->SpecialMovementState);
  engine->RunFor(0.2);
  EXPECT_FALSE(bike->SpecialMovementState);
}

TEST_F(PowerUpsTest, TheSummaryCountsTheRunsPowerUpsAndANewRunStartsAgain) {
  bike->NitroProcces(10, 5);
  bike->NitroProcces(10, 5);  // stacked: a second pick-up
  bike->UseShield(1);
  for (int i = 0; i < 3; ++i) bike->HealthSpell(5.f);
  std::string line;
  AppendBikeSummary(line);
  EXPECT_EQ(line, " died=0 nitro=2 shield=1 heal=3");
  // A continue's two shields are one more shield start of the same run.
  bike->init(true);
  line.clear();
  AppendBikeSummary(line);
  EXPECT_EQ(line, " died=0 nitro=2 shield=2 heal=3");
  bike->init(false);
  line.clear();
  AppendBikeSummary(line);
  EXPECT_EQ(line, " died=0 nitro=0 shield=0 heal=0");
}

}  // namespace
}  // namespace game::testing_bike
