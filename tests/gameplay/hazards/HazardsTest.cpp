// Dropped bombs, the helicopter and meteor showers on the game scene with a test road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/utility/MuRandom.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/hazards/EnemyDroppedObstacle.h"
#include "gameplay/hazards/EnemyHelicoopterController.h"
#include "gameplay/hazards/MeteoriteController.h"
#include "gameplay/hazards/MeteoriteManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/RunFixture.h"
#include "gameplay/world/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"

namespace game::testing_hazards {
namespace {

using platform::Vector3;

// Run sets the common stage, and the helpers drop a bomb, build a bare object or wait for a blast.
// Tests that need more, such as cars or riders, write a small template into the resources folder
// and then instantiate it under the world root.
class HazardsTest : public testing_run::RunTest {
 protected:
  void ResetStatics() override {
    RunTest::ResetStatics();
    // The counter is static and shared by the managers, so it would carry over from one test to
    // the next.
    MeteoriteManager::counter = 0;
  }

  // A time trial under way with the bike parked at the origin lane.
  void Run() {
    OpenTimeTrial(0, 0.f);
    // The run gets two frames to start before the bike is moved, so that its start routines do not
    // overwrite the parked position and health.
    engine->RunFrames(2);
    bike->transform()->set_position(Vector3(0.f, 0.f, 5.f));
    bike->playerHealth = 100.f;
    // The world has scrolled on, so the world root (the helicopter's bombs' emitter) is far
    // behind, as in a real run.
    Root()->set_position(Vector3(0.f, 0.f, -200.f));
  }

  platform::GameObject* Dummy(const std::string& name) {
    // The template must be written before it is instantiated. The name goes into the JSON as it
    // stands, so it must hold no quotes or backslashes.
    resDir.Write("TestRoads/" + name + ".json", "{\"name\": \"" + name + "\"}");
    return platform::Resources::Instantiate("TestRoads/" + name, Root());
  }

  EnemyDroppedObstacle* Bomb(const Vector3& at, platform::Transform* emitter = nullptr) {
    return EnemyDroppedObstacle::Drop(platform::Prefab{"Hazards/Bomb"}, at, emitter);
  }

  // Runs until the bomb has gone off (or a few seconds pass).
  bool RunToBlast(EnemyDroppedObstacle* bomb) {
    // The reference turns empty when the bomb is destroyed, which keeps the loop from reading a
    // dead pointer.
    platform::Ref<EnemyDroppedObstacle> ref(bomb);
    // The wait ends on a blast or when the bomb vanishes, and the tests after it tell the two
    // apart: a bomb that vanished or outlasted the 360 frames gives false.
    return engine->RunUntil([&] { return !ref || ref->exploded; }, 60 * 6) && ref && ref->exploded;
  }
};

// ---------------------------------------------------------------- dropped bombs

TEST(BlastDamage, FallsWithDistanceAndEndsAtTheRadius) {
  // The damage formulas use the bomb's own fields, so a bare object with its default values will
  // do.
  EnemyDroppedObstacle bomb;  // radius 9, power 25
  struct Case {
    float distance, bike, car;
  } cases[] = {
      {0.f, 25.f, 500.f * std::sqrt(0.9f)},
      {4.5f, 12.5f, 500.f * std::sqrt(0.65f)},
      {9.f, 0.f, 500.f * std::sqrt(0.4f)},
      {16.2f, 0.f, 0.f},
      {30.f, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(bomb.BikeDamage(c.distance), c.bike, 1e-4f);
    EXPECT_NEAR(bomb.CarDamage(c.distance), c.car, 1e-3f);
  }
}

TEST_F(HazardsTest, ABombBouncesToRestAndItsBlastHurtsTheBikeByDistance) {
  Run();
  // Dropped 2 to the side of the bike and 4 ahead: it is less than 10 ahead, so it blows
  // up as soon as it is low enough, and its blast does (9 - d) / 9 x 25.
  EnemyDroppedObstacle* bomb = Bomb(Vector3(2.f, 6.f, 9.f));
  ASSERT_NE(bomb, nullptr);
  ASSERT_TRUE(RunToBlast(bomb));
  EXPECT_GE(bomb->bounceCounter, 0);
  // The distance is measured from where the bomb went off, not from where it was dropped, since it
  // falls and bounces in between.
  const float expected = bomb->BikeDamage(
      platform::math::Distance(bomb->transform()->position(), bike->transform()->position()));
  // Makes sure the bomb was well inside the radius, as otherwise the next check could pass with no
  // damage done.
  EXPECT_GT(expected, 1.f);
  // Damage changes by 25 / 9, about 2.8 points, per unit of distance, so half a point allows for a
  // shift of about 0.18.
  EXPECT_NEAR(bike->playerHealth, 100.f - expected, 0.5f);
  EXPECT_LT(bomb->transform()->position().y, 3.f);
  // The body is shrunk to nothing at the blast while the object itself lives on with its
  // explosion.
  EXPECT_EQ(bomb->transform()->localScale(), Vector3(0.f));
  ASSERT_TRUE(bomb->explosion);
  // Gone with its explosion.
  platform::Ref<EnemyDroppedObstacle> ref(bomb);
  // Two seconds and a few spare frames. The reference was taken while the bomb still existed, so
  // it can show the removal without touching the object.
  engine->RunFrames(60 * 2 + 5);
  EXPECT_FALSE(ref);
}

TEST_F(HazardsTest, AShieldMakesTheBikeImmuneAndALastHitKillsIt) {
  Run();
  bike->shieldState = true;
  // The drop point is sqrt(5), about 2.24, from the bike, where an unshielded blast would cost
  // about 18.8 points, so an unchanged 100 can be put down to the shield.
  ASSERT_TRUE(RunToBlast(Bomb(Vector3(0.f, 2.f, 6.f))));
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);

  bike->shieldState = false;
  // Five points are less than the blast takes from this close, so the second bomb is a killing
  // hit.
  bike->playerHealth = 5.f;
  EnemyDroppedObstacle* bomb = Bomb(Vector3(0.f, 2.f, 6.f));
  ASSERT_TRUE(RunToBlast(bomb));
  EXPECT_TRUE(bike->isDead());
  EXPECT_EQ(bike->deathKind, "side");
  // The cause is searched for the bomb's name rather than compared whole, so other text around it
  // does not matter.
  EXPECT_NE(bike->deathCause.find("Hazard_Bomb"), std::string::npos);
}

TEST_F(HazardsTest, ABombWaitsUntilItIsClearOfWhoDroppedItAndHitsCarsAndRivals) {
  Run();
  // A car 6 from the impact and a rival in reach.
  resDir.Write("TestRoads/Car.json",
               R"({"name": "Traffic_Test", "components": [{"type": "Health", "health": 1000}]})");
  platform::GameObject* car = platform::Resources::Instantiate("TestRoads/Car", Root());
  ASSERT_NE(car, nullptr);
  // The car is put on the manager's obstacle list before the bomb drops, as the other car test
  // does too; the blast's effect on it is checked through its Health.
  manager->AdCarObstacleList(car);
  // The race's riders: one in reach, one out of it, and the boss in reach, whom blasts spare.
  resDir.Write("TestRoads/Race.json", R"({"name": "Race", "components": [{"type": "GameRaceGroup"}]})");
  platform::GameObject* raceGo = platform::Resources::Instantiate("TestRoads/Race", Root());
  ASSERT_NE(raceGo, nullptr);
  GameRaceGroup* race = raceGo->GetComponent<GameRaceGroup>();
  // Builds one rider from a template written on the spot, enters it in the race's list of current
  // enemies and returns null on failure, which the assertion after the three calls catches.
  auto rider = [&](const std::string& name, bool isBoss) {
    resDir.Write("TestRoads/" + name + ".json", R"({"name": ")" + name +
                                                    R"(", "tag": "Enemy", "components": [{"type": "Health"},
                     {"type": "EnemyController", "Boss": )" +
                                                    (isBoss ? "true" : "false") + "}]}");
    platform::GameObject* go = platform::Resources::Instantiate("TestRoads/" + name, Root());
    EnemyController* e = go ? EnemyController::Of(go) : nullptr;
    // Returned before the list is touched, so a rider that failed to build never enters the race.
    if (!e) return e;
    race->raceCurrentEnemies.emplace_back(e);
    e->set_enabled(false);  // parked where the test puts it, not riding off
    return e;
  };
  EnemyController* bossRider = rider("BossRider", true);
  EnemyController* nearRider = rider("NearRider", false);
  EnemyController* farRider = rider("FarRider", false);
  ASSERT_TRUE(bossRider && nearRider && farRider);

  // An emitter sitting on the bomb holds it off, far past its fuse.
  platform::GameObject& boss = *Dummy("Boss");
  // The spot is well over 10 ahead of the bike and outside its damage radius of 9, so nearness to
  // the bike neither sets the bomb off nor costs health.
  const Vector3 at(20.f, 2.f, 60.f);
  boss.transform()->set_position(at);
  car->transform()->set_position(at + Vector3(6.f, -2.f, 0.f));
  // The -2 in height puts the targets on the ground below the drop point. The rider limit is 1.5 x
  // 9 = 13.5, so 8 is inside and 22 outside.
  nearRider->transform()->set_position(at + Vector3(-8.f, -2.f, 0.f));
  farRider->transform()->set_position(at + Vector3(-22.f, -2.f, 0.f));
  // The boss stands closer than the rider who dies, so his survival cannot be a matter of
  // distance.
  bossRider->transform()->set_position(at + Vector3(4.f, -2.f, 0.f));
  EnemyDroppedObstacle* bomb = Bomb(at, boss.transform());
  ASSERT_NE(bomb, nullptr);
  // Four seconds with the emitter on the same spot. The bomb must still be whole here, or the
  // blast below would prove nothing about the wait.
  engine->RunFrames(60 * 4);
  ASSERT_TRUE(platform::Ref<EnemyDroppedObstacle>(bomb));
  EXPECT_FALSE(bomb->exploded);
  // Once the emitter is out of reach it goes off on its fuse.
  boss.transform()->set_position(at + Vector3(0.f, 30.f, 0.f));
  ASSERT_TRUE(RunToBlast(bomb));
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);  // the bike is far away
  Health* h = car->GetComponent<Health>();
  ASSERT_NE(h, nullptr);
  const float d = platform::math::Distance(bomb->transform()->position(), car->transform()->position());
  // At 6 away the loss is 500 x sqrt(0.9 - 6 / 18), about 376, which leaves the car near 624.
  EXPECT_NEAR(h->health, 1000.f - bomb->CarDamage(d), 1.f);
  EXPECT_TRUE(nearRider->dead()) << "within 1.5 radius";
  EXPECT_FALSE(farRider->dead()) << "beyond it";
  EXPECT_FALSE(bossRider->dead()) << "the boss is spared";
}

TEST_F(HazardsTest, TheOlderKindHomesOnWhereTheBikeWasAndNeverExplodes) {
  Run();
  resDir.Write("TestRoads/OldBomb.json",
               R"({"name": "Barrel", "components": [{"type": "EnemyDroppedObstacle", "newType": false}]})");
  // The bike is moved aside before the drop because this kind steers by where the bike was then.
  bike->transform()->set_position(Vector3(3.f, 0.f, 5.f));
  auto* old = EnemyDroppedObstacle::Drop(platform::Prefab{"TestRoads/OldBomb"}, Vector3(-3.f, 5.f, 30.f));
  ASSERT_NE(old, nullptr);
  platform::Ref<EnemyDroppedObstacle> ref(old);
  // The bomb has 6 to cross at 2 a second, which takes 3 seconds. The fourth second would show it
  // if it ran past its target.
  engine->RunFrames(60 * 4);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(old->exploded);
  EXPECT_NEAR(old->transform()->position().x, 3.f, 1e-3f);  // 2 per second, no overshoot
  EXPECT_GE(old->transform()->position().y, 0.5f);
  EXPECT_LE(old->transform()->position().y, 1.5f);
}

TEST_F(HazardsTest, AThrownObstacleCarriesItsBombOffDisabled) {
  Run();
  EnemyDroppedObstacle* bomb = Bomb(Vector3(0.f, 2.f, 6.f));
  ASSERT_NE(bomb, nullptr);
  // Disabled before the first frame. A bomb dropped at this same spot does go off in the shield
  // test, so its silence here comes from the call.
  EnemyDroppedObstacle::DisableIn(bomb->gameObject());
  engine->RunFrames(60 * 3);
  EXPECT_FALSE(bomb->exploded);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
}

// ---------------------------------------------------------------- helicopter

TEST(HelicopterTiming, TheDropDelayFollowsTheRate) {
  EnemyHelicoopterController heli;
  struct Case {
    // The delay is 3 - rate / 4 seconds: a rate of 1.5 gives 3 - 0.375 = 2.625 and a rate of 10
    // gives 0.5.
    float rate, delay;
  } cases[] = {{10.f, 0.5f}, {1.5f, 2.625f}, {0.f, 3.f}};
  for (const Case& c : cases) {
    heli.bombingRate = c.rate;
    EXPECT_FLOAT_EQ(heli.bombingRateDelay(), c.delay) << c.rate;
  }
}

TEST_F(HazardsTest, TheHelicopterFliesInHoversBombsAndLeaves) {
  Run();
  ASSERT_TRUE(manager->InitHelicoopter(0.5f, 30.f, 2.f, 10.f));
  // Held as a reference rather than a raw pointer, so the end of the test can see when the
  // helicopter is destroyed.
  platform::Ref<platform::GameObject> go = manager->enemyHelicoopter;
  auto* heli = go->GetComponent<EnemyHelicoopterController>();
  ASSERT_NE(heli, nullptr);
  EXPECT_FLOAT_EQ(heli->existTime, 30.f);
  EXPECT_FLOAT_EQ(heli->bombinDutration, 2.f);
  EXPECT_FLOAT_EQ(heli->bombingRate, 10.f);
  EXPECT_EQ(heli->state, EnemyHelicoopterController::State::intro);
  // A second one is refused while it lives.
  EXPECT_FALSE(manager->InitHelicoopter(0.5f, 30.f, 0.f, 0.f));

  // The wait is for any state other than intro, so the next check can tell arriving in Hover from
  // leaving early.
  ASSERT_TRUE(
      engine->RunUntil([&] { return heli->state != EnemyHelicoopterController::State::intro; }, 60 * 30));
  EXPECT_EQ(heli->state, EnemyHelicoopterController::State::Hover);
  const Vector3 p = go->transform()->position();
  EXPECT_NEAR(p.z, bike->transform()->position().z + heli->distancOfPlayer, 25.f);
  EXPECT_GT(p.y, 3.f);

  // After the 4 s gap it bombs for 2 s at one bomb per 0.5 s, then hovers again.
  auto bombs = [&] {
    int n = 0;
    // Passing true counts inactive bombs as well, and one that has exploded still counts until it
    // is destroyed.
    for (auto* b : Root()->gameObject()->GetComponentsInChildren<EnemyDroppedObstacle>(true)) n += b ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(
      engine->RunUntil([&] { return heli->state == EnemyHelicoopterController::State::Bombing; }, 60 * 6));
  // Counted as soon as bombing starts, so that bombs already there do not enter the difference.
  const int before = bombs();
  ASSERT_TRUE(
      engine->RunUntil([&] { return heli->state == EnemyHelicoopterController::State::Hover; }, 60 * 3));
  // Two seconds at one bomb per 0.5 s make four, or three when the last drop falls just past the
  // end.
  EXPECT_GE(bombs() - before, 3);
  EXPECT_LE(bombs() - before, 4);

  // The race ends: it leaves and is destroyed near its exit point.
  manager->HelicoopterExitCommand();
  // The command takes effect at once, with no frame in between. The manager's flag is cleared
  // while the helicopter is still flying off, so the flag and the object's life are separate
  // matters.
  EXPECT_EQ(heli->state, EnemyHelicoopterController::State::Exit);
  EXPECT_FALSE(manager->helicoopterActivated);
  // Once this holds, heli points to a destroyed component and must not be read any more.
  ASSERT_TRUE(engine->RunUntil([&] { return !go; }, 60 * 60));
  EXPECT_FALSE(manager->enemyHelicoopter);
}

TEST_F(HazardsTest, TheHelicopterLeavesAfterItsStayAndAtATunnelAhead) {
  Run();
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  // The two camera positions must differ, or the comparisons below could not tell one framing from
  // the other.
  ASSERT_TRUE(cam->closeHeliCameraPos && cam->closeCameraPos &&
              cam->closeHeliCameraPos != cam->closeCameraPos);
  ASSERT_TRUE(manager->InitHelicoopter(0.5f, 1.f, 0.f, 0.f));
  auto* heli = manager->enemyHelicoopter->GetComponent<EnemyHelicoopterController>();
  cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
  EXPECT_EQ(cam->targetpos.get(), cam->closeHeliCameraPos.get()) << "framed with the helicopter";
  // Seventy frames are about 1.17 s, just past the stay of 1 s passed in above.
  engine->RunFrames(70);
  EXPECT_EQ(heli->state, EnemyHelicoopterController::State::Exit);
  // Gone on its own: the camera frames the road without it again.
  EXPECT_FALSE(manager->helicoopterActivated);
  // The camera picks its position when it is told to change, so the same view has to be asked for
  // again after the helicopter has left.
  cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
  EXPECT_EQ(cam->targetpos.get(), cam->closeCameraPos.get());
  // The manager refuses a second helicopter while the first lives, so this one is destroyed by
  // hand and a frame is run before the next is asked for.
  platform::Destroy(manager->enemyHelicoopter.get());
  engine->RunFrames(1);

  resDir.Write(
      "TestRoads/Tunnel.json",
      R"({"name": "Desert_Tunnle_1", "components": [{"type": "BoxCollider", "size": [40, 40, 2]}]})");
  ASSERT_TRUE(manager->InitHelicoopter(0.5f, 100.f, 0.f, 0.f));
  heli = manager->enemyHelicoopter->GetComponent<EnemyHelicoopterController>();
  platform::GameObject* tunnel = platform::Resources::Instantiate("TestRoads/Tunnel", Root());
  tunnel->transform()->set_position(Vector3(0.f, 0.f, 300.f));
  // Half a second is far short of the 100 s stay, so this exit can only be due to the tunnel.
  engine->RunFrames(31);
  EXPECT_EQ(heli->state, EnemyHelicoopterController::State::Exit);
  EXPECT_FALSE(manager->helicoopterActivated);
}

// ---------------------------------------------------------------- meteors

TEST_F(HazardsTest, TwoManagersWithTheSameSeedFillTheSameTables) {
  Run();
  auto fill = [&](int seed) {
    // The generator is shared, so it is seeded anew right before each fill; draws made in between
    // would shift the tables.
    MuRandom::Init(seed);
    auto* m = Root()->gameObject()->AddComponent<MeteoriteManager>();
    // Two entries let the prefab table hold both 0 and 1, the range checked below.
    m->meteroid = {platform::Prefab{"Hazards/Meteor"}, platform::Prefab{"Hazards/Meteor"}};
    m->CashRandomNumber();
    return m;
  };
  MeteoriteManager* a = fill(77);
  const float firstWidth = a->GetRandomAreaWidth();
  // Reading must come from the filled table and leave the next fill alone. These forty reads would
  // show a reading position shared by the two managers.
  for (int i = 0; i < 40; ++i) a->GetRandomAreaDistance();  // reads that the other never made
  MeteoriteManager* b = fill(77);
  EXPECT_EQ(a->randomAreaDistance, b->randomAreaDistance);
  EXPECT_EQ(a->randomAreaWidth, b->randomAreaWidth);
  EXPECT_EQ(a->randomMeteroid, b->randomMeteroid);
  EXPECT_EQ(a->randomTime, b->randomTime);
  EXPECT_FLOAT_EQ(b->GetRandomAreaWidth(), firstWidth);  // reading starts afresh
  for (size_t i = 0; i < MeteoriteManager::count; ++i) {
    EXPECT_GE(a->randomAreaDistance[i], 50.f);
    EXPECT_LE(a->randomAreaDistance[i], 450.f);
    // The width is signed: a meteor lands up to 40 to either side of the middle.
    EXPECT_LE(std::fabs(a->randomAreaWidth[i]), 40.f);
    EXPECT_TRUE(a->randomMeteroid[i] == 0 || a->randomMeteroid[i] == 1);
  }
  MeteoriteManager* c = fill(78);
  // A different seed must give different values, which rules out tables that match merely because
  // they are constant.
  EXPECT_NE(a->randomAreaDistance, c->randomAreaDistance);
}

TEST_F(HazardsTest, MeteorGapsFollowTheDifficulty) {
  Run();
  auto* m = Root()->gameObject()->AddComponent<MeteoriteManager>();
  m->meteroid = {platform::Prefab{"Hazards/Meteor"}};
  struct Case {
    float gameTime;  // difficulty = 10 + t / 12 on the linear curve
    float lo, hi;
  } cases[] = {{1080.f, 0.f, 0.75f}, {-120.f, 1.f, 8.f}};
  for (const Case& c : cases) {
    manager->gameTime = c.gameTime;
    // The timer is set to zero so that the next frame picks a new gap and works out its range from
    // the game time just set.
    m->timer = 0.f;
    engine->RunFrames(1);
    EXPECT_NEAR(m->spwanTime.x, c.lo, 1e-4f) << c.gameTime;
    EXPECT_NEAR(m->spwanTime.y, c.hi, 1e-4f) << c.gameTime;
  }
}

TEST_F(HazardsTest, ACandidateTooCloseToBothLastImpactsIsRefused) {
  // Accepts compares the candidate with the two stored impacts, so a manager outside the scene is
  // enough.
  MeteoriteManager m;
  m.lastMetorPos1 = Vector3(0.f, 0.f, 100.f);
  m.lastMetorPos2 = Vector3(0.f, 0.f, 100.f);
  const Vector3 candidate(20.f, 0.f, 100.f);  // 20 away, 20 to the side
  EXPECT_FALSE(m.Accepts(candidate));
  // One impact is now about 201 away, and being near the other alone is no ground for refusal.
  m.lastMetorPos2 = Vector3(0.f, 0.f, 300.f);
  EXPECT_TRUE(m.Accepts(candidate));
  m.lastMetorPos2 = m.lastMetorPos1;
  EXPECT_TRUE(m.Accepts(Vector3(10.f, 0.f, 100.f)));  // close, but within 16 sideways
}

TEST_F(HazardsTest, AMeteorFallsOntoItsImpactPointShakesTheCameraAndWrecksNearCars) {
  Run();
  resDir.Write("TestRoads/Car.json",
               R"({"name": "Traffic_Test", "components": [{"type": "Health", "health": 1000}]})");
  platform::GameObject* car = platform::Resources::Instantiate("TestRoads/Car", Root());
  car->transform()->set_position(Vector3(5.f, 0.f, 35.f));
  manager->AdCarObstacleList(car);
  // The bike has to be moving so that the world scrolls and the impact point ends up behind it,
  // which is what removes the meteor at the end.
  Speed(150.f);
  platform::GameObject* go = platform::Resources::Instantiate("Hazards/Meteor", Root());
  ASSERT_NE(go, nullptr);
  // The object's own position is the impact point and is set before its first frame; the part that
  // falls is tr, which starts more than 50 up.
  go->transform()->set_position(Vector3(0.f, 0.f, 60.f));
  auto* meteor = go->GetComponent<MeteoriteController>();
  engine->RunFrames(1);
  ASSERT_TRUE(meteor->tr);
  EXPECT_GT(meteor->tr->position().y, 50.f);
  ASSERT_TRUE(meteor->audio);
  EXPECT_TRUE(meteor->audio->loop());
  ASSERT_TRUE(engine->RunUntil([&] { return meteor->exploded; }, 60 * 10));
  EXPECT_TRUE(meteor->grounded);
  EXPECT_FLOAT_EQ(meteor->audio->minDistance(), 40.f);
  Health* h = car->GetComponent<Health>();
  const float d = platform::math::Distance(go->transform()->position(), car->transform()->position());
  // The loss is a flat 100 inside 20 and nothing beyond, unlike the bombs' graded damage. The
  // distance is taken at the moment of the blast, and the expected value follows from it.
  EXPECT_EQ(h->health, d < 20.f ? 900.f : 1000.f);
  // It goes 50 behind the bike and is gone; its sound never gets a negative range.
  platform::Ref<platform::GameObject> ref(go);
  ASSERT_TRUE(engine->RunUntil(
      [&] {
        // The condition runs after each frame and so doubles as the check. ref is tested first
        // because meteor is a raw pointer that dies with the object.
        if (ref && meteor->audio) {
          EXPECT_GE(meteor->audio->minDistance(), 0.f);
        }
        return !ref;
      },
      60 * 20));
}

TEST_F(HazardsTest, TheDesertTimeTrialRainsMeteorsAhead) {
  OpenTimeTrial(1, 120.f);
  engine->RunFrames(2);
  MeteoriteManager* shower = nullptr;
  // The shower sits somewhere below the time trial's own object, so the whole subtree is searched,
  // inactive parts included; with several, the last one found is used.
  for (auto* m : manager->TimeTrialGame->gameObject()->GetComponentsInChildren<MeteoriteManager>(true))
    shower = m;
  ASSERT_NE(shower, nullptr);
  // The longest gap in the difficulty test is 8 s, so 12 s leave room for the first meteor.
  ASSERT_TRUE(engine->RunUntil([&] { return static_cast<bool>(shower->newMeteroid); }, 60 * 12));
  const Vector3 at = shower->lastMetorPos1;
  // These limits are the same as the lower distance and the width range of the random tables.
  EXPECT_GE(at.z, 50.f);
  EXPECT_LE(std::fabs(at.x), 40.f);
}

}  // namespace
}  // namespace game::testing_hazards
