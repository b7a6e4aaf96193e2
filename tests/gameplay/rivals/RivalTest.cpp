// Rival riders on the game scene with a short test road: lanes, target speeds, catch-up,
// the melee and the boss's cycle, with a seeded generator handed in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/utility/PersianTextFixHelper.h"
#include "gameplay/hazards/EnemyDroppedObstacle.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/NameClass.h"
#include "gameplay/run/RunFixture.h"
#include "gameplay/world/Health.h"
#include "platform/render/TextMesh.h"

namespace game::testing_rivals {
namespace {

class RivalTest : public testing_run::RunTest {
 protected:
  platform::Rng rng{11};
  GameRaceGroup* race = nullptr;

  void SetUp() override {
    RunTest::SetUp();
    OpenTimeTrial(0, 100.f);
    race = fixture::RunningRace();
  }

  // A rider of the shipped rival template at (x, z) on the world root.
  EnemyController* Rider(float x, float z, const char* templ = "Rivals/Rival_Biker_1") {
    platform::GameObject* go = platform::Resources::Instantiate(templ, Root());
    EnemyController* rider = go ? go->GetComponent<EnemyController>() : nullptr;
    if (!rider) return nullptr;
    rider->rng = &rng;
    rider->gameRaceGroup.Reset(race);
    rider->transform()->set_localPosition(platform::Vector3(x, 0.5f, z));
    race->raceCurrentEnemies.emplace_back(rider);
    return rider;
  }
};

TEST_F(RivalTest, LanePointsAndArrivalByAiLevel) {
  EnemyController* rider = Rider(0.f, 40.f);
  ASSERT_NE(rider, nullptr);
  engine->RunFrames(1);
  rider->SetLimitRoadWidth(12.f, 0.f, 0.f);
  const std::vector<float> expected{-4.5f, -3.f, -1.5f, 0.f, 1.5f, 3.f, 4.5f};
  ASSERT_EQ(rider->allowRoadPoints.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(rider->allowRoadPoints[i], expected[i]);
  EXPECT_EQ(rider->targetId, 3);  // the point under it, not its neighbour within 1.5
  rider->transform()->set_position(platform::Vector3(0.8f, 0.5f, rider->transform()->position().z));
  EXPECT_EQ(rider->GetCurrentId(), 4);  // the nearest point

  struct Case {
    int ai;
    float off;
    bool arrived;
  } cases[] = {{5, 0.55f, true}, {5, 0.65f, false}, {1, 0.3f, true}, {1, 0.36f, false}};
  for (const Case& c : cases) {
    rider->AiLevel = c.ai;
    rider->allEnemyInRace = 1;  // decides every frame
    rider->targetId = 3;
    platform::Vector3 p = rider->transform()->position();
    p.x = c.off;
    rider->transform()->set_position(p);
    EXPECT_EQ(rider->ArrivalCheck(), c.arrived) << c.ai << " " << c.off;
  }

  // Its first decisions keep it in its lane, even with a clear road beside it.
  rider->transform()->set_position(platform::Vector3(0.f, 0.5f, rider->transform()->position().z));
  rider->randomChangeLaneTimer = 1e9f;
  for (int i = 0; i < 3; ++i) {
    rider->FindNextTarget();
    EXPECT_EQ(rider->targetId, 3);
  }
}

TEST_F(RivalTest, TargetSpeedBandsBehindAndFarAhead) {
  EnemyController* rider = Rider(0.f, -20.f);
  ASSERT_NE(rider, nullptr);
  engine->RunFrames(1);
  const float max = rider->enemyRealMaxSpeed();
  struct Case {
    int ai;
    float z, lo, hi;
  } cases[] = {
      {1, -20.f, 0.97f, 1.02f}, {5, -20.f, 1.05f, 1.1f}, {1, 30.f, 0.9f, 1.03f}, {3, 400.f, 0.53f, 1.f}};
  for (const Case& c : cases) {
    rider->AiLevel = c.ai;
    rider->transform()->set_position(platform::Vector3(0.f, 0.5f, bike->transform()->position().z + c.z));
    float lo = 10.f, hi = 0.f;
    for (int i = 0; i < 400; ++i) {
      rider->TargetSpeed(0.016f);
      lo = std::min(lo, rider->targetSpeed / max);
      hi = std::max(hi, rider->targetSpeed / max);
    }
    EXPECT_GE(lo, c.lo - 1e-4f) << c.ai << " at " << c.z;
    EXPECT_LE(hi, c.hi + 1e-4f) << c.ai << " at " << c.z;
    EXPECT_LT(lo, c.lo + 0.02f) << c.ai << " at " << c.z;  // the band is used, not one value
    EXPECT_GT(hi, c.hi - 0.02f) << c.ai << " at " << c.z;
  }
  EXPECT_FALSE(rider->seenZone);  // escaped far ahead
}

TEST_F(RivalTest, ARiderTheBikeClosesInOnMatchesItsSpeed) {
  EnemyController* rider = Rider(0.f, 10.f);
  ASSERT_NE(rider, nullptr);
  engine->RunFrames(1);
  const float v = manager->getRealSpeed();  // 24 world units per second at 100
  const float bz = bike->transform()->position().z;
  struct Case {
    float gap;
    bool close;
  } cases[] = {{v / 5.f - 1.f + 0.5f, false}, {v / 5.f - 1.f - 1.f, true}, {-1.f, false}};
  for (const Case& c : cases) {
    rider->moveSpeed = v - 10.f;
    rider->targetSpeed = rider->moveSpeed;
    rider->transform()->set_position(platform::Vector3(0.f, 0.5f, bz + c.gap));
    const float z0 = rider->transform()->position().z;
    rider->SpeedProcces(0.1f);
    EXPECT_EQ(rider->closePlayerState, c.close) << c.gap;
    if (c.close) {
      const float extra = (v / 5.f - (c.gap + 1.f)) * 10.f / (v / 5.f);
      EXPECT_NEAR(rider->transform()->position().z - z0, (rider->moveSpeed + extra) * 0.1f, 1e-3f);
    }
  }
}

TEST_F(RivalTest, MeleeWindUpAndOneStrikeAtATime) {
  struct Case {
    int difficulty;
    float seconds;
  } cases[] = {{50, 1.f}, {0, 2.f}, {100, 0.2f}, {95, 0.2f}, {-50, 2.f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(EnemyController::HitWindUp(c.difficulty), c.seconds) << c.difficulty;

  race->currentMatch.startGameDifficulity = 50;  // 1 s wind-up
  Speed(0.f);                                    // the world stands still: the riders stay beside the bike
  const float bz = bike->transform()->position().z;
  EnemyController* a = Rider(bike->transform()->position().x + 0.9f, 0.f);
  EnemyController* b = Rider(bike->transform()->position().x - 0.9f, 0.f);
  ASSERT_TRUE(a && b);
  engine->RunFrames(1);
  const WeaponClass::ItemClass* weapon = &db->weaponProfile.Items.front();
  const platform::Vector3 bp = bike->transform()->position();
  for (EnemyController* r : {a, b}) {
    r->weapon = weapon;
    r->set_enabled(false);  // placed by the test
  }
  a->transform()->set_position(platform::Vector3(bp.x + 0.9f, bp.y, bz + 0.5f));
  b->transform()->set_position(platform::Vector3(bp.x - 0.9f, bp.y, bz + 0.5f));
  a->FindClosestTarget();
  b->FindClosestTarget();
  EXPECT_TRUE(race->ememyIsHitting);
  engine->RunFor(1.7);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f - static_cast<float>(weapon->weaponPower));  // one strike
  EXPECT_FALSE(race->ememyIsHitting);

  // A rider that falls during its wind-up strikes nothing.
  bike->playerHealth = 100.f;
  a->FindClosestTarget();
  engine->RunFor(0.5);
  a->FrontDead();
  engine->RunFor(1.5);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_FALSE(race->ememyIsHitting);
}

TEST_F(RivalTest, TheBossDropsOnItsCycle) {
  EnemyController* boss = Rider(0.f, 30.f, "Rivals/Boss");
  ASSERT_NE(boss, nullptr);
  engine->RunFrames(1);
  boss->set_enabled(false);  // the test drives the cycle
  boss->shootingRate = {1.f, 1.f};
  boss->roundOfShooting = {2.f, 2.f};
  std::vector<float> drops;
  float t = 0.f;
  // Each new bomb under the world root is one drop; it keeps the boss as its emitter.
  size_t seen = 0;
  auto bombs = [&] {
    std::vector<EnemyDroppedObstacle*> found;
    for (int i = 0; i < Root()->childCount(); ++i)
      if (auto* b = Root()->GetChild(i)->gameObject()->GetComponent<EnemyDroppedObstacle>())
        found.push_back(b);
    return found;
  };
  std::vector<EnemyController::BossState> states;
  for (int i = 0; i < 200; ++i) {  // 20 s
    t += 0.1f;
    boss->BossShooting(0.1f);
    const auto now = bombs();
    for (size_t k = seen; k < now.size(); ++k) {
      EXPECT_EQ(now[k]->enemyEmitter.get(), boss->transform());
      drops.push_back(t);
    }
    seen = now.size();
    if (states.empty() || states.back() != boss->bossState) states.push_back(boss->bossState);
  }
  using S = EnemyController::BossState;
  // Delay, shoot, delay, shoot, rest, and again.
  ASSERT_GE(states.size(), 6u);
  EXPECT_EQ(states[0], S::DelayShooting);
  EXPECT_EQ(states[1], S::Shooting);
  EXPECT_EQ(states[2], S::DelayShooting);
  EXPECT_EQ(states[3], S::Shooting);
  EXPECT_EQ(states[4], S::Rest);
  EXPECT_EQ(states[5], S::DelayShooting);
  ASSERT_FALSE(drops.empty());
  EXPECT_NEAR(drops[0], 3.1f, 0.15f);  // the first drop comes as shooting starts
  EXPECT_NEAR(drops[1] - drops[0], 1.1f, 0.15f);
}

TEST_F(RivalTest, ANameTagFromThePoolIsShapedForTheLeftToRightText) {
  // Instantiated outside a race set-up, the rider draws a name from the shipped Persian pool.
  EnemyController* rider = Rider(0.f, 40.f);
  ASSERT_NE(rider, nullptr);
  ASSERT_TRUE(rider->speedMonitor);
  NameClass* names = NameClass::Instance();
  ASSERT_NE(names, nullptr);
  const std::string tag = rider->speedMonitor->text();
  // The tag is one of the pool's names in its shaped, visual-order form, without the
  // shaper's line-end space.
  bool found = false;
  for (const std::string& name : names->enemiesName) {
    std::string shaped = PersianTextFixHelper::GetStringFixed(name, 8);
    while (!shaped.empty() && shaped.back() == ' ') shaped.pop_back();
    ASSERT_NE(shaped, name) << "a joined name changes when shaped";
    found = found || tag == shaped;
  }
  EXPECT_TRUE(found) << tag;
}

}  // namespace
}  // namespace game::testing_rivals

namespace game::testing_rivals {
namespace {

// A rider ahead on a clear road with a slow car in its lane: once its first decisions (which
// keep it in its lane) are spent it moves to a free lane and rides past the car unhurt.
TEST_F(RivalTest, ARiderChangesLanesAroundACarInItsLane) {
  EnemyController* rider = Rider(0.f, 30.f);
  ASSERT_NE(rider, nullptr);
  rider->allEnemyInRace = 1;
  platform::GameObject* car = platform::Resources::Instantiate("Traffic/Traffic_Sedan", Root());
  ASSERT_NE(car, nullptr);
  car->transform()->set_position(platform::Vector3(0.f, 0.f, 55.f));
  engine->RunFrames(1);
  const float hp = rider->health->health;
  ASSERT_TRUE(engine->RunUntil(
      [&] { return rider->transform()->position().z > car->transform()->position().z + 5.f; }, 60 * 20));
  EXPECT_GT(std::fabs(rider->transform()->position().x - car->transform()->position().x), 1.f);
  EXPECT_FALSE(rider->dead());
  EXPECT_FLOAT_EQ(rider->health->health, hp);
}

// A fallen rider comes back once it has dropped 50 behind the bike: whole again, and it rides
// after the bike from there.
TEST_F(RivalTest, AFallenRiderComesBackFiftyBehindAndCatchesUp) {
  EnemyController* rider = Rider(0.f, 10.f);
  ASSERT_NE(rider, nullptr);
  rider->maxSpeed = 140.f;  // as a race sets it: faster than the bike held at 100
  engine->RunFrames(1);
  const float full = rider->initHealth;
  rider->SideDead(true);
  EXPECT_TRUE(rider->dead());
  auto z = [&] { return rider->transform()->position().z - bike->transform()->position().z; };
  ASSERT_TRUE(engine->RunUntil([&] { return z() < -40.f; }, 60 * 30));
  EXPECT_TRUE(rider->dead()) << "not back before 50 behind";
  ASSERT_TRUE(engine->RunUntil([&] { return !rider->dead(); }, 60 * 10));
  EXPECT_LE(z(), -49.f);
  EXPECT_FLOAT_EQ(rider->health->health, full);
  EXPECT_FALSE(rider->isContinuing);
  const float back = z();
  engine->RunFor(5.0);
  EXPECT_GT(z(), back + 5.f) << "it rides after the bike";
}

}  // namespace
}  // namespace game::testing_rivals
