// The road's trigger volumes, kind by kind (pick-ups, toll, finish, road width, overtake,
// slow motion, rivals) and the lethal zones of traffic, through real physics where contact
// timing matters.
#include <cmath>

#include "WorldFixture.h"
#include "foundation/data/MatchBase.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/world/Health.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

namespace game::testing_world {
namespace {

// Builds a template for each kind of trigger and checks what a contact does to the bike, a remote
// rider, a rival or a car. Where only the rules matter, a test calls OnTriggerEnter itself with a
// collider such as touch; where contact timing matters, bodies are moved and frames are run so
// that physics reports the contact. Results are read from shared state: the manager, the bike, the
// HUD and the running race. Slow motion changes the global time scale, so tests that start it also
// end it before the next contact. This helper merges the given fields into a trigger with a box
// collider.
json TriggerJson(const std::string& name, json fields, json size = {2, 2, 2}) {
  json comp = {{"type", "TriggerController"}};
  for (auto& [k, v] : fields.items()) comp[k] = v;
  return json{
      {"name", name},
      {"layer", 12},
      {"components", json::array({comp, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", size}}})}};
}

// Builds a car with a solid body and, if asked, a child trigger that kills. The zone is a little
// smaller than the body, 1.6 by 1.2 by 3.6 inside 1.8 by 1.4 by 4. A car without a zone can be
// wrecked by another car's zone but has none of its own.
json CarJson(const std::string& name, bool withZone) {
  json children = json::array();
  if (withZone)
    children.push_back(
        {{"name", "DeadZone"},
         {"layer", 12},
         {"components",
          json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.6, 1.2, 3.6}}},
                       {{"type", "DeadCollider"}}})}});
  return json{
      {"name", name},
      {"tag", "Car"},
      {"layer", 10},
      {"components", json::array({{{"type", "ObstacleProperty"}, {"lenght", 5}, {"trigger", 4096}},
                                  {{"type", "Health"}, {"health", 100}, {"obstacleDestroy", true}},
                                  {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                  {{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4}}}})},
      {"children", children}};
}

// Fixture for hand-made and physical contacts alike. The bike starts with just the touch collider,
// and a test that needs real contacts calls PhysicalBike first.
class TriggerTest : public WorldTest {
 protected:
  platform::Collider* touch = nullptr;  // the bike's collider for contacts made by hand

  // Runs the slow motion just requested past its start delay and easing with the world
  // standing still, answers the time scale it holds, and ends it.
  float HeldSlowScale() {
    const float speed = bike->gameSpeed;
    // The speed is put to zero while the frames run and restored at the end, so the wait does not
    // carry the road and its triggers past the bike.
    Speed(0.f);
    engine->RunFrames(60);
    // Read before EndSlowMotion, which sets the time scale back to normal.
    const float scale = platform::Time::timeScale();
    EndSlowMotion();
    Speed(speed);
    return scale;
  }
  void EndSlowMotion() {
    // The coroutines are stopped first; a slow motion still running could otherwise change the
    // time scale again after Resume. This stops every coroutine on the manager, not just the slow
    // motion.
    manager->StopAllCoroutines();
    TimeManager::Resume();
    Manager::slowValue = 1.f;
  }

  void WriteTemplates() override {
    WriteTemplate("TG/Coin", TriggerJson("TG_Coin", {{"coin", true}, {"coinAmount", 3}}));
    WriteTemplate("TG/Shield", TriggerJson("TG_Shield", {{"shield", true}}));
    // The power of 12 and time of 6 are the numbers the pick-up test later expects on the bike.
    WriteTemplate("TG/Nitro",
                  TriggerJson("TG_Nitro", {{"nitro", true}, {"nitroPower", 12}, {"nitroTime", 6}}));
    WriteTemplate("TG/RandomNitro",
                  TriggerJson("TG_RandomNitro", {{"nitro", true}, {"randomEnabled", true}}));
    WriteTemplate("TG/SyncNitro", TriggerJson("TG_SyncNitro", {{"nitro", true}, {"syncRaceEnabled", true}}));
    WriteTemplate("TG/Health", TriggerJson("TG_Health", {{"health", true}, {"healthAmount", 25}}));
    WriteTemplate("TG/Move", TriggerJson("TG_Move", {{"specialMovement", true}}));
    WriteTemplate("TG/Brake", TriggerJson("TG_Brake", {{"specialBrake", true}}));
    WriteTemplate("TG/Collect", TriggerJson("TG_Collect", {{"collectItem", true}}));
    WriteTemplate("TG/Toll", TriggerJson("TG_Toll", {{"checkPoint", true}}));
    WriteTemplate("TG/Finish", TriggerJson("TG_Finish", {{"endPackRoad", true}}));
    // reUsable keeps this trigger alive after a contact, so one instance can serve several
    // contacts in a row.
    WriteTemplate("TG/Slow", TriggerJson("TG_Slow", {{"slowMotion", true},
                                                     {"timerStart", 0.1},
                                                     {"timerEnd", 2},
                                                     {"slowValue", 0.3},
                                                     {"reUsable", true}}));
    WriteTemplate("TG/OverTake",
                  TriggerJson("TG_OverTake", {{"overTake", true}, {"reUsable", true}}, {6, 2, 4}));
    // Width 6 around offset 3 makes a road from x 0 to 6. The zone is 20 long and centred at local
    // z -40, so it covers -50 to -30, the first fifth of the piece.
    json narrow = PieceJson("TG_Narrow", "Middle", 100, {{"width", 6}, {"offset", 3}});
    narrow["children"] =
        json::array({{{"$res", "TG/WidthZone"}, {"name", "WidthZone"}, {"position", {0, 1, -40}}}});
    WriteTemplate("TG/WidthZone",
                  TriggerJson("TG_WidthZone", {{"roadWidthChange", true}, {"reUsable", true}}, {14, 4, 20}));
    WriteTemplate("TG/Narrow", narrow);
    WriteTemplate("TG/Car", CarJson("Traffic_TG", true));
    // Apart from the name, this is the same template as TG/Car, with the same lenght of 5. A
    // different kind of death can therefore come only from the name.
    WriteTemplate("TG/Truck", CarJson("Truck_TG", true));
    WriteTemplate("TG/Plain", CarJson("Traffic_Plain", false));
  }

  void SetUp() override {
    // The base set-up must run first, as the collider is hung under the bike it provides.
    WorldTest::SetUp();
    platform::GameObject* t = platform::GameObject::Create("Touch", bike->transform());
    t->tag = "Player";
    touch = t->AddComponent<platform::BoxCollider>();
  }

  TriggerController* At(const std::string& templ, float z, float x = 0.f) {
    return Place("TG/" + templ, z, x)->GetComponent<TriggerController>();
  }

  // A second bike, as an online rider's mirror.
  platform::Collider* RemoteBike() {
    // The remote bike is a separate object with its own PlayerManager, marked as a network rider
    // and disabled so that it does not run as a second local player.
    platform::GameObject* go = platform::GameObject::Create("Remote");
    go->tag = "Player";
    go->AddComponent<platform::CapsuleCollider>();
    PlayerManager* remote = go->AddComponent<PlayerManager>();
    remote->set_enabled(false);
    remote->PStatus = PlayerStatus::Network;
    // Points the shared instance back at the local bike, in case adding a second PlayerManager
    // took it over.
    PlayerManager::instance.Reset(bike);
    return go->AddComponent<platform::BoxCollider>();
  }

  // The bike's body for contacts through the physics world.
  void PhysicalBike() {
    touch->set_enabled(false);  // one body, so contacts count once
    auto* rb = bike->gameObject()->AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, so the body reports contacts but is moved only through its
    // transform.
    rb->set_isKinematic(true);
    rb->set_useGravity(false);
    auto* box = bike->gameObject()->AddComponent<platform::BoxCollider>();
    // With a height of 1.4 and its centre at 0.7, the box stands on the bike's origin instead of
    // sinking half into the ground.
    box->set_size({0.8f, 1.4f, 2.f});
    box->set_center({0.f, 0.7f, 0.f});
    // The layer decides which triggers the body can meet, so contacts depend on it as well as on
    // the collider.
    bike->gameObject()->layer = platform::LayerMask::NameToLayer("Player");
  }
};

TEST_F(TriggerTest, CoinTouchedThroughPhysics) {
  PhysicalBike();
  // The coin's box reaches from z 9 to 11 and the bike's from 4 to 6, so nothing may be earned
  // until the coin is moved.
  TriggerController* coin = At("Coin", 10.f);  // the bike stands at z 5
  engine->RunFrames(3);
  EXPECT_EQ(manager->earnedCoins, 0);
  coin->transform()->set_position({0.f, 0.5f, 5.f});
  const bool touched = engine->RunUntil([&] { return manager->earnedCoins > 0; }, 10);
  ASSERT_TRUE(touched);
  // Exactly one coinAmount: a contact that was counted twice would give 6.
  EXPECT_EQ(manager->earnedCoins, 3);
  engine->RunFrames(1);
  EXPECT_EQ(platform::Engine::Current()->Find("TG_Coin(Clone)"), nullptr);  // consumed
}

TEST_F(TriggerTest, PickUpsRewardTheLocalBikeAndAnyBikeConsumesThem) {
  // The HUD's wheelie charges, its brake button and the nitro ring, all cleared.
  HUDPage* hud = HUDPage::Instance();
  FeedbackPopUp* feedback = FeedbackPopUp::Instance();
  ASSERT_TRUE(hud && feedback && hud->specialBrake && feedback->nitroTimerImg);
  // The large negative amount empties the counter. The later check for exactly 1 after one pick-up
  // relies on the count stopping at 0 instead of going below it.
  hud->SpecialMovementBtnAdd(-10000000);
  hud->EnableSpecialBrakeBtn(false);
  feedback->FeedBackItemsSetOff();
  // These helpers turn counters and visible buttons into numbers, so that a single sum can show
  // that nothing was given.
  auto move = [&] { return hud->specialMoveCount; };
  auto brake = [&] { return hud->specialBrake->gameObject()->activeSelf() ? 1 : 0; };
  auto timer = [&] { return feedback->nitroTimerImg->gameObject()->activeSelf() ? 1 : 0; };
  // Starts below full so that healing shows: 50 plus the template's 25 gives the 75 checked at the
  // end.
  bike->playerHealth = 50.f;
  const char* kinds[] = {"Shield", "Nitro", "Health", "Move", "Brake", "Coin"};
  platform::Collider* remote = RemoteBike();
  float z = 20.f;
  for (const char* kind : kinds) {
    // A remote rider's bike consumes it and nobody is rewarded.
    TriggerController* taken = At(kind, z += 5.f);
    taken->OnTriggerEnter(*remote);
    EXPECT_TRUE(taken->gameObject()->destroyRequested()) << kind;
    // The object itself goes at the end of the frame, so the collider is switched off at once to
    // keep a second contact in the same frame from using the pick-up again.
    EXPECT_FALSE(taken->GetComponent<platform::Collider>()->enabled()) << kind;
    EXPECT_FALSE(taken->isPlayer);
  }
  // The sum covers all six kinds, so a reward wrongly given for a remote rider shows up here
  // before the local bike collects its own.
  EXPECT_EQ(bike->shieldStarts + bike->nitroStarts + bike->healStarts + move() + brake() + timer() +
                manager->earnedCoins,
            0);

  for (const char* kind : kinds) {
    TriggerController* mine = At(kind, z += 5.f);
    mine->OnTriggerEnter(*touch);
    EXPECT_TRUE(mine->gameObject()->destroyRequested()) << kind;
    EXPECT_TRUE(mine->isPlayer);
  }
  EXPECT_EQ(bike->shieldActivateCount, 1);
  EXPECT_TRUE(bike->shieldState);
  EXPECT_EQ(bike->nitroStarts, 1);
  EXPECT_FLOAT_EQ(bike->nitroCurrentPower, 12.f);
  EXPECT_FLOAT_EQ(bike->nitroTimer, 6.f);
  EXPECT_EQ(timer(), 1);
  EXPECT_FLOAT_EQ(feedback->nitroTimerImg->color().a, 0.7f);
  EXPECT_FLOAT_EQ(bike->playerHealth, 75.f);
  ASSERT_NE(bike->healthVisualEffect, nullptr);
  EXPECT_TRUE(bike->healthVisualEffect->activeSelf());
  EXPECT_EQ(move(), 1);
  EXPECT_EQ(brake(), 1);
  EXPECT_EQ(manager->earnedCoins, 3);
}

TEST_F(TriggerTest, CollectItemCountsForAnyBike) {
  HUDPage* hud = HUDPage::Instance();
  ASSERT_TRUE(hud && hud->collectItem.collectedItemsTxt);
  hud->collectItem.collectedItemsTxt->set_text("");
  // Unlike the pick-ups above, a remote rider's contact adds to the same count, so the two
  // contacts give 2.
  At("Collect", 20.f)->OnTriggerEnter(*RemoteBike());
  At("Collect", 25.f)->OnTriggerEnter(*touch);
  EXPECT_EQ(manager->CollectedItem, 2);
  const MatchBase* match = GameRaceGroup::Match();
  const int target = match ? match->CollectItemTarget : 0;
  // While the target is above 2 the text shows progress, for example 2/5. Once the target is
  // reached, or with no match and so a target of 0, it reads OK.
  EXPECT_EQ(hud->collectItem.collectedItemsTxt->text(), target > 2 ? "2/" + std::to_string(target) : "OK")
      << "the HUD's counter shows the count";
}

TEST_F(TriggerTest, RoadWidthBlendsAcrossTheZoneAndEndsOnThePiecesLimits) {
  // The blend starts from these values, width 12 and offset 0, so they have to be set before the
  // bike enters the zone.
  manager->previousRoadPackParam = {12.f, 0.f, 0.f};
  platform::GameObject* piece = Place("TG/Narrow", 100.f);  // zone spans world z 50 .. 70
  // The zone needs a frame before it knows the piece it leads to, which the check on newRoadPack
  // confirms.
  engine->RunFrames(1);
  TriggerController* zone =
      piece->transform()->Find("WidthZone")->gameObject()->GetComponent<TriggerController>();
  ASSERT_NE(zone->newRoadPack, nullptr);
  zone->OnTriggerEnter(*touch);
  EXPECT_TRUE(zone->roadWidthFlag);
  EXPECT_TRUE(bike->changingWeidthState);
  EXPECT_TRUE(zone->GetComponent<platform::Collider>()->enabled());  // width zones stay armed
  // The limit goes from 12 / 2 = 6 to 6 / 2 = 3 and the offset from 0 to 3, in step with the way
  // through the zone. At z 55 a quarter is done: 6 - 0.75 = 5.25 and 0.75. Before the zone, at 45,
  // the starting values hold.
  const struct {
    float bikeZ, limit, offset;
  } cases[] = {
      {45.f, 6.f, 0.f}, {50.f, 6.f, 0.f}, {55.f, 5.25f, 0.75f}, {60.f, 4.5f, 1.5f}, {70.f, 3.f, 3.f}};
  for (const auto& c : cases) {
    bike->transform()->set_position({0.f, 0.f, c.bikeZ});
    // The limits are updated frame by frame, so each new position needs a frame before it is read.
    engine->RunFrames(1);
    EXPECT_NEAR(manager->sideMoveLimit, c.limit, 1e-4) << c.bikeZ;
    EXPECT_NEAR(manager->sideMoveOffset, c.offset, 1e-4) << c.bikeZ;
  }
  // Out of the zone (the physics world reports the exit).
  bike->transform()->set_position({0.f, 0.f, 80.f});
  engine->RunFrames(3);
  EXPECT_FALSE(zone->roadWidthFlag);
  EXPECT_FALSE(bike->changingWeidthState);
  // Leaving replaces the blended value: the final limit also takes off the bike's width, which the
  // blend does not.
  EXPECT_NEAR(manager->sideMoveLimit, (6.f - bike->playerWidth) * 0.5f, 1e-4);
  EXPECT_NEAR(manager->sideMoveOffset, 3.f, 1e-4);
  // The piece's own width and offset are stored as the starting point for the next width zone.
  EXPECT_EQ(manager->previousRoadPackParam, platform::Vector3(6.f, 3.f, 0.f));
}

TEST_F(TriggerTest, TollCheckPointScoresHealsAndSlowsBySpeed) {
  // The factors fit a straight line from 1 at speed 120 down to 0.5 at 240, held at both ends: 180
  // is halfway and gives 0.75, while 300 still gives 0.5.
  const struct {
    float speed, factor;
  } cases[] = {{240.f, 0.5f}, {300.f, 0.5f}, {180.f, 0.75f}, {120.f, 1.f}, {60.f, 1.f}};
  float z = 20.f;
  for (const auto& c : cases) {
    Speed(c.speed);
    // Health and the checkPoint flag are reset in each round, so every toll has to heal from 50 to
    // 60 and raise the flag by itself.
    bike->playerHealth = 50.f;
    bike->checkPoint = false;
    At("Toll", z += 5.f)->OnTriggerEnter(*touch);
    EXPECT_FLOAT_EQ(bike->playerHealth, 60.f);  // the toll heals 10
    EXPECT_TRUE(bike->checkPoint);              // and plays the toll animation
    EXPECT_TRUE(manager->SlowMotionRunning()) << c.speed;
    // HeldSlowScale also ends the slow motion, so the next case starts at normal speed and
    // SlowMotionRunning says something about that case alone.
    EXPECT_NEAR(HeldSlowScale(), c.factor, 0.02f) << c.speed;
  }
  EXPECT_EQ(bike->healStarts, 5);
  EXPECT_EQ(manager->passedCheckpoint, 5);
}

TEST_F(TriggerTest, FinishLineEndsTheRaceForEveryBike) {
  GameRaceGroup* race = fixture::RunningRace();
  // Set to true so that the false expected after the contact can only come from the finish line.
  race->start = true;
  TriggerController* finish = At("Finish", 20.f);
  finish->OnTriggerEnter(*touch);
  EXPECT_TRUE(bike->RaceEndStop);  // the bike took its end pose
  EXPECT_FALSE(race->start);       // the race controller ended the race
  // The first race is removed, and a frame run to let it go, before the online race is created and
  // takes its place.
  platform::Destroy(race->gameObject());
  engine->RunFrames(1);
  EXPECT_TRUE(finish->GetComponent<platform::Collider>()->enabled());  // finish lines stay armed
  EXPECT_FALSE(finish->gameObject()->destroyRequested());

  // Online: the local bike ends its own race, a remote one is marked finished.
  GameRaceGroup::MultiPlayersPassed = 0;
  GameMultiplayerGroup* online = platform::GameObject::Create("Online")->AddComponent<GameMultiplayerGroup>();
  online->start = true;
  bike->RaceEndStop = false;
  manager->gameMode = Manager::GameType::Multiplayer;
  platform::LogCapture log;
  platform::Collider* remote = RemoteBike();
  PlayerManager* remoteBike = remote->GetComponent<PlayerManager>();
  // The remote rider crosses first on purpose. The local race must still be running afterwards,
  // and the local bike then gets rank 1, since the rank counts the riders already through and
  // starts at 0.
  finish->OnTriggerEnter(*remote);
  EXPECT_TRUE(remoteBike->RaceEndStop);  // the remote bike ended its race here
  EXPECT_TRUE(online->start);
  finish->OnTriggerEnter(*touch);
  EXPECT_FALSE(online->start);
  EXPECT_EQ(online->myRank, 1) << "one rider crossed before the local bike";
  EXPECT_TRUE(bike->RaceEndStop);
  EXPECT_TRUE(log.Contains("New player passed 'Remote' 1"));
  EXPECT_TRUE(log.Contains("New player passed '" + bike->gameObject()->name + "' 2"));
  manager->gameMode = Manager::GameType::TimeTrial;
}

TEST_F(TriggerTest, OvertakeSensorCountsCarsLeavingIt) {
  TriggerController* sensor = At("OverTake", 40.f);
  platform::GameObject* car = Place("TG/Plain", 40.f);
  // Lets physics register the car inside the sensor first; without an entry there would be no exit
  // to count.
  engine->RunFrames(3);
  // The sensor is 4 long around z 40, so a car at 80 is well clear of it.
  car->transform()->set_position({0.f, 0.f, 80.f});
  engine->RunFrames(3);
  EXPECT_EQ(manager->overTake, 1);
  EXPECT_GT(bike->timer.counterOverTake, 0);

  bike->carHit = true;  // just hit a car: no combo
  // The car goes in and out a second time with carHit set, and the count must stay at the 1 from
  // the first pass.
  car->transform()->set_position({0.f, 0.f, 40.f});
  engine->RunFrames(3);
  car->transform()->set_position({0.f, 0.f, 80.f});
  engine->RunFrames(3);
  EXPECT_EQ(manager->overTake, 1);
  (void)sensor;
}

TEST_F(TriggerTest, SlowMotionOnlyForTheLocalBikeOutsideOnlineRaces) {
  int slows = 0;
  // Counts a slow motion if one is running and then ends it, so one contact cannot be mistaken for
  // the next.
  auto count = [&] {
    if (manager->SlowMotionRunning()) ++slows;
    EndSlowMotion();
  };
  TriggerController* slow = At("Slow", 20.f);
  bike->timer.lastSlowTime = -1000.f;  // the bike's slow-motion cool-down has passed
  slow->OnTriggerEnter(*touch);
  EXPECT_NEAR(HeldSlowScale(), 0.3f, 0.02f);
  // HeldSlowScale has already ended the first slow motion, so count() could not see it any more;
  // the tally is set by hand instead.
  slows = 1;
  slow->OnTriggerEnter(*RemoteBike());
  count();
  EXPECT_EQ(slows, 1);
  bike->jumpingState = true;
  slow->OnTriggerEnter(*touch);
  count();
  EXPECT_EQ(slows, 1);
  bike->jumpingState = false;
  manager->gameMode = Manager::GameType::Multiplayer;
  slow->OnTriggerEnter(*touch);
  count();
  EXPECT_EQ(slows, 1);
  manager->gameMode = Manager::GameType::TimeTrial;
}

TEST_F(TriggerTest, RivalsTakeNearNitrosAndShieldsAndCrossTheFinish) {
  platform::GameObject* rival = platform::GameObject::Create("Rival");
  rival->tag = "Enemy";
  platform::Collider* rivalBody = rival->AddComponent<platform::BoxCollider>();
  EnemyController* rider = rival->AddComponent<EnemyController>();
  GameRaceGroup* race = fixture::RunningRace();
  race->start = true;
  // Each kind is placed once near and once far. The nitro at 50 and the shield at 60 are taken,
  // while those at 150 and 120 must stay on the road for others.
  TriggerController* nearNitro = At("Nitro", 50.f);
  TriggerController* farNitro = At("Nitro", 150.f);
  TriggerController* farShield = At("Shield", 120.f);
  nearNitro->OnTriggerEnter(*rivalBody);
  farNitro->OnTriggerEnter(*rivalBody);
  farShield->OnTriggerEnter(*rivalBody);
  At("Shield", 60.f)->OnTriggerEnter(*rivalBody);
  At("Finish", 70.f)->OnTriggerEnter(*rivalBody);
  EXPECT_TRUE(rider->nitroState);
  EXPECT_TRUE(rider->shield);
  EXPECT_TRUE(nearNitro->gameObject()->destroyRequested());
  EXPECT_FALSE(farNitro->gameObject()->destroyRequested());
  EXPECT_FALSE(farShield->gameObject()->destroyRequested());
  EXPECT_EQ(race->myRank, 1);  // one rival crossed before the bike
  // The rider's EndGame is read after a short wait rather than straight after the contact, because
  // it need not be set at once.
  engine->RunFor(0.4);
  EXPECT_TRUE(rider->EndGame);  // and stopped riding
}

TEST_F(TriggerTest, NitrosThatComeAndGo) {
  int active = 0;
  // The fixed seed makes the number of active nitros the same on every run.
  MuRandom::Init(77);
  for (int i = 0; i < 200; ++i)
    active += At("RandomNitro", 20.f + static_cast<float>(i))->gameObject()->activeSelf();
  // With an even chance about 100 of 200 stay active. The spread is about 7, so the bounds 70 and
  // 130 lie more than four times that away.
  EXPECT_GT(active, 70);
  EXPECT_LT(active, 130);

  // A reference, not a copy, so the settings written below reach the running race itself.
  MatchBase& match = fixture::RunningRace()->currentMatch;
  match.CustomSetting = true;
  match.NoPowerup = true;
  // The trigger is read right after it is made, and a new one is placed after the flag changes,
  // because the choice falls at creation.
  EXPECT_FALSE(At("SyncNitro", 20.f)->gameObject()->activeSelf());
  match.NoPowerup = false;
  EXPECT_TRUE(At("SyncNitro", 30.f)->gameObject()->activeSelf());
}

// Adds nothing to the fixture; it gives the tests of lethal zones a suite name of their own.
class LethalZoneTest : public TriggerTest {};

TEST_F(LethalZoneTest, BikeMustStayThreeStepsAndTrucksKillSideways) {
  PhysicalBike();
  manager->finishedGame = false;
  for (const char* templ : {"TG/Car", "TG/Truck"}) {
    // The death kind, health and finished flag are reset in each round, as the death from the
    // first vehicle would otherwise carry over to the second.
    bike->deathKind.clear();
    bike->playerHealth = 100.f;
    manager->finishedGame = false;
    platform::GameObject* car = Place(templ, 40.f);
    engine->RunFrames(2);
    DeadCollider* zone = car->GetComponentInChildren<DeadCollider>();
    ASSERT_NE(zone, nullptr);
    // The car is put right on the bike and stays there, so the contact lasts long enough for the
    // zone's counter to run.
    car->transform()->set_position(bike->transform()->position());
    ASSERT_TRUE(engine->RunUntil([&] { return zone->counter >= 1; }, 20));
    EXPECT_TRUE(bike->deathKind.empty()) << templ;  // a touch is not yet a death
    ASSERT_TRUE(engine->RunUntil([&] { return !bike->deathKind.empty(); }, 20)) << templ;
    // The counter ends at exactly 3, and the zone has switched itself off, so the same zone cannot
    // kill again while the bodies still overlap.
    EXPECT_EQ(zone->counter, 3);
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    EXPECT_EQ(bike->deathKind, std::string(templ) == "TG/Truck" ? "side" : "head-on");
    // The vehicle is removed and a frame run, so it no longer overlaps the bike when the next one
    // arrives.
    platform::Destroy(car);
    engine->RunFrames(1);
  }
}

TEST_F(LethalZoneTest, CarTouchingAZoneIsWreckedAndNothingHappensOnceTheRunIsOver) {
  manager->finishedGame = false;
  platform::GameObject* car = Place("TG/Car", 40.f);
  platform::GameObject* other = Place("TG/Plain", 80.f);
  engine->RunFrames(2);
  // The reference turns empty when the component is destroyed, so the check below can accept both
  // outcomes: marked dead, or already gone.
  platform::Ref<Health> otherHealth(other->GetComponent<Health>());
  ASSERT_TRUE(otherHealth);
  // Half a unit to the side still leaves the other car's body, 1.8 wide, overlapping the zone, 1.6
  // wide.
  other->transform()->set_position(car->transform()->position() + platform::Vector3(0.5f, 0.f, 0.f));
  engine->RunFrames(4);
  EXPECT_TRUE(!otherHealth || otherHealth->dead());  // wrecked, and gone with a full destruction
  EXPECT_TRUE(bike->deathKind.empty());

  // The same contact is repeated with the run over. A new car is needed as the other one has been
  // wrecked, and this time it must survive.
  manager->finishedGame = true;
  platform::GameObject* third = Place("TG/Plain", 120.f);
  engine->RunFrames(2);
  platform::Ref<Health> thirdHealth(third->GetComponent<Health>());
  third->transform()->set_position(car->transform()->position() + platform::Vector3(-0.5f, 0.f, 0.f));
  engine->RunFrames(4);
  ASSERT_TRUE(thirdHealth);
  EXPECT_FALSE(thirdHealth->dead());
}

TEST_F(LethalZoneTest, GhostBikeIsSpared) {
  PhysicalBike();
  manager->finishedGame = false;
  bike->GhostMode = true;
  platform::GameObject* car = Place("TG/Car", 40.f);
  engine->RunFrames(2);
  car->transform()->set_position(bike->transform()->position());
  engine->RunFrames(10);
  EXPECT_TRUE(bike->deathKind.empty());
  // The counter stays at 0, so a ghost's contact is not counted at all, rather than counted and
  // then forgiven at the third step.
  EXPECT_EQ(car->GetComponentInChildren<DeadCollider>()->counter, 0);
}

}  // namespace
}  // namespace game::testing_world
