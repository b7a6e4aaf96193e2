// Traffic vehicles: the shipped templates, seeded creation against unseeded first-frame
// draws, the speed model, the look-ahead brake, the hand-over to the next piece and the stop
// where the built road ends, the sync speed, facing on two-way roads and the warning arrow.
#include <filesystem>

#include "WorldFixture.h"
#include "gameplay/world/Health.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace game::testing_world {
namespace {

// Writes small car, block and road-piece templates, then checks how vehicles draw their speed,
// drive, brake, change pieces and face. Car tests put a vehicle under a road piece and run frames
// so that its first-frame setup is over before they overwrite speeds. Several then stop the car's
// coroutines and call CheckingMovementStep by hand, so one call is exactly one look-ahead. Pieces
// are placed by their centre, so a car's local z runs from minus to plus half the piece's length.
// One test leaves the small templates aside and builds the shipped ones from disk, checking tags,
// layers and zones.
class TrafficTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    // Builds a complete car from defaults plus the fields a test wants to differ. The equal
    // moveSpeed bounds of 10 and the zero minMaxOffset leave the random draws no room, so tests
    // can rely on exact speeds and lanes.
    auto car = [](const std::string& name, json extra) {
      json comp = {{"type", "ObstacleProperty"}, {"moveSpeed", {10, 10}}, {"lenght", 5},      {"weight", 1},
                   {"directional", true},        {"trigger", 4096},       {"minMaxOffset", 0}};
      // An extra field replaces the default of the same key as a whole: passing moveSpeed {4, 20}
      // drops {10, 10} rather than merging with it.
      for (auto& [k, v] : extra.items()) comp[k] = v;
      return json{
          {"name", name},
          {"tag", "Car"},
          {"layer", 10},
          {"components",
           json::array({comp,
                        {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                        {{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4}}, {"center", {0, 0.8, 0}}}})},
          {"children", json::array({{{"name", "Arrow"}}})}};
    };
    WriteTemplate("TT/Car", car("TT_Car", json::object()));
    WriteTemplate("TT/Sync",
                  car("TT_Sync", {{"syncSpeed", true}, {"moveSpeed", {10, 12}}, {"directional", false}}));
    WriteTemplate("TT/Arrowed",
                  car("TT_Arrowed", {{"arrowGuide", {{"$ref", "Arrow"}}}, {"directional", false}}));
    json painted = platform::json::parse(R"({"name":"Arrow","components":[{"type":"MeshRenderer",
        "mesh":{"shape":"box"},"material":{"shader":"Standard"}}]})");
    // This car opens the ranges the others keep shut: speed from 4 to 20, a mirror flip, three
    // paints and a sideways shift of up to 0.4, so a draw has something to show.
    json p = car("TT_Painted", {{"moveSpeed", {4, 20}},
                                {"flippAble", true},
                                {"CarColor", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                                {"mainColor", json::array({{{"$ref", "Arrow"}}})},
                                {"minMaxOffset", 0.4}});
    // The default Arrow child has no components. It is swapped for one with a MeshRenderer because
    // mainColor refers to Arrow and the test reads the paint from that renderer's material.
    p["children"] = json::array({painted});
    WriteTemplate("TT/Painted", p);
    // The block shares the cars' layer 10 but carries no ObstacleProperty, so a look-ahead can hit
    // it without finding a vehicle.
    WriteTemplate("TT/Block",
                  json{{"name", "TT_Block"},
                       {"layer", 10},
                       {"components", json::array({{{"type", "BoxCollider"}, {"size", {3, 2, 1}}}})}});
    WriteTemplate("TT/Piece", PieceJson("TT_Piece", "Middle", 100));
    // Width 6 around offset 6 gives a road from 6 - 3 = 3 to 6 + 3 = 9, which leaves lanes on the
    // left without road.
    WriteTemplate("TT/Narrow", PieceJson("TT_Narrow", "Middle", 100, {{"width", 6}, {"offset", 6}}));
  }

  // The position is local to the piece: z -20 on a piece centred at 100 is world z 80. No frame
  // has run when this returns, so the values seen then are those set at creation.
  ObstacleProperty* CarOn(RoadPackController* piece, const std::string& templ, platform::Vector3 local) {
    platform::GameObject* go = platform::Resources::Instantiate(templ, piece->transform());
    go->transform()->set_localPosition(local);
    return go->GetComponent<ObstacleProperty>();
  }

  // The piece is centred on z. With a length of 100, one at 100 covers 50 to 150 and one at 200
  // carries on from 150 to 250, so the pair forms an unbroken road.
  RoadPackController* PieceAt(float z, const std::string& path = "TT/Piece") {
    return Place(path, z)->GetComponent<RoadPackController>();
  }
};

TEST_F(TrafficTest, ShippedTemplatesBuildCleanlyWithTheirTagsLayersAndZones) {
  namespace fs = std::filesystem;
  const fs::path res(NL_RESOURCES_DIR);
  std::vector<std::string> paths;
  for (const char* folder : {"Traffic", "Pickups", "Roads"})
    for (const auto& e : fs::recursive_directory_iterator(res / folder))
      if (e.path().extension() == ".json")
        paths.push_back(fs::relative(e.path(), res).replace_extension().string());
  // Guards the loop below, which would pass without checking anything if the folders yielded no
  // templates.
  ASSERT_GT(paths.size(), 50u);
  const int car = platform::LayerMask::NameToLayer("Car");
  const int trigger = platform::LayerMask::NameToLayer("Trigger");
  const int riderTrigger = platform::LayerMask::NameToLayer("RiderTrigger");
  // A layer name that is not known gives a negative index, so this must hold before the index is
  // used in the collision checks.
  ASSERT_GE(riderTrigger, 0);
  // Traffic cars meet the triggers that hear about them, and never those only riders set off.
  EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(car, trigger));
  EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(car, riderTrigger));
  for (const char* rider : {"Player", "Enemy"})
    EXPECT_FALSE(
        platform::Physics::GetIgnoreLayerCollision(platform::LayerMask::NameToLayer(rider), riderTrigger))
        << rider;
  for (const std::string& path : paths) {
    // A new capture for each template ties a logged error to the path that caused it.
    platform::LogCapture log;
    platform::GameObject* go = platform::Resources::Instantiate(path, Root());
    ASSERT_NE(go, nullptr) << path;
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << path;
    if (auto* v = go->GetComponent<ObstacleProperty>()) {
      if (v->IsCar()) {
        EXPECT_EQ(go->tag, "Car") << path;
        EXPECT_EQ(go->layer, car) << path;
        EXPECT_NE(go->GetComponent<Health>(), nullptr) << path;
        EXPECT_NE(go->GetComponent<platform::Rigidbody>(), nullptr) << path;
        auto zones = go->GetComponentsInChildren<DeadCollider>();
        // Stops here on any other count, because the next lines read zones[0].
        ASSERT_EQ(zones.size(), 1u) << path;
        EXPECT_EQ(zones[0]->gameObject()->layer, trigger) << path;
        EXPECT_TRUE(zones[0]->GetComponent<platform::Collider>()->isTrigger()) << path;
        // A truck kills sideways: its name says so, and it is long.
        EXPECT_EQ(go->name.find("Truck") != std::string::npos, v->lenght > 10) << path;
        EXPECT_FALSE(v->CarColor.empty()) << path;
      }
      if (v->ramp) {
        EXPECT_EQ(go->tag, "Ramp") << path;
        EXPECT_TRUE(v->rampNitro) << path;
      }
    }
    if (auto* t = go->GetComponent<TriggerController>()) {
      // The overtake sensor counts the cars that leave it; every other kind acts on riders.
      EXPECT_EQ(go->layer, t->overTake ? trigger : riderTrigger) << path;
      auto* c = go->GetComponent<platform::Collider>();
      ASSERT_NE(c, nullptr) << path;
      EXPECT_TRUE(c->isTrigger()) << path;
    }
    // Destruction takes effect at the end of a frame, so one frame is run to clear this object
    // before the next template is built.
    platform::Destroy(go);
    engine->RunFrames(1);
  }
}

TEST_F(TrafficTest, CreationDrawsAreSeededAndFirstFrameDrawsAreNot) {
  RoadPackController* piece = PieceAt(100);
  struct Draws {
    float creationSpeed, firstFrameSpeed, shift;
    bool mirrored;
    platform::Color paint;
  };
  // Makes one car and reads it twice: straight after creation, and again after its first frame.
  // The seed is set just before the car is made, so whatever creation draws from MuRandom repeats
  // for the same seed.
  auto make = [&](int seed) {
    MuRandom::Init(seed);
    ObstacleProperty* v = CarOn(piece, "TT/Painted", {1.5f, 0, 0});
    Draws d;
    d.creationSpeed = v->speedMax;
    d.mirrored = v->transform()->localScale().x < 0.f;
    d.paint = v->mainColor[0]->material()->GetColor("_Color");
    engine->RunFrames(1);  // its first frame
    d.firstFrameSpeed = v->speedMax;
    // The car was placed at x 1.5, so taking that away leaves only the sideways shift.
    d.shift = v->transform()->localPosition().x - 1.5f;
    platform::Destroy(v->gameObject());
    return d;
  };
  // Both cars use the same seed. Equal creation values and a different first-frame speed show that
  // the second draw does not follow the seed; across the range 4 to 20 a chance match is very
  // unlikely.
  const Draws a = make(2024), b = make(2024);
  EXPECT_EQ(a.creationSpeed, b.creationSpeed);
  EXPECT_EQ(a.mirrored, b.mirrored);
  EXPECT_EQ(a.paint, b.paint);
  EXPECT_NE(a.firstFrameSpeed, b.firstFrameSpeed);
  EXPECT_LE(std::abs(a.shift), 0.4f + 0.01f);
  EXPECT_GE(a.firstFrameSpeed, 4.f);
  EXPECT_LE(a.firstFrameSpeed, 20.f);
}

TEST_F(TrafficTest, SpeedApproachesItsTargetAndTheCarDrivesAlongItsFacing) {
  RoadPackController* piece = PieceAt(100);
  PieceAt(200);
  ObstacleProperty* v = CarOn(piece, "TT/Car", {1.5f, 0, -20});
  engine->RunFrames(1);
  // These are set after the first frame, since that frame draws the speed anew and could overwrite
  // them.
  v->currentSpeed = 0.f;
  v->targetSpeed = 10.f;
  v->targetAcc = 3.f;
  const float z0 = v->transform()->position().z;
  const float dt = 1.f / 60.f;
  engine->RunFrames(1);
  // The speed closes a share targetAcc * dt of the gap to its target: 3 / 60 = 0.05 of 10 gives
  // 0.5. The car then moves with the new speed in the same frame, 0.5 / 60 or about 0.0083.
  const float expected = 10.f * (3.f * dt);
  EXPECT_NEAR(v->currentSpeed, expected, 1e-4);
  EXPECT_NEAR(v->transform()->position().z - z0, expected * dt, 1e-4);
}

TEST_F(TrafficTest, LookAheadBrakesStopsCloseAndSpeedsUpWhenClear) {
  RoadPackController* piece = PieceAt(100);
  PieceAt(200);
  ObstacleProperty* v = CarOn(piece, "TT/Car", {1.5f, 0, -30});
  engine->RunFrames(1);
  v->StopAllCoroutines();  // the test drives the look-ahead itself
  // Pins all three speeds so that the expected values below follow from the step alone.
  v->currentSpeed = v->targetSpeed = v->speedMax = 10.f;

  // Clear road: the target creeps back up to the top speed.
  v->targetSpeed = 5.f;
  ASSERT_TRUE(v->CheckingMovementStep());
  EXPECT_FLOAT_EQ(v->targetSpeed, 6.f);
  EXPECT_FLOAT_EQ(v->targetAcc, v->acceleration);

  // Something 20 ahead, inside the ray: brake (target falls by the current speed).
  platform::GameObject* block = Place("TT/Block", 0.f);
  block->transform()->SetParent(piece->transform(), false);
  // The car is at local z -30, so -10 puts the block 20 ahead in the same lane. No frame runs
  // between this move and the step, so the ray has to see the new pose at once.
  block->transform()->set_localPosition({1.5f, 0.5f, -10.f});
  v->targetSpeed = 10.f;
  v->currentSpeed = 4.f;
  ASSERT_TRUE(v->CheckingMovementStep());
  // Braking takes the current speed off the target: 10 - 4 = 6. The top speed stays at 10, unlike
  // in the dead stop below, which sets it to 0.
  EXPECT_FLOAT_EQ(v->targetSpeed, 6.f);
  EXPECT_FLOAT_EQ(v->targetAcc, 10.f);
  EXPECT_FLOAT_EQ(v->speedMax, 10.f);

  // Nearer than its length: it stops dead.
  block->transform()->set_localPosition({1.5f, 0.5f, -26.f});
  ASSERT_TRUE(v->CheckingMovementStep());
  EXPECT_FLOAT_EQ(v->speedMax, 0.f);
  EXPECT_FLOAT_EQ(v->currentSpeed, 0.f);
  EXPECT_EQ(v->hittedObstacle, nullptr);  // the block is no vehicle

  // Within 5 of the bike the look-ahead ends for good.
  v->transform()->set_position({1.5f, 0.f, 4.f});
  EXPECT_FALSE(v->CheckingMovementStep());
}

TEST_F(TrafficTest, CarJumpsBackFromAStoppedVehicleRightAhead) {
  RoadPackController* piece = PieceAt(100);
  PieceAt(200);
  ObstacleProperty* behind = CarOn(piece, "TT/Car", {1.5f, 0, -30});
  // The centres are 3.5 apart, under the lenght of 5, so the car behind treats this one as right
  // ahead.
  ObstacleProperty* stopped = CarOn(piece, "TT/Car", {1.5f, 0, -26.5f});
  engine->RunFrames(1);
  behind->StopAllCoroutines();
  stopped->StopAllCoroutines();
  // Set after the first frame, which draws speedMax, so that the vehicle really counts as stopped.
  stopped->speedMax = 0.f;
  const float z0 = behind->transform()->position().z;
  ASSERT_TRUE(behind->CheckingMovementStep());
  EXPECT_EQ(behind->hittedObstacle.get(), stopped);
  // The car stood at world z 100 - 30 = 70 and is expected at 65.
  EXPECT_NEAR(behind->transform()->position().z, z0 - 5.f, 1e-3);  // back by its length
}

TEST_F(TrafficTest, HandsOverToTheNextPieceAndStopsWhereTheRoadEnds) {
  RoadPackController* first = PieceAt(100);
  RoadPackController* second = PieceAt(200);
  ObstacleProperty* v = CarOn(first, "TT/Car", {1.5f, 0, 0});
  engine->RunFrames(1);
  v->StopAllCoroutines();  // the test drives the look-ahead itself
  v->transform()->set_localPosition({1.5f, 0, 40});
  ASSERT_EQ(v->currentRoadPack.get(), first);
  ASSERT_TRUE(v->CheckingMovementStep());  // 40 + 25 lies past the piece's half length
  EXPECT_EQ(v->currentRoadPack.get(), second);
  EXPECT_EQ(v->transform()->parent(), second->transform());
  EXPECT_FALSE(v->forceStop);
  EXPECT_NEAR(v->transform()->position().z, 140.f, 1e-2);  // the world pose is kept

  // At the end of the last piece: no road ahead, so it brakes and stays stopped.
  v->transform()->set_localPosition({1.5f, 0, 40});
  v->currentSpeed = 8.f;
  v->targetSpeed = 8.f;
  ASSERT_TRUE(v->CheckingMovementStep());
  EXPECT_TRUE(v->forceStop);
  // The same braking rule as for an obstacle: 8 - 8 = 0.
  EXPECT_FLOAT_EQ(v->targetSpeed, 0.f);
  EXPECT_EQ(v->currentRoadPack.get(), second);
  const float target = v->targetSpeed;
  ASSERT_TRUE(v->CheckingMovementStep());  // a clear ray does not speed it up again
  EXPECT_FLOAT_EQ(v->targetSpeed, target);
  // Asking where the car is leaves the piece the bike is on alone.
  manager->currentPlayingRoadPack.Reset(first);
  v->CheckingMovementStep();
  EXPECT_EQ(manager->currentPlayingRoadPack.get(), first);
}

TEST_F(TrafficTest, NextPieceWhoseRoadDoesNotCoverTheLaneStopsTheCar) {
  RoadPackController* first = PieceAt(100);
  RoadPackController* narrow = PieceAt(200, "TT/Narrow");  // its road spans x 3 .. 9
  ObstacleProperty* v = CarOn(first, "TT/Car", {-4.5f, 0, 0});
  engine->RunFrames(1);
  v->StopAllCoroutines();
  v->transform()->set_localPosition({-4.5f, 0, 40});
  ASSERT_TRUE(v->CheckingMovementStep());
  // The car is hung under the narrow piece although its lane at x -4.5 lies outside 3 to 9, but
  // currentRoadPack stays on the first piece. Parent and currentRoadPack can therefore differ for
  // a stopped car.
  EXPECT_EQ(v->transform()->parent(), narrow->transform());
  EXPECT_TRUE(v->forceStop);
  EXPECT_EQ(v->currentRoadPack.get(), first);
}

TEST_F(TrafficTest, SyncSpeedFollowsTheBikeWhenCrossing) {
  Speed(100.f);
  RoadPackController* piece = PieceAt(100);
  ObstacleProperty* v = CarOn(piece, "TT/Sync", {10.f, 0, -40});  // world (10, 0, 60)
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(v->GetSyncSpeed(), 0.f);  // facing along the road
  // A yaw of 90 turns the car across the road. The world position is then set again because the
  // frame above may have moved it.
  v->transform()->set_localEulerAngles({0, 90, 0});
  v->transform()->set_position({10.f, 0.f, 60.f});
  // Sideways distance over distance ahead, times the bike's speed and two factors: 10 / 60 * 100 *
  // 0.5 * 0.6 = 5. The loop accepts 3 to 9 and asks fifty times, as the answer may vary between
  // calls.
  const float base = 10.f / 60.f * 100.f * 0.5f * 0.6f;
  for (int i = 0; i < 50; ++i) {
    const float s = v->GetSyncSpeed();
    EXPECT_GE(s, base - 2.f);
    EXPECT_LE(s, base + 4.f);
  }
  EXPECT_EQ(v->rayRange, 2);
  v->transform()->set_position({10.f, 0.f, 20.f});  // under 30 ahead
  EXPECT_FLOAT_EQ(v->GetSyncSpeed(), 0.f);
}

TEST_F(TrafficTest, DirectionalVehiclesFaceTheBikeLeftOfTheCentreLine) {
  RoadPackController* piece = PieceAt(100);
  const platform::Prefab car{"TT/Car"};
  platform::GameObject* left = piece->SpawnObstacle(car, -6.f, 0, 0, true);
  platform::GameObject* right = piece->SpawnObstacle(car, 3.f, 0, 10, true);
  // The template itself is directional, so this car shows that the flag passed to SpawnObstacle
  // must be set as well.
  platform::GameObject* notDirectional = piece->SpawnObstacle(car, -6.f, 0, 20, false);
  EXPECT_NEAR(left->transform()->forward().z, -1.f, 1e-4);
  EXPECT_NEAR(right->transform()->forward().z, 1.f, 1e-4);
  EXPECT_NEAR(notDirectional->transform()->forward().z, 1.f, 1e-4);
  // Changed after the first three spawns, as the facing is chosen when a vehicle is spawned.
  piece->doubleSide = false;
  platform::GameObject* oneWay = piece->SpawnObstacle(car, -6.f, 0, 30, true);
  EXPECT_NEAR(oneWay->transform()->forward().z, 1.f, 1e-4);
}

TEST_F(TrafficTest, WreckRollsOnForASecondAtHalfTheScrollSpeed) {
  Speed(100.f);  // the world scrolls at 24 a second
  platform::GameObject* wreck = platform::Resources::Instantiate("Traffic/Wreck_Car", Root());
  ASSERT_NE(wreck, nullptr);
  wreck->transform()->set_localPosition({0.f, 0.f, 50.f});
  engine->RunFrames(1);
  const float z0 = wreck->transform()->localPosition().z;
  engine->RunFor(0.5);
  // Half of 24 is 12 a second, so half a second should cover 6. By the second reading 1.5 seconds
  // have passed and the roll is over.
  EXPECT_NEAR(wreck->transform()->localPosition().z - z0, 12.f * 0.5f, 0.3f);
  engine->RunFor(1.0);
  const float stopped = wreck->transform()->localPosition().z;
  engine->RunFor(0.5);
  EXPECT_FLOAT_EQ(wreck->transform()->localPosition().z, stopped);
}

TEST_F(TrafficTest, WarningArrowGrowsAsTheVehicleNears) {
  RoadPackController* piece = PieceAt(0);
  ObstacleProperty* v = CarOn(piece, "TT/Arrowed", {1.5f, 0, 20});
  // Set before the first frame draws a speed from this range, so the car stays at z 20 and the
  // arrow's scale should be about 20 / 50 = 0.4.
  v->moveSpeed = {0.f, 0.f};
  engine->RunFrames(12);  // at least one 11th frame
  const float s = v->arrowGuide->localScale().x;
  EXPECT_NEAR(s, v->arrowGuide->position().z / 50.f, 0.05f);
  EXPECT_LT(s, 1.f);
}

}  // namespace
}  // namespace game::testing_world
