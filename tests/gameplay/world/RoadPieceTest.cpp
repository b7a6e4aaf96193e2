// A road piece: its lane grid and counts, weighted pools, the population from its grid
// (reproducible from a seed), the occupancy rule, pick-up spacing, coin rows and the test
// the game manager removes pieces by.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "WorldFixture.h"
#include "foundation/data/MatchBase.h"
#include "platform/render/Renderer.h"

namespace game::testing_world {
namespace {

json Vehicle(const std::string& name, json fields, bool car) {
  json comp = {{"type", "ObstacleProperty"}, {"trigger", 4096}};
  for (auto& [k, v] : fields.items()) comp[k] = v;
  json comps =
      json::array({comp, {{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4}}, {"center", {0, 0.8, 0}}}});
  if (car) comps.push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
  return json{
      {"name", name},
      {"tag", "Car"},
      {"layer", 10},
      {"components", comps},
      {"children", json::array({{{"name", "Body"},
                                 {"components", json::array({{{"type", "MeshRenderer"},
                                                              {"mesh", {{"shape", "box"}}},
                                                              {"material", {{"shader", "Standard"}}}}})}}})}};
}

json Pickup(const std::string& name, json fields) {
  json comp = {{"type", "TriggerController"}};
  for (auto& [k, v] : fields.items()) comp[k] = v;
  return json{{"name", name},
              {"layer", 12},
              {"components", json::array({comp, {{"type", "SphereCollider"}, {"isTrigger", true}}})}};
}

json Res(const std::string& p) {
  return json{{"$res", "TP/" + p}};
}

class RoadPieceTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    WriteTemplate("TP/Car", Vehicle("TP_Car",
                                    {{"moveSpeed", {5, 8}},
                                     {"lenght", 5},
                                     {"weight", 3},
                                     {"directional", true},
                                     {"flippAble", true},
                                     {"CarColor", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}},
                                     {"mainColor", json::array({{{"$ref", "Body"}}})}},
                                    true));
    WriteTemplate("TP/Cone", Vehicle("TP_Cone", {{"lenght", 2}, {"weight", 2}}, false));
    WriteTemplate("TP/Segment",
                  Vehicle("TP_Segment", {{"lenght", 4}, {"weight", 1}, {"segment", true}}, false));
    json ramp = Vehicle(
        "TP_Ramp", {{"lenght", 6}, {"weight", 1}, {"ramp", true}, {"rampNitro", {{"$ref", "Nitro"}}}}, false);
    ramp["tag"] = "Ramp";
    ramp["children"].push_back({{"$res", "TP/Nitro"}, {"name", "Nitro"}, {"position", {0, 1, 2}}});
    WriteTemplate("TP/Nitro", Pickup("TP_Nitro", {{"nitro", true}, {"weight", 2}}));
    WriteTemplate("TP/Ramp", ramp);
    WriteTemplate("TP/Shield", Pickup("TP_Shield", {{"shield", true}, {"weight", 1}}));
    WriteTemplate("TP/Coin", Pickup("TP_Coin", {{"coin", true}, {"weight", 2}, {"coinAmount", 1}}));
    WriteTemplate("TP/Collect", Pickup("TP_Collect", {{"collectItem", true}, {"weight", 1}}));
    const json pools = {{"boundryMin", 1},
                        {"obstacleTemplates", json::array({Res("Car"), Res("Cone")})},
                        {"powerUpPrefbas", json::array({Res("Nitro"), Res("Shield")})},
                        {"coinGemTemplates", json::array({Res("Coin")})}};
    WriteTemplate("TP/Straight", PieceJson("TP_Straight", "Middle", 100, pools));
    WriteTemplate("TP/Long", PieceJson("TP_Long", "Middle", 150, pools));
    WriteTemplate("TP/StartPiece", PieceJson("TP_StartPiece", "Start", 100, pools));
    json flat = pools;
    flat["boundryMin"] = 0;
    WriteTemplate("TP/Unpopulated", PieceJson("TP_Unpopulated", "Middle", 100, flat));
    WriteTemplate(
        "TP/SegmentOnly",
        PieceJson("TP_SegmentOnly", "Middle", 100,
                  {{"boundryMin", 1}, {"offset", 3}, {"obstacleTemplates", json::array({Res("Segment")})}}));
  }

  RoadPackController* PlacePiece(const std::string& name, float z = 100.f) {
    platform::GameObject* go = Place("TP/" + name, z);
    return go ? go->GetComponent<RoadPackController>() : nullptr;
  }

  static std::vector<platform::GameObject*> ChildrenWith(RoadPackController* piece,
                                                         const std::string& prefix) {
    std::vector<platform::GameObject*> out;
    for (auto& ch : piece->gameObject()->children())
      if (!ch->destroyRequested() && ch->name.rfind(prefix, 0) == 0) out.push_back(ch.get());
    return out;
  }

  // What a piece's seeded population laid: cars and obstacles by the grid (lane, row,
  // length), their names and paints, and the pick-ups and coins by position.
  struct Population {
    std::vector<RoadPackController::OccupiedObstacle> occupied;
    std::vector<std::string> names;
    std::vector<std::tuple<float, float, float>> paints;
    std::vector<bool> mirrored;
    std::vector<std::tuple<std::string, float, float>> pickups;
    std::vector<float> firstFrameSpeeds;  // unseeded
    bool operator==(const Population& o) const {
      return occupied == o.occupied && names == o.names && paints == o.paints && mirrored == o.mirrored &&
             pickups == o.pickups;
    }
  };

  Population Populate(int seed) {
    manager->lastNitroInitiated.Reset();
    manager->lastShieldInitiated.Reset();
    MuRandom::Init(seed);
    RoadPackController* piece = PlacePiece("Straight");
    engine->RunFrames(4);
    Population p;
    p.occupied = piece->occupiedObstacles;
    for (auto& ch : piece->gameObject()->children()) {
      if (ch->destroyRequested()) continue;
      if (auto* v = ch->GetComponent<ObstacleProperty>()) {
        p.names.push_back(ch->name);
        p.mirrored.push_back(ch->transform()->localScale().x < 0.f);
        if (!v->mainColor.empty() && v->mainColor[0]) {
          const platform::Color c = v->mainColor[0]->material()->GetColor("_Color");
          p.paints.emplace_back(c.r, c.g, c.b);
        }
        if (v->IsCar()) p.firstFrameSpeeds.push_back(v->speedMax);
      } else if (ch->GetComponent<TriggerController>()) {
        const auto lp = ch->transform()->localPosition();
        p.pickups.emplace_back(ch->name, lp.x, lp.z);
      }
    }
    platform::Destroy(piece->gameObject());
    manager->listOfRoadpack.clear();
    engine->RunFrames(1);
    return p;
  }
};

TEST_F(RoadPieceTest, LaneGridFromWidthOffsetAndDeflection) {
  const struct {
    float width, offset;
    int deflection;
    int lanes;
    std::vector<float> xs;
    float half;
  } cases[] = {
      {12, 0, 0, 4, {-6, -3, 0, 3}, 1.5f},    {18, 0, 0, 6, {-9, -6, -3, 0, 3, 6}, 1.5f},
      {9, 1.5f, 0, 3, {3, 0, -3}, 1.5f},       // offset > 0 numbers the lanes the other way
      {12, -2, 1, 4, {-5, -2, 1, 4}, -1.5f},   // a negative offset shifts the other half lane
      {10.5f, 0, 0, 3, {-3, 0, 3}, 1.5f},      // 10.5 rounds to the even 10
      {13.5f, 0, 0, 4, {-6, -3, 0, 3}, 1.5f},  // 13.5 rounds to 14
  };
  platform::GameObject* go = platform::GameObject::Create("Grid");
  RoadPackController* piece = go->AddComponent<RoadPackController>();
  for (const auto& c : cases) {
    piece->width = c.width;
    piece->offset = c.offset;
    piece->deflectionFromBase = c.deflection;
    ASSERT_EQ(piece->coloumn(), c.lanes) << c.width;
    for (int f = 0; f < c.lanes; ++f)
      EXPECT_FLOAT_EQ(piece->LaneX(f), c.xs[static_cast<size_t>(f)]) << c.width;
    EXPECT_FLOAT_EQ(piece->HalfLane(), c.half);
  }
}

TEST_F(RoadPieceTest, CountsFollowDifficultyAndTheMatch) {
  platform::GameObject* go = platform::GameObject::Create("Counts");
  RoadPackController* piece = go->AddComponent<RoadPackController>();
  piece->width = 12;
  piece->length = 100;
  const struct {
    float difficulty;
    int obstacles;
    float powerUpChance;
  } cases[] = {{10, 1, 100}, {50, 3, 60}, {110, 5, 10}, {-30, 1, 110}, {0, 1, 110}};
  for (const auto& c : cases) {
    manager->initialDifficulty = c.difficulty;
    EXPECT_EQ(piece->maxObstacleCounter(), c.obstacles) << c.difficulty;
    EXPECT_EQ(piece->maxCarCounter(), c.obstacles) << c.difficulty;
    EXPECT_FLOAT_EQ(piece->powerUpDifficaultyChance(), c.powerUpChance) << c.difficulty;
  }
  MatchBase& match = fixture::RunningRace()->currentMatch;
  match.trafficDensity = 4;
  EXPECT_EQ(piece->maxCarCounter(), 4);
  EXPECT_EQ(piece->maxObstacleCounter(), 1);
}

TEST_F(RoadPieceTest, PoolsTakeEachTemplateByItsWeight) {
  manager->initialDifficulty = 5.f;  // below 10 the coin pool is empty
  RoadPackController* easy = PlacePiece("Straight");
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(easy->ListOfObstacle.size(), 5u);  // car 3, cone 2, in array order
  EXPECT_EQ(
      std::count(easy->ListOfObstacle.begin(), easy->ListOfObstacle.begin() + 3, platform::Prefab{"TP/Car"}),
      3);
  EXPECT_EQ(easy->ListOfPowerUp.size(), 3u);  // nitro 2, shield 1
  EXPECT_TRUE(easy->ListOfcoinGem.empty());
  EXPECT_EQ(easy->endBoundry, 50);
  manager->initialDifficulty = 35.f;
  RoadPackController* hard = PlacePiece("Straight", 300.f);
  EXPECT_EQ(hard->ListOfcoinGem.size(), 6u);  // weight 2 x difficulty tenth 3
}

TEST_F(RoadPieceTest, PopulationFollowsTheGridAndIsReproducibleFromTheSeed) {
  manager->gameMode = Manager::GameType::TimeTrial;
  manager->initialDifficulty = 60.f;
  const Population a = Populate(4242);
  const Population b = Populate(4242);
  const Population c = Populate(777);
  ASSERT_FALSE(a.names.empty());
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  // The draws of the first frame are the unseeded generator's: they differ between runs.
  ASSERT_FALSE(a.firstFrameSpeeds.empty());
  EXPECT_NE(a.firstFrameSpeeds, b.firstFrameSpeeds);

  // Every placed car or obstacle sits on a lane and a row of the grid, half a lane off.
  RoadPackController probe;
  probe.width = 12;
  probe.length = 100;
  std::vector<int> laneXs;
  for (int f = 0; f < probe.coloumn(); ++f) laneXs.push_back(static_cast<int>(probe.LaneX(f)));
  for (const auto& e : a.occupied) {
    EXPECT_NE(std::find(laneXs.begin(), laneXs.end(), e.x), laneXs.end()) << e.x;
    EXPECT_GE(e.z, -50);
    EXPECT_LT(e.z, 50);
  }
  // At difficulty 60 a 4-lane 100 m piece takes at most int(7 x 0.5) = 3 cars and 5 obstacles.
  const auto cars = std::count(a.names.begin(), a.names.end(), "TP_Car(Clone)");
  EXPECT_GE(cars, 1);
  EXPECT_LE(cars, 3);
  // A time trial above difficulty 10 lays one coin row on a 100 m middle piece.
  const auto coins = std::count_if(a.pickups.begin(), a.pickups.end(),
                                   [](const auto& p) { return std::get<0>(p) == "TP_Coin(Clone)"; });
  EXPECT_GE(coins, 1);
  EXPECT_LE(coins, RoadPackController::maxCoinInRow);
}

TEST_F(RoadPieceTest, CarsJoinThePieceAndTheManagerAndPowerUpsTakeFreePoints) {
  manager->gameMode = Manager::GameType::TimeTrial;
  manager->initialDifficulty = 60.f;
  MuRandom::Init(31);
  RoadPackController* piece = PlacePiece("Straight");
  engine->RunFrames(2);  // traffic placed, power-ups not yet
  const std::vector<platform::Vector2> freePoints = piece->emptyPoints;
  for (const auto& p : freePoints) {
    EXPECT_GT(p.y, -50.f);  // recorded inside the window
    EXPECT_LT(p.y, piece->endBoundry);
  }
  ASSERT_EQ(piece->initCarCounter, static_cast<int>(piece->CarsObstacles.size()));
  for (auto& car : piece->CarsObstacles) {
    ASSERT_TRUE(car);
    EXPECT_NE(std::find(manager->CarsObstacles.begin(), manager->CarsObstacles.end(), car),
              manager->CarsObstacles.end());
  }
  engine->RunFrames(1);  // power-ups
  for (platform::GameObject* p : ChildrenWith(piece, "TP_Nitro")) {
    const auto lp = p->transform()->localPosition();
    const platform::Vector2 point(lp.x - 1.5f, lp.z);
    EXPECT_NE(std::find(freePoints.begin(), freePoints.end(), point), freePoints.end());
  }
  EXPECT_LE(piece->PowerUpCounter, piece->maxPowerUpCount);
}

TEST_F(RoadPieceTest, OccupancyRuleAsWritten) {
  platform::GameObject* go = platform::GameObject::Create("Occupancy");
  RoadPackController* piece = go->AddComponent<RoadPackController>();
  piece->occupiedObstacles = {{-6, 0, 5}};
  piece->occupiedSegment = {{20.f, 24.f}};
  ObstacleTemplateInfo car;
  car.lenght = 4;
  ObstacleTemplateInfo segment = car;
  segment.segment = true;
  const struct {
    const ObstacleTemplateInfo* candidate;
    float x;
    int z;
    bool blocked;
  } cases[] = {
      {&car, -6, 9, true},    // same lane: |9 - 0| < 2 x 5 (the placed entry's length)
      {&car, -6, 10, false},  // ... and 10 is not
      {&car, -6, -9, true},     {&car, -3, 0, false},  // another lane
      {&car, -6.5f, 0, true},                          // the integer part of x (towards zero) is the lane
      {&segment, 3, 9, true},                          // a segment tests every entry whatever its lane
      {&segment, 3, 10, false}, {&car, 3, 18, true},   // its front (18 + 2) touches the segment's stretch
      {&car, 3, 17, false},     {&car, 3, 26, true},   // its back (26 - 2) touches it
      {&car, 3, 27, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(piece->Occupied(*c.candidate, c.x, c.z), c.blocked) << c.x << "," << c.z;
}

TEST_F(RoadPieceTest, SegmentIsPlacedFromLaneZeroAndEntersEveryLaneFromThere) {
  manager->gameMode = Manager::GameType::Race;  // no coins
  MuRandom::Init(8);
  RoadPackController* piece = PlacePiece("SegmentOnly");
  engine->RunFrames(2);
  ASSERT_GE(piece->initObstacleCounter, 1);
  ASSERT_GE(piece->occupiedObstacles.size(), 5u);
  ASSERT_FALSE(piece->occupiedSegment.empty());
  // Offset 3 numbers the lanes from the right: lane 0 lies at x 6. The lane entries are
  // i x 3 + that x, as written (so they run off the road on this piece), then the
  // segment's own entry.
  const int z = piece->occupiedObstacles[0].z;
  const std::vector<RoadPackController::OccupiedObstacle> expected = {
      {6, z, 4}, {9, z, 4}, {12, z, 4}, {15, z, 4}, {6, z, 4}};
  EXPECT_EQ(std::vector<RoadPackController::OccupiedObstacle>(piece->occupiedObstacles.begin(),
                                                              piece->occupiedObstacles.begin() + 5),
            expected);
  EXPECT_EQ(piece->occupiedSegment[0],
            platform::Vector2(static_cast<float>(z - 2), static_cast<float>(z + 2)));
  // A segment stands at the road's centre line.
  for (platform::GameObject* seg : ChildrenWith(piece, "TP_Segment"))
    EXPECT_FLOAT_EQ(seg->transform()->localPosition().x, 3.f);
}

TEST_F(RoadPieceTest, CoinRows) {
  manager->gameMode = Manager::GameType::TimeTrial;
  RoadPackController* piece = PlacePiece("Straight");  // no frame runs: it stays unpopulated
  const platform::Prefab coin{"TP/Coin"};
  const int before = manager->CollectItemCounter;
  piece->SpawnCoin(coin, 40, 1);
  std::vector<platform::GameObject*> coins = ChildrenWith(piece, "TP_Coin");
  ASSERT_EQ(coins.size(), 10u);
  for (size_t k = 0; k < coins.size(); ++k) {
    const auto lp = coins[k]->transform()->localPosition();
    EXPECT_FLOAT_EQ(lp.x, -1.5f);  // lane 1 of 4, always half a lane to the right
    EXPECT_FLOAT_EQ(lp.z, -10.f + 3.f * static_cast<float>(k));
  }
  EXPECT_EQ(piece->CoinCounter, 10);
  EXPECT_EQ(manager->CollectItemCounter, before + 10);
  piece->SpawnCoin(coin, 30, 2);  // less than 15 rows before the last row's start: skipped
  EXPECT_EQ(piece->CoinCounter, 10);
  piece->SpawnCoin(coin, 20, 2);
  EXPECT_EQ(piece->CoinCounter, 20);
  piece->SpawnCoin(coin, 95, 0);  // runs off the piece's end after two coins
  EXPECT_EQ(piece->CoinCounter, 22);

  RoadPackController* start = PlacePiece("StartPiece", 300.f);
  start->SpawnCoin(coin, 40, 1);
  EXPECT_EQ(start->CoinCounter, 0);  // never on a start piece

  // One row per 100 m of a time trial's piece; the pool is empty below difficulty 10.
  manager->initialDifficulty = 20.f;
  RoadPackController* longPiece = PlacePiece("Long", 500.f);
  MuRandom::Init(3);
  longPiece->CoinInitProcces();
  EXPECT_GE(longPiece->CoinCounter, 1);
  manager->initialDifficulty = 5.f;
  RoadPackController* poor = PlacePiece("Long", 700.f);
  poor->CoinInitProcces();
  EXPECT_EQ(poor->CoinCounter, 0);
}

TEST_F(RoadPieceTest, PickupSpacingAndSegments) {
  RoadPackController* piece = PlacePiece("Unpopulated");
  const platform::Prefab nitro{"TP/Nitro"}, shield{"TP/Shield"};
  platform::GameObject* near = platform::GameObject::Create("LastNitro");
  near->transform()->set_position(piece->transform()->position() + platform::Vector3(0, 0, 20));
  manager->lastNitroInitiated.Reset(near->transform());
  MuRandom::Init(1);
  piece->emptyPoints = {{0.f, 10.f}};
  EXPECT_EQ(piece->SpawnPickup(nitro), nullptr);  // within the nitro gap: no nitro, the point stays
  EXPECT_EQ(piece->emptyPoints.size(), 1u);
  platform::GameObject* placed = piece->SpawnPickup(shield);  // shields keep their own spacing
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(manager->lastShieldInitiated.get(), placed->transform());
  EXPECT_TRUE(piece->emptyPoints.empty());
  EXPECT_EQ(piece->lastPickupPos, platform::Vector2(0.f, 10.f));

  near->transform()->set_position(piece->transform()->position() + platform::Vector3(0, 0, -400));
  piece->emptyPoints = {{3.f, 5.f}};
  platform::GameObject* far = piece->SpawnPickup(nitro);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(manager->lastNitroInitiated.get(), far->transform());
  EXPECT_FLOAT_EQ(far->transform()->localPosition().x, 4.5f);

  piece->occupiedSegment = {{0.f, 8.f}};
  piece->emptyPoints = {{0.f, 4.f}};
  EXPECT_EQ(piece->SpawnPickup(shield), nullptr);  // inside a segment's stretch: the point goes
  EXPECT_TRUE(piece->emptyPoints.empty());
  EXPECT_EQ(piece->SpawnPickup(shield), nullptr);  // no free point
  EXPECT_EQ(piece->SpawnPickup(platform::Prefab{}), nullptr);
}

TEST_F(RoadPieceTest, RampNitroKeepsTheNitroGap) {
  RoadPackController* piece = PlacePiece("Unpopulated");
  const platform::Prefab ramp{"TP/Ramp"};
  platform::GameObject* first = piece->SpawnObstacle(ramp, 0, 0, 0, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->lastNitroInitiated.get(), first->transform());  // no nitro before it
  platform::GameObject* second = piece->SpawnObstacle(ramp, 0, 0, 30, false);
  engine->RunFrames(1);
  EXPECT_EQ(second->transform()->Find("Nitro"), nullptr);  // the previous nitro is too near
  EXPECT_NE(first->transform()->Find("Nitro"), nullptr);

  MatchBase& noPowerUps = fixture::RunningRace()->currentMatch;
  noPowerUps.NoPowerup = true;  // tested here without CustomSetting
  manager->lastNitroInitiated.Reset();
  platform::GameObject* third = piece->SpawnObstacle(ramp, 0, 0, -40, false);
  engine->RunFrames(1);
  EXPECT_EQ(third->transform()->Find("Nitro"), nullptr);
}

TEST_F(RoadPieceTest, MatchRulesShapeThePopulation) {
  MatchBase& match = fixture::RunningRace()->currentMatch;
  manager->gameMode = Manager::GameType::Race;
  manager->initialDifficulty = 80.f;

  match.type = matchType::Boss;  // no static obstacles or segments
  for (int seed = 0; seed < 5; ++seed) {
    MuRandom::Init(seed);
    RoadPackController* piece = PlacePiece("Straight", 100.f + 200.f * static_cast<float>(seed));
    engine->RunFrames(3);
    EXPECT_EQ(piece->initObstacleCounter, 0);
    EXPECT_TRUE(ChildrenWith(piece, "TP_Coin").empty());  // a race that is not a bonus match
  }

  match.type = matchType::Collect;  // collect items instead of power-ups
  match.CollectItemTemplate = platform::Prefab{"TP/Collect"};
  const int before = manager->CollectItemCounter;
  MuRandom::Init(12);
  RoadPackController* collect = PlacePiece("Straight", 1200.f);
  engine->RunFrames(3);
  EXPECT_EQ(collect->PowerUpCounter, 0);
  EXPECT_EQ(collect->CollectItemCounter, 1);  // maxCollectItemCount
  EXPECT_EQ(ChildrenWith(collect, "TP_Collect").size(), 1u);
  EXPECT_EQ(manager->CollectItemCounter, before + 1);

  match.type = matchType::Bonuss;  // coins in a bonus race, no power-ups
  MuRandom::Init(13);
  RoadPackController* bonus = PlacePiece("Straight", 1400.f);
  engine->RunFrames(4);
  EXPECT_EQ(bonus->PowerUpCounter, 0);
  EXPECT_GE(bonus->CoinCounter, 1);
}

TEST_F(RoadPieceTest, UnpopulatedPieceAndCarsPassed) {
  manager->gameMode = Manager::GameType::TimeTrial;
  manager->initialDifficulty = 50.f;
  RoadPackController* flat = PlacePiece("Unpopulated");
  engine->RunFrames(5);
  EXPECT_EQ(flat->gameObject()->transform()->childCount(), 0);  // no traffic, pick-ups or coins
  EXPECT_TRUE(flat->CheckCarsPassed());

  RoadPackController* piece = PlacePiece("Unpopulated", 300.f);
  platform::GameObject* car = piece->SpawnObstacle(platform::Prefab{"TP/Car"}, -3, 0, 10, true);
  ASSERT_NE(car, nullptr);
  piece->initCarCounter = 1;
  EXPECT_FALSE(piece->CheckCarsPassed());  // still ahead of the bike
  car->transform()->set_position({0.f, 0.f, -1.f});
  EXPECT_TRUE(piece->CheckCarsPassed());
  car->transform()->set_position({0.f, 0.f, 5.f});
  platform::Destroy(car);
  engine->RunFrames(1);
  EXPECT_TRUE(piece->CheckCarsPassed());  // a destroyed car counts as passed
}

}  // namespace
}  // namespace game::testing_world
