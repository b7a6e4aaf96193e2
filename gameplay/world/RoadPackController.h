#pragma once
// A road piece: a straight stretch of road of a given length and width, its origin at its
// centre, with its scenery, triggers and ramps. When placed it populates itself over its
// first frames from its lane grid and weighted pools: traffic cars and static obstacles,
// then power-ups on the free points the traffic left, then coin rows or collect items.
// Every draw comes from MuRandom in a fixed order, so riders who start from the same seed
// populate their pieces alike. The game manager removes a piece once it lies behind its
// kill point and CheckCarsPassed() answers true.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace game {

struct MatchBase;
struct ObstacleTemplateInfo;

// The sizes a road piece may have: pieces of a few hundred metres and a few lanes are what
// the road is made of; far larger ones would lay coins and traffic without end.
inline constexpr float kMaxLength = 1000.f;  // metres
inline constexpr float kMaxWidth = 60.f;     // metres, 20 lanes
inline constexpr int kMaxCount = 100;        // obstacles, power-ups, fuel, coins of one piece

class RoadPackController : public platform::Behaviour {
 public:
  enum class RoadPackType : int { Start = 0, Middle = 1, End = 2 };

  // A placed car or obstacle: lane x, centre z, length (piece-local metres).
  struct OccupiedObstacle {
    int x = 0;
    int z = 0;
    int length = 0;
    bool operator==(const OccupiedObstacle&) const = default;
  };

  static constexpr int maxCoinInRow = 10;
  static constexpr int coinGapDistance = 3;

  // ---------------------------------------------------------------- authored
  RoadPackType type = RoadPackType::Start;
  bool doubleSide = true;
  bool fourWayJunction = false;
  int deflectionFromBase = 0;
  float heightFromFloor = 0.f;
  float length = 0.f;
  float width = 0.f;
  float offset = 0.f;
  float boundryMin = 1.f;
  float boundryMax = 1.f;
  std::vector<platform::Prefab> obstacleTemplates;  // ObstacleProperty templates
  int maxObstacleInRoad = 5;
  std::vector<platform::Prefab> powerUpPrefbas;  // TriggerController templates
  int maxPowerUpCount = 2;
  std::vector<platform::Prefab> fuelPrefbas;
  int maxFuelCount = 2;
  std::vector<platform::Prefab> coinGemTemplates;
  int maxCoinCount = 5;
  int maxCollectItemCount = 1;
  float chanceToSpawn = 10.f;

  // ---------------------------------------------------------------- run time
  int PowerUpCounter = 0;
  int FuelCounter = 0;
  int CoinCounter = 0;
  float lastCoinStarterPos = -1000.f;
  int CollectItemCounter = 0;
  // Weighted pools: each template entered `weight` times (coins: weight x difficulty tenth).
  std::vector<platform::Prefab> ListOfObstacle, ListOfPowerUp, ListOfFuel, ListOfcoinGem;
  std::vector<platform::Vector2> emptyPoints;      // free points (x, z)
  std::vector<platform::Vector2> occupiedSegment;  // (zFrom, zTo) of road-wide segments
  std::vector<int> occupiedCarsPos;
  std::vector<OccupiedObstacle> occupiedObstacles;
  platform::Vector2 lastPickupPos{100.f, 100.f};
  int startBoundry = 0;
  int endBoundry = 0;
  int initObstacleCounter = 0;
  int initCarCounter = 0;
  std::vector<platform::Ref<platform::GameObject>> CarsObstacles;  // moving cars placed here
  bool bossMode = false, bonusMode = false, collectMode = false;

  // ---------------------------------------------------------------- derived
  int coloumn() const;  // lanes: int(round-half-even(width) / 3)
  int row() const;      // int(length)
  float endPos() const { return length * 0.5f; }
  float difficulity() const;  // the game manager's gameDifficulty (0 without one)
  int maxObstacleCounter() const;
  int maxCarCounter() const;
  float powerUpDifficaultyChance() const;
  // -1 when offset > 0, else +1: lane numbering direction.
  int sign() const { return offset > 0.f ? -1 : 1; }
  // Grid x of lane f and z of row h (piece-local metres).
  float LaneX(int f) const;
  int RowZ(int h) const { return h - row() / 2; }
  // Half a lane off the grid line: +1.5 when offset >= 0, -1.5 when offset < 0.
  float HalfLane() const { return offset >= 0.f ? 1.5f : -1.5f; }

  // ---------------------------------------------------------------- operations
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Builds the weighted pools and endBoundry.
  void ListOfAllItems();
  void ObstacleInitProcces();
  void PowerupInitProcces();
  void FuelInitProcces();
  void CoinInitProcces();
  void CollectItemInitProcces();
  // The occupancy rule of the traffic placement: a candidate at lane x, row z is blocked
  // when its front or back lies within a segment's stretch, or when it is a segment or
  // shares the lane of a placed entry and |z - entry z| < 2 x the entry's length.
  bool Occupied(const ObstacleTemplateInfo& candidate, float x, int z) const;
  // True when a candidate at lane x, row z would stand in the bike's lane from just behind it
  // to where the bike is 3 s at top speed ahead: a run never starts right behind a car.
  // Online the placement is the riders' shared draw, so it is left alone there.
  bool InBikesStartReach(const ObstacleTemplateInfo& candidate, float x, int z) const;
  // False while a placed car still exists ahead of the bike (world z > 0).
  bool CheckCarsPassed() const;

  platform::GameObject* SpawnObstacle(const platform::Prefab& templ, float x, float y, float z,
                                      bool forwarDirection);
  // Places a pick-up on a free point; the placed object or null.
  platform::GameObject* SpawnPickup(const platform::Prefab& templ);
  void SpawnCoin(const platform::Prefab& templ, int row, int column);
  // A draw from the obstacle pool (none when it is empty).
  platform::Prefab GetObstacle();
  // A draw from a pool (none when it is empty).
  static platform::Prefab GetTemplate(const std::vector<platform::Prefab>& pool);

  // The piece's type is authored as "packType": a component's "type" key holds its type
  // name in templates.
  template <class V>
  void Fields(V& v) {
    v("packType", type);
    v("doubleSide", doubleSide);
    v("fourWayJunction", fourWayJunction);
    v("deflectionFromBase", deflectionFromBase);
    v("heightFromFloor", heightFromFloor);
    v("length", length, 0.f, kMaxLength);
    v("width", width, 0.f, kMaxWidth);
    v("offset", offset);
    v("boundryMin", boundryMin, 0.f, 1.f);
    v("boundryMax", boundryMax, 0.f, 1.f);
    v("obstacleTemplates", obstacleTemplates);
    v("maxObstacleInRoad", maxObstacleInRoad, 0, kMaxCount);
    v("powerUpPrefbas", powerUpPrefbas);
    v("maxPowerUpCount", maxPowerUpCount, 0, kMaxCount);
    v("fuelPrefbas", fuelPrefbas);
    v("maxFuelCount", maxFuelCount, 0, kMaxCount);
    v("coinGemTemplates", coinGemTemplates);
    v("maxCoinCount", maxCoinCount, 0, kMaxCount);
    v("maxCollectItemCount", maxCollectItemCount, 0, kMaxCount);
    v("chanceToSpawn", chanceToSpawn, 0.f, 100.f);
  }

 private:
  platform::Routine TrafficRoutine();
  platform::Routine PowerUpRoutine();
  platform::Routine CoinRoutine();
  platform::Routine CollectRoutine();
  platform::Routine FuelRoutine();
  bool counted_ = false;
};

// The few fields of templates that the road reads before building them (pool weights,
// piece lengths), read once per template and kept.
struct RoadPackTemplateInfo {
  bool valid = false;  // the template has a RoadPackController
  RoadPackController::RoadPackType type = RoadPackController::RoadPackType::Start;
  bool fourWayJunction = false;
  float length = 0.f;
  float width = 0.f;
  float offset = 0.f;
  float heightFromFloor = 0.f;
  template <class V>
  void Fields(V& v) {
    v("packType", type);
    v("fourWayJunction", fourWayJunction);
    v("length", length, 0.f, kMaxLength);
    v("width", width, 0.f, kMaxWidth);
    v("offset", offset);
    v("heightFromFloor", heightFromFloor);
  }
};

struct ObstacleTemplateInfo {
  bool valid = false;  // the template has an ObstacleProperty
  bool segment = false;
  bool ramp = false;
  bool directional = false;
  int lenght = 0;
  int weight = 0;
  platform::Vector2 moveSpeed{0.f, 0.f};
  bool IsStatic() const { return moveSpeed.x == 0.f && moveSpeed.y == 0.f; }
  template <class V>
  void Fields(V& v) {
    v("segment", segment);
    v("ramp", ramp);
    v("directional", directional);
    v("lenght", lenght, 0, 1000);
    v("weight", weight, 0, 100);
    v("moveSpeed", moveSpeed);
  }
};

struct PickupTemplateInfo {
  bool valid = false;  // the template has a TriggerController
  int weight = 0;
  bool nitro = false;
  bool shield = false;
  template <class V>
  void Fields(V& v) {
    v("weight", weight, 0, 100);
    v("nitro", nitro);
    v("shield", shield);
  }
};

// Named singleton of the template field cache.
class RoadTemplateCache {
 public:
  static const RoadPackTemplateInfo& RoadPack(const platform::Prefab& templ);
  static const ObstacleTemplateInfo& Obstacle(const platform::Prefab& templ);
  static const PickupTemplateInfo& Pickup(const platform::Prefab& templ);
  static void Clear();
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::RoadPackController::RoadPackType> {
  static std::span<const char* const> names() {
    static constexpr std::array<const char*, 3> n{"Start", "Middle", "End"};
    return n;
  }
};
}  // namespace platform
