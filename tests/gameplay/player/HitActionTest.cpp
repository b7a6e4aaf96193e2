// The melee hit action in a running time trial (rivals entering the bike's trigger zone,
// the swing on the rider's animator, the strike's reach and side line, kills), hits on
// other riders' bikes, and the combo counters and cool-downs.
#include <functional>

#include "BikeFixture.h"
#include "gameplay/rivals/EnemyController.h"

namespace game::testing_bike {
namespace {

class HitActionTest : public BikeTest {
 protected:
  platform::Animator* rider = nullptr;

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(150.f);
    rider = GiveRiderAnimator();
    bike->hitActionRaduis = 2.f;
    bike->playerBodyPower = 40.f;
    bike->motorBodyPower = 20.f;
    steering->lockMoveMent = true;  // the bike stays put: positions decide the strike
  }

  Vector3 BikePos() const { return bike->transform()->position(); }

  // A rival standing beside the bike (not on the world root: it keeps its place).
  platform::GameObject* Rival(Vector3 offset, float hp = 100.f) {
    platform::GameObject* go = Obstacle("Rival_Biker_1", BikePos() + offset, "Enemy", hp, Health::Type::Enemy,
                                        Vector3(0.6f, 1.4f, 1.6f), false);
    go->layer = platform::LayerMask::NameToLayer("Enemy");
    go->GetComponent<Health>()->obstacleDestroy = false;  // a dead rival stays to be looked at
    // A rider that does not ride by itself: the test places it.
    go->AddComponent<EnemyController>()->set_enabled(false);
    return go;
  }

  bool Swinging() const { return rider->GetCurrentAnimatorStateInfo(0).IsTag("Hit"); }
};

TEST_F(HitActionTest, ARivalInReachOnItsSideIsStruckUntilItDiesAndCountsAKill) {
  platform::GameObject* target = Rival(Vector3(-1.5f, -0.5f, 0.5f));
  Health* health = target->GetComponent<Health>();
  engine->RunFrames(2);
  ASSERT_EQ(bike->hitTriggedObject.size(), 1u);
  EXPECT_EQ(bike->hitTriggedObject[0].get(), target);

  // The first swing starts 0.4 s after the rival came in, towards its side.
  engine->RunFor(0.3);
  EXPECT_FALSE(bike->hitActionState);
  ASSERT_TRUE(engine->RunUntil([&] { return bike->hitActionState; }, 30));
  EXPECT_EQ(bike->targetEnemy.get(), health);
  EXPECT_TRUE(bike->leftSideCheck);
  EXPECT_TRUE(rider->GetBool("HitLeftSide"));
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->extraLookTarget.get(), target->transform());

  // The strike lands past 40 % of the swing: the weapon's power.
  ASSERT_TRUE(engine->RunUntil([&] { return health->health < 100.f; }, 60));
  EXPECT_FLOAT_EQ(health->health, 60.f);
  EXPECT_TRUE(Swinging());
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);

  // Two more swings: 20, then dead.
  ASSERT_TRUE(engine->RunUntil([&] { return health->dead(); }, 600));
  EXPECT_EQ(manager->killEnemyCount, 1);
  // The rider fell sideways, to the left of the bike (a fall to the right is mirrored).
  EXPECT_TRUE(target->GetComponent<EnemyController>()->dead());
  EXPECT_GT(target->transform()->localScale().x, 0.f);
  EXPECT_TRUE(bike->hitTriggedObject.empty());

  // The swing winds down: the state ends, then the camera comes back after the delay.
  ASSERT_TRUE(engine->RunUntil([&] { return !bike->hitActionState; }, 120));
  engine->RunFor(1.0);
  EXPECT_EQ(cam->currentState, CameraController::cameraPosition::closeCamera);
}

TEST_F(HitActionTest, ATargetThatCrossesTheSideLineOrLeavesTheReachBeforeTheStrikeTakesNothing) {
  struct Case {
    Vector3 start, atStrike;
  };
  const Case cases[] = {
      {Vector3(-1.5f, -0.5f, 0.5f), Vector3(1.5f, -0.5f, 0.5f)},   // crossed to the right
      {Vector3(1.5f, -0.5f, 0.5f), Vector3(1.5f, -0.5f, 2.5f)},    // ahead, beyond the reach of 2
      {Vector3(-1.2f, -0.5f, 0.5f), Vector3(-2.1f, -0.5f, 0.5f)},  // aside, beyond the reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.atStrike.x << ", " << c.atStrike.z);
    platform::GameObject* target = Rival(c.start);
    Health* health = target->GetComponent<Health>();
    ASSERT_TRUE(
        engine->RunUntil([&] { return bike->hitActionState && bike->targetEnemy.get() == health; }, 120));
    target->transform()->set_position(BikePos() + c.atStrike);
    // Past the strike point of the swing and its wind-down.
    engine->RunFor(1.0);
    EXPECT_FLOAT_EQ(health->health, 100.f);
    platform::Destroy(target);
    ASSERT_TRUE(engine->RunUntil([&] { return !bike->hitActionState; }, 240));
    engine->RunFor(0.5);
  }
}

TEST_F(HitActionTest, WhileSlidingNoSwingStarts) {
  bike->slidingstate = true;
  Rival(Vector3(-1.5f, -0.5f, 0.5f));
  engine->RunFor(2.0);
  EXPECT_FALSE(bike->hitActionState);
  EXPECT_NEAR(bike->hitTriggedTimer, platform::Time::time(), 1e-3f);
  bike->slidingstate = false;
  engine->RunFor(0.5);
  EXPECT_TRUE(bike->hitActionState);
}

TEST_F(HitActionTest, AHitOnAnotherRidersBikeGoesToItsOwnDeviceAndNeverDamagesTheAttacker) {
  PlayerManager* other = SpawnBike("Mirror", BikePos() + Vector3(-1.5f, 0.f, 0.5f));
  ASSERT_NE(other, nullptr);
  other->init(false);
  other->controllerSmooth->lockMoveMent = true;
  Health* otherHealth = other->GetComponent<Health>();
  ASSERT_NE(otherHealth, nullptr);
  // The strike travels through the match (see the multiplayer tests); here nothing is hurt.
  ASSERT_TRUE(engine->RunUntil([&] { return bike->hitActionState; }, 240));
  engine->RunFor(1.0);
  EXPECT_FLOAT_EQ(otherHealth->health, 100.f);
  EXPECT_FLOAT_EQ(other->playerHealth, 100.f);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_FALSE(bike->isDead());
}

TEST_F(HitActionTest, ARemoteRidersHitCostsThisBikeItsOwnShareAndCanKillItSideways) {
  PlayerManager* attacker = SpawnBike("Mirror", BikePos() + Vector3(30.f, 0.f, 0.f));
  ASSERT_NE(attacker, nullptr);
  bike->shieldActivateCount = 1;
  bike->ApplyRemoteMeleeHit(40.f, attacker->gameObject());
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f - 0.8f * 40.f / 2.f);
  bike->shieldActivateCount = 0;
  bike->playerHealth = 10.f;
  bike->ApplyRemoteMeleeHit(40.f, attacker->gameObject());
  EXPECT_TRUE(bike->isDead());
  EXPECT_EQ(bike->deathKind, "side");
  EXPECT_EQ(bike->deathCause, "Mirror");
  EXPECT_TRUE(manager->finishedGame);
  // On a mirror it does nothing: the mirror's device applies its own hits.
  attacker->ApplyRemoteMeleeHit(40.f, bike->gameObject());
  EXPECT_FLOAT_EQ(attacker->playerHealth, 100.f);
}

// ---------------------------------------------------------------- combos and cool-downs

TEST_F(HitActionTest, CombosCountWithinTheirRatesAndFallBackToZero) {
  struct Combo {
    std::function<void()> add;
    std::function<int()> counter;
    std::function<std::string()> msg;
  };
  PlayerManager::TimerClass& t = bike->timer;
  const Combo combos[] = {
      {[&] { bike->AddOverTakeCombo(); }, [&] { return t.counterOverTake; }, [&] { return t.msgOverTake(); }},
      {[&] { bike->AddRampSlidingCombo(); }, [&] { return t.counterRampSliding; },
       [&] { return t.msgRamp(); }},
      {[&] { bike->AddDestroyCombo(); }, [&] { return t.counterDestroy; }, [&] { return t.msgDestroy(); }},
      {[&] { bike->AddNitroCombo(); }, [&] { return t.counterNitro; }, nullptr},
  };
  int movements = manager->comboMovemments;
  for (const Combo& c : combos) {
    c.add();
    engine->RunFor(1.5);
    c.add();
    c.add();
    EXPECT_EQ(c.counter(), 3);
    if (c.msg) {
      EXPECT_EQ(c.msg(), "3X");
    }
    movements += 3;
    EXPECT_EQ(manager->comboMovemments, movements);
    engine->RunFor(1.9);
    EXPECT_EQ(c.counter(), 3);
    engine->RunFor(0.2);  // 2 s after the last one
    EXPECT_EQ(c.counter(), 0);
  }
  EXPECT_EQ(manager->overTake, 3);

  // In the air after a ramp no overtake counts; a mirror counts nothing here, not even its
  // nitros: only this player's own combos reach this player's results.
  bike->jumpingState = true;
  bike->AddOverTakeCombo();
  EXPECT_EQ(bike->timer.counterOverTake, 0);
  PlayerManager* mirror = SpawnBike("Mirror", BikePos() + Vector3(30.f, 0.f, 0.f));
  ASSERT_NE(mirror, nullptr);
  mirror->AddOverTakeCombo();
  mirror->AddRampSlidingCombo();
  mirror->AddDestroyCombo();
  EXPECT_EQ(manager->comboMovemments, movements);
  mirror->AddNitroCombo();
  EXPECT_EQ(mirror->timer.counterNitro, 0);
  EXPECT_EQ(manager->comboMovemments, movements);
}

TEST_F(HitActionTest, SlowMotionIsRefusedForTheFirstTwentySecondsThenAllowedOncePerTwenty) {
  EXPECT_LT(platform::Time::time(), 20.f);
  EXPECT_FALSE(bike->CanDoSlow());
  engine->RunUntil([] { return platform::Time::time() > 20.5f; }, 60 * 30);
  EXPECT_TRUE(bike->CanDoSlow());
  EXPECT_FALSE(bike->CanDoSlow());
  engine->RunFor(19.0);
  EXPECT_FALSE(bike->CanDoSlow());
  engine->RunFor(1.1);
  EXPECT_TRUE(bike->CanDoSlow());
  // Special moves: every 3 s.
  EXPECT_TRUE(bike->CanDoSpecialMovement());
  EXPECT_FALSE(bike->CanDoSpecialMovement());
  engine->RunFor(3.1);
  EXPECT_TRUE(bike->CanDoSpecialMovement());
}

}  // namespace
}  // namespace game::testing_bike
