// Contacts of the bike in a running time trial: real physics contacts with cars streaming
// in on the world root, the damage and speed rules by side and tag, deaths (the "Truck"
// rule), shield smashes, the collision window, push-off, and the camera shake that only
// the local bike makes.
#include <cmath>

#include "BikeFixture.h"
#include "gameplay/rivals/EnemyController.h"

namespace game::testing_bike {
namespace {

constexpr float kK = 0.8f;  // (100 - body power 20) / 100

class ContactsTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    Open();
  }

  void Open() {
    OpenTimeTrial(150.f);
    bike->motorBodyPower = 20.f;
    steering->dirValue = 0.f;
  }

  // Rides at a held speed until `pred` holds (checked after each frame).
  bool RideUntil(const std::function<bool()>& pred, float speed, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      bike->gameSpeed = speed;
      engine->RunFrames(1);
      if (pred()) return true;
    }
    return false;
  }

  Vector3 BikePos() const { return bike->transform()->position(); }
  // A point on the bike's outline `degrees` to the right of straight ahead.
  Vector3 PointAt(float degrees) const {
    const float a = degrees * 3.14159265f / 180.f;
    return BikePos() + Vector3(std::sin(a), 0.3f, std::cos(a)) * 1.2f;
  }
  void Touch(platform::GameObject* other, float degrees) {
    bike->OnCollisionEnter(ContactWith(other, PointAt(degrees)));
  }
  Health* HealthOf(platform::GameObject* go) { return go->GetComponent<Health>(); }
};

TEST_F(ContactsTest, AHeadOnHitOnATrafficCarCostsNinePointSixAndTheCollisionWindowKeepsItToOne) {
  platform::GameObject* car = Obstacle("Car_Sedan_01", Vector3(0.f, 0.f, 22.f), "Car", 100.f);
  ASSERT_TRUE(RideUntil([&] { return bike->carHit; }, 100.f));
  EXPECT_EQ(bike->hitSign, 0);
  EXPECT_NEAR(bike->playerHealth, 100.f - kK * 12.f, 1e-3f);
  EXPECT_EQ(bike->collidedHitHealth.get(), HealthOf(car));
  EXPECT_EQ(bike->hitLastCollision.get(), car->transform());
  // r = 100 / 150: the speed keeps 0.25 + 0.5 x (1 - r); the frame's own step follows.
  EXPECT_NEAR(bike->gameSpeed, 100.f * (0.25f + 0.5f * (1.f - 100.f / 150.f)), 0.25f);
  EXPECT_FLOAT_EQ(HealthOf(car)->health, 100.f);  // no shield: the car takes nothing
  // The car streams through the bike: it is pushed off but loses nothing more.
  const float after = bike->playerHealth;
  RideUntil([] { return false; }, 100.f, 120);
  EXPECT_FLOAT_EQ(bike->playerHealth, after);
  EXPECT_FALSE(bike->isDead());
}

TEST_F(ContactsTest, DamageAndSpeedLossFollowTheSideTheTagAndTheHitPoints) {
  struct Case {
    const char* name;
    const char* tag;
    float hp;  // 0: no hit points (a wall)
    float degrees;
    float speed;
    float loss;
    float speedAfter;
  };
  const Case cases[] = {
      {"Car_A_1", "Car", 100.f, 0.f, 150.f, kK * 12.f, 150.f * 0.25f},         // full speed: a quarter kept
      {"Wall_A_1", "GuardRail", 0.f, 5.f, 75.f, kK * kK * 12.f, 75.f * 0.5f},  // half speed: halved
      {"Car_B_1", "Car", 100.f, -8.f, 30.f, kK * 12.f, 30.f * 0.5f},
      {"Car_C_1", "Car", 100.f, 0.f, 112.5f, kK * 12.f, 112.5f * 0.375f},  // r = 0.75
      {"Car_D_1", "Car", 100.f, 0.f, 180.f, kK * 12.f, 180.f * 0.25f},     // above the top speed
      {"Rider_A_1", "Enemy", 100.f, 0.f, 150.f, kK * 12.f * 0.7f, 150.f * 0.8f},
      {"Boss_A_1", "BossObstacle", 100.f, 0.f, 150.f, kK * 24.f, 150.f * 0.25f},
      {"Bike_A_1", "Player", 100.f, 0.f, 150.f, kK * 12.f, 150.f},     // another bike: no slow-down
      {"Car_E_1", "Car", 100.f, 60.f, 150.f, kK * 4.f, 150.f * 0.9f},  // side, above half: 0.9
      {"Car_F_1", "Car", 100.f, -100.f, 60.f, kK * 4.f, 60.f},         // side, below half: kept
      {"Wall_B_1", "GuardRail", 0.f, 90.f, 150.f, kK * kK * 4.f, 150.f * 0.9f},
      {"Car_G_1", "Car", 100.f, 170.f, 150.f, kK * 4.f, 150.f * 0.9f},  // rear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* other = Obstacle(c.name, BikePos() + Vector3(30.f, 0.f, 0.f), c.tag, c.hp,
                                           Health::Type::TrafficCar, Vector3(1.f), false);
    bike->playerHealth = 100.f;
    bike->gameSpeed = c.speed;
    bike->hitMomentTime = 0.f;
    Touch(other, c.degrees);
    EXPECT_NEAR(100.f - bike->playerHealth, c.loss, 1e-3f);
    EXPECT_NEAR(bike->gameSpeed, c.speedAfter, 1e-3f);
    EXPECT_FLOAT_EQ(bike->hitMomentTime, 1.f);
    EXPECT_TRUE(bike->carHit);
  }
  // Damage without an object (a lethal zone, a bomb) counts 0.4 of the wall rule.
  bike->playerHealth = 100.f;
  bike->hitSign = 0;
  bike->Damage(nullptr, 0, 1.f);
  EXPECT_NEAR(100.f - bike->playerHealth, kK * kK * 12.f * 0.4f, 1e-3f);
}

TEST_F(ContactsTest, TheSideOfAHitComesFromTheContactsAngleAroundTheUpAxis) {
  const std::pair<float, int> table[] = {
      {0.f, 0},    {9.9f, 0},   {-9.9f, 0},  {10.5f, 1},   {90.f, 1},    {134.f, 1},
      {136.f, -2}, {180.f, -2}, {-11.f, -1}, {-134.f, -1}, {-136.f, -2},
  };
  for (const auto& [degrees, side] : table)
    EXPECT_EQ(bike->ComputeCollsionSideHit(PointAt(degrees)), side) << degrees;
  // Height does not count: straight above the nose is still head-on.
  EXPECT_EQ(bike->ComputeCollsionSideHit(BikePos() + Vector3(0.f, 3.f, 0.5f)), 0);
}

TEST_F(ContactsTest, AtZeroHitPointsAHeadOnHitKillsHeadOnUnlessTheObjectIsATruck) {
  struct Case {
    const char* name;
    float degrees;
    const char* death;
    int type;  // analytics: Front 0, Side 1
    const char* reason;
  };
  const Case cases[] = {
      {"Car_Sedan_03", 0.f, "head-on", 0, "Car_Sedan"},
      {"Traffic_Truck_02", 0.f, "side", 1, "Traffic_Truck"},
      {"Car_Sedan_04", 50.f, "side", 1, "Car_Sedan"},
      {"Truck", 0.f, "side", 1, nullptr},  // no reason: the name has no two separators
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    Open();
    platform::GameObject* other = Obstacle(c.name, BikePos() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
                                           Health::Type::TrafficCar, Vector3(1.f), false);
    bike->playerHealth = 1.f;
    const float z = BikePos().z;
    Touch(other, c.degrees);
    EXPECT_TRUE(bike->isDead());
    EXPECT_EQ(bike->deathKind, c.death);
    EXPECT_EQ(bike->deathCause, c.name);
    EXPECT_EQ(DeathTypes(), std::vector<int>{c.type});
    EXPECT_EQ(DeathReasons(), c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{});
    EXPECT_TRUE(manager->finishedGame);
    EXPECT_NEAR(BikePos().z, z - 1.f, 1e-4f);  // a step back
    // The run is over: nothing more reaches the bike.
    Touch(Obstacle("Car_Late_1", BikePos() + Vector3(30.f, 0.f, 0.f), "Car", 100.f, Health::Type::TrafficCar,
                   Vector3(1.f), false),
          0.f);
    EXPECT_EQ(DeathTypes().size(), 1u);
  }
}

TEST_F(ContactsTest, ATruckStreamingIntoTheBikeKillsItSidewaysOnRealContacts) {
  platform::GameObject* truck = Obstacle("Truck_Big_07", Vector3(0.f, 0.f, 22.f), "Car", 100.f,
                                         Health::Type::TrafficCar, Vector3(1.6f, 2.2f, 5.f));
  bike->playerHealth = 5.f;
  ASSERT_TRUE(RideUntil([&] { return bike->isDead(); }, 120.f));
  EXPECT_EQ(bike->deathKind, "side");
  EXPECT_EQ(bike->deathCause, "Truck_Big_07");
  EXPECT_EQ(DeathTypes(), std::vector<int>{1});
  EXPECT_EQ(DeathReasons(), std::vector<std::string>{"Truck_Big"});
  // Leftward fall when the bike is left of the truck, else right: the mirrored fall.
  EXPECT_EQ(bike->transform()->localScale().x > 0.f, BikePos().x < truck->transform()->position().x);
  EXPECT_TRUE(manager->finishedGame);
}

TEST_F(ContactsTest, TheDeathReasonIsTheFirstNameWithTwoSeparatorsWithinEightLevelsUp) {
  platform::GameObject* top = platform::GameObject::Create("Road_City-Piece_3", nullptr);
  platform::GameObject* go = top;
  for (int i = 0; i < 8; ++i) go = platform::GameObject::Create("Part" + std::to_string(i), go->transform());
  EXPECT_EQ(PlayerManager::DeathReason(go), "Road_City");  // the eighth level up
  platform::GameObject* deeper = platform::GameObject::Create("Bolt", go->transform());
  EXPECT_EQ(PlayerManager::DeathReason(deeper), "");  // nine levels: too far
  EXPECT_EQ(PlayerManager::DeathReason(platform::GameObject::Create("Car-Red_Fast_2", nullptr)), "Car-Red");
  EXPECT_EQ(PlayerManager::DeathReason(platform::GameObject::Create("Car_Red", nullptr)), "");
  EXPECT_EQ(PlayerManager::DeathReason(nullptr), "");
}

TEST_F(ContactsTest, ShieldsSmashCarsAndObstaclesOffTheRoadAndACarGivesANitro) {
  bike->shieldState = true;
  bike->shieldActivateCount = 2;
  platform::GameObject* car = Obstacle("Car_Sedan_05", Vector3(0.f, 0.f, 22.f), "Car", 150.f);
  platform::GameObject* model = platform::GameObject::Create("Model", car->transform());
  platform::Ref<platform::GameObject> carRef(car);
  ASSERT_TRUE(RideUntil([&] { return bike->carHit; }, 100.f));
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  // 200 damage killed it: the nitro of power 5, and the car is gone from the road.
  EXPECT_EQ(bike->nitroStarts, 1);
  EXPECT_FLOAT_EQ(bike->nitroCurrentPower, 5.f);
  EXPECT_FALSE(carRef);
  ASSERT_TRUE(platform::Ref<platform::GameObject>(model));
  platform::Transform* carrier = model->transform()->parent();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->gameObject()->name, "Carrier");
  EXPECT_EQ(carrier->parent()->gameObject()->name.rfind("TrafficCarCrashAnim", 0), 0u);
  EXPECT_EQ(carrier->parent()->parent(), manager->root.get());  // streams away with the road
  EXPECT_EQ(carrier->parent()->childCount(), 2);                // the carrier and the splash

  // An obstacle is thrown as a whole and gives no nitro; no nitro either while one runs;
  // a rival is not smashed.
  platform::GameObject* cone = Obstacle("Cone_Orange_1", BikePos() + Vector3(30.f, 0.f, 0.f), "Obstacle",
                                        50.f, Health::Type::Obstacle, Vector3(1.f), false);
  Touch(cone, 0.f);
  EXPECT_EQ(cone->transform()->parent()->gameObject()->name, "Carrier");
  bike->nitroState = true;
  platform::GameObject* van = Obstacle("Car_Van_2", BikePos() + Vector3(0.f, 0.f, 40.f), "Car", 100.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  platform::Ref<Health> vanHealth(HealthOf(van));
  Touch(van, 0.f);
  ASSERT_TRUE(vanHealth);
  EXPECT_LE(vanHealth->health, 0.f);
  platform::GameObject* rival = Obstacle("Rider_B_1", BikePos() + Vector3(-30.f, 0.f, 0.f), "Enemy", 100.f,
                                         Health::Type::Enemy, Vector3(1.f), false);
  Touch(rival, 0.f);
  EXPECT_FLOAT_EQ(HealthOf(rival)->health, 100.f);
  EXPECT_EQ(bike->nitroStarts, 1);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);

  // One shield deals 100: a sturdier car survives and stays where it is.
  bike->shieldActivateCount = 1;
  platform::GameObject* bus = Obstacle("Bus_Long_1", BikePos() + Vector3(0.f, 0.f, 30.f), "Car", 300.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  Touch(bus, 60.f);
  EXPECT_FLOAT_EQ(HealthOf(bus)->health, 200.f);
  EXPECT_FLOAT_EQ(HealthOf(bus)->playerhitSign, 1.f);
  EXPECT_EQ(bus->transform()->parent(), nullptr);
}

TEST_F(ContactsTest, TheSameObjectInsideTheCollisionWindowCostsNothing) {
  platform::GameObject* car = Obstacle("Car_Sedan_06", BikePos() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  platform::GameObject* other = Obstacle("Car_Sedan_07", BikePos() + Vector3(-30.f, 0.f, 0.f), "Car", 100.f,
                                         Health::Type::TrafficCar, Vector3(1.f), false);
  bike->gameSpeed = 60.f;
  Touch(car, 90.f);
  const float once = 100.f - bike->playerHealth;
  EXPECT_NEAR(once, kK * 4.f, 1e-4f);
  engine->RunFor(0.9);
  Touch(car, 90.f);
  EXPECT_FLOAT_EQ(100.f - bike->playerHealth, once);
  Touch(other, 90.f);  // another object counts at once and opens its own window
  EXPECT_FLOAT_EQ(100.f - bike->playerHealth, 2.f * once);
  EXPECT_FLOAT_EQ(bike->hitMomentTime, 1.f);
  engine->RunFor(1.05);  // that window has closed: the same object counts again
  Touch(other, 90.f);
  EXPECT_FLOAT_EQ(100.f - bike->playerHealth, 3.f * once);
}

TEST_F(ContactsTest, TouchingAWallPushesTheBikeAwayAndLocksThatSide) {
  platform::Animator* rider = GiveRiderAnimator();
  platform::GameObject* rail = Obstacle("GuardRail_Right_1", BikePos() + Vector3(1.f, 0.f, 0.f), "GuardRail",
                                        0.f, Health::Type::None, Vector3(1.f), false);
  bike->collidedHitHealth.Reset();
  bike->gameSpeed = 125.f;
  const float x = BikePos().x;
  bike->OnCollisionStay(ContactWith(rail, BikePos() + Vector3(0.5f, 0.3f, 0.f)));
  EXPECT_NEAR(BikePos().x, x - (1.f + 125.f / 250.f) * 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(bike->hitMomentTime, 0.5f);
  EXPECT_EQ(steering->SideLock, 1);
  // Not the object of the last collision: a shake too.
  EXPECT_TRUE(rider->GetBool("Shake") || rider->GetBool("Damage"));
  rider->ResetTrigger("Shake");
  rider->ResetTrigger("Damage");

  // A car's hit points push harder (0.1), from the left here.
  platform::GameObject* car = Obstacle("Car_Sedan_08", BikePos() + Vector3(-1.f, 0.f, 0.f), "Car", 100.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  bike->collidedHitHealth.Reset(HealthOf(car));
  bike->hitLastCollision.Reset(car->transform());
  const float x2 = BikePos().x;
  bike->OnCollisionStay(ContactWith(car, BikePos() + Vector3(-0.5f, 0.3f, 0.f)));
  EXPECT_NEAR(BikePos().x, x2 + (1.f + 125.f / 250.f) * 0.1f, 1e-5f);
  EXPECT_EQ(steering->SideLock, -1);
  // The same object inside its window: no second shake.
  EXPECT_FALSE(rider->GetBool("Shake") || rider->GetBool("Damage"));
}

TEST_F(ContactsTest, ARivalTouchingTheBikeIsSeparatedByMostOfTheOverlap) {
  platform::GameObject* rival = Obstacle("Rider_C_1", BikePos() + Vector3(0.7f, 0.f, 0.f), "Enemy", 100.f,
                                         Health::Type::Enemy, Vector3(1.f), false);
  rival->AddComponent<EnemyController>()->set_enabled(false);  // a rider the test places
  bike->collidedHitHealth.Reset(HealthOf(rival));
  const float x = BikePos().x;
  bike->OnCollisionStay(ContactWith(rival, BikePos() + Vector3(0.4f, 0.3f, 0.f)));
  const float overlap = 0.5f + 0.4f - 0.7f;  // half its width + half the bike's - the gap
  EXPECT_NEAR(BikePos().x, x - 0.9f * overlap, 1e-4f);
  EXPECT_FLOAT_EQ(bike->hitMomentTime, 1.f);
}

TEST_F(ContactsTest, OnlyTheLocalBikeShakesTheCamera) {
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  PlayerManager* mirror = SpawnBike("Mirror", BikePos() + Vector3(3.f, 0.f, 0.f));
  ASSERT_NE(mirror, nullptr);
  mirror->init(false);
  cam->Hit = false;
  platform::GameObject* car = Obstacle("Car_Sedan_09", BikePos() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  mirror->OnCollisionEnter(ContactWith(car, mirror->transform()->position() + Vector3(0.f, 0.3f, 1.f)));
  EXPECT_LT(mirror->playerHealth, 100.f);
  EXPECT_FALSE(cam->Hit);
  mirror->playerHealth = 0.f;
  mirror->FrontDead(car);  // a mirror's death belongs to its own device
  EXPECT_FALSE(manager->finishedGame);
  Touch(car, 0.f);
  EXPECT_TRUE(cam->Hit);
  EXPECT_FLOAT_EQ(cam->hitPower, 1.f);
  EXPECT_FLOAT_EQ(cam->hitTimer, 1.f);
}

TEST_F(ContactsTest, AContinueRidesAsAGhostForATenthOfASecondWithTwoShields) {
  bike->playerHealth = 0.f;
  bike->init(true);
  EXPECT_TRUE(bike->GhostMode);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_EQ(bike->shieldActivateCount, 2);
  EXPECT_TRUE(bike->shieldState);
  platform::GameObject* car = Obstacle("Car_Sedan_10", BikePos() + Vector3(30.f, 0.f, 0.f), "Car", 100.f,
                                       Health::Type::TrafficCar, Vector3(1.f), false);
  Touch(car, 0.f);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_FALSE(bike->carHit);
  engine->RunFor(0.12);
  EXPECT_FALSE(bike->GhostMode);
  // Contacts count again, and the two shields smash the car.
  platform::Ref<Health> carHealth(HealthOf(car));
  Touch(car, 0.f);
  EXPECT_TRUE(bike->carHit);
  EXPECT_FLOAT_EQ(bike->playerHealth, 100.f);
  EXPECT_TRUE(!carHealth || carHealth->health <= 0.f);
}

}  // namespace
}  // namespace game::testing_bike
