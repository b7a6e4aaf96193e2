/*
 * Fills one road piece with traffic, pick-ups and coins, spread over several frames. Awake builds
 * the weighted pools and Start launches a chain of routines in which traffic goes first, because
 * the tries it rejects become the free points that power-ups and collect items are placed on. Coin
 * rows don't use those points; they are laid straight from the lane grid. The steps share
 * emptyPoints, occupiedSegment and the per-piece counters, while the gaps between nitros, shields
 * and segments are kept on the game manager and so reach across pieces. The order of the MuRandom
 * draws is part of the behaviour: adding, removing or moving one changes every placement after it.
 */
#include "gameplay/world/RoadPackController.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/MatchBase.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadPackManager.h"
#include "gameplay/world/TriggerController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

NL_REGISTER_COMPONENT(game::RoadPackController, "RoadPackController");

namespace game {

using platform::GameObject;
using platform::Prefab;
using platform::Vector2;
using platform::Vector3;

// ---------------------------------------------------------------- derived values

int RoadPackController::coloumn() const {
  // Rounding comes before the division and the cast cuts off the rest: a width of 11.5 rounds to
  // 12 and gives 4 lanes, while 10.5 rounds to the even 10 and gives 3.
  return static_cast<int>(std::nearbyint(width) / 3.f);
}

int RoadPackController::row() const {
  return static_cast<int>(length);
}

float RoadPackController::difficulity() const {
  Manager* manager = Manager::Instance();
  return manager ? manager->gameDifficulty() : 0.f;
}

int RoadPackController::maxObstacleCounter() const {
  // Four lanes over 200 m make the size factor 1, so difficulty 20 gives (2 + 1) x 1 = 3. At
  // difficulty 50 the result is 6 and is cut to 5. Even a tiny piece gets 1.
  const float v = (difficulity() / 10.f + 1.f) *
                  (static_cast<float>(coloumn()) * 0.25f * static_cast<float>(row()) / 200.f);
  return static_cast<int>(std::clamp(v, 1.f, 5.f));
}

int RoadPackController::maxCarCounter() const {
  // A match sets the traffic density directly, without the 1 to 5 clamp of the fallback.
  if (const MatchBase* match = GameRaceGroup::Match()) return match->trafficDensity;
  return maxObstacleCounter();
}

float RoadPackController::powerUpDifficaultyChance() const {
  // Runs from 110 at difficulty 0 down to 10 at difficulty 100, so power-ups get rarer but never
  // stop.
  return 110.f - std::clamp(difficulity(), 0.f, 100.f);
}

float RoadPackController::LaneX(int f) const {
  // With 4 lanes, a positive sign and no deflection the lanes lie at -6, -3, 0 and 3. These are
  // grid lines; HalfLane() moves them to the lane centres -4.5, -1.5, 1.5 and 4.5 when an object
  // is placed. The result is always a whole number, which the lane comparisons in the traffic
  // placement rely on.
  return static_cast<float>((f - coloumn() / 2) * sign() * 3 + deflectionFromBase);
}

// ---------------------------------------------------------------- lifecycle

void RoadPackController::Awake() {
  ++RoadPackManager::piecesSpawned;
  // Lets OnDestroy count a removal only for a piece that was counted as spawned, and only once.
  counted_ = true;
  ListOfAllItems();
}

void RoadPackController::OnDestroy() {
  if (counted_) ++RoadPackManager::piecesRemoved;
  counted_ = false;
}

void RoadPackController::ListOfAllItems() {
  ListOfObstacle.clear();
  ListOfPowerUp.clear();
  ListOfFuel.clear();
  ListOfcoinGem.clear();
  for (const Prefab& t : obstacleTemplates) {
    if (t.empty()) continue;
    const ObstacleTemplateInfo& info = RoadTemplateCache::Obstacle(t);
    if (!info.valid) continue;
    // Repeating a template makes a plain index draw weighted: weights 3 and 1 give a pool of four,
    // with the first template drawn about three times in four. Weight 0 keeps a template out.
    for (int i = 0; i < info.weight; ++i) ListOfObstacle.push_back(t);
  }
  auto pickups = [](const std::vector<Prefab>& templates, std::vector<Prefab>& pool, int times) {
    for (const Prefab& t : templates) {
      if (t.empty()) continue;
      const PickupTemplateInfo& info = RoadTemplateCache::Pickup(t);
      if (!info.valid) continue;
      for (int i = 0; i < info.weight * times; ++i) pool.push_back(t);
    }
  };
  pickups(powerUpPrefbas, ListOfPowerUp, 1);
  pickups(fuelPrefbas, ListOfFuel, 1);
  // Difficulty 25 enters each coin template twice its weight. Below 10 the factor is 0, the pool
  // stays empty and CoinInitProcces lays nothing. The difficulty is read when the pool is built,
  // so a later change does not reach this piece.
  pickups(coinGemTemplates, ListOfcoinGem, static_cast<int>(difficulity() / 10.f));
  endBoundry = static_cast<int>(length * 0.5f * boundryMax);
}

void RoadPackController::Start() {
  Manager* manager = Manager::Instance();
  // Without a manager, or with InitEnemy off, no routine starts and the piece stays bare.
  if (!manager || !manager->InitEnemy) return;
  // The mode flags must be set before the routines start, as the traffic, power-up, coin and
  // collect steps all read them.
  if (const MatchBase* match = GameRaceGroup::Match()) {
    bossMode = match->type == matchType::Boss;
    bonusMode = match->type == matchType::Bonuss;
    collectMode = match->type == matchType::Collect;
  }
  StartCoroutine(TrafficRoutine());
}

platform::Routine RoadPackController::TrafficRoutine() {
  // A boundryMin of 0 switches off all population, because every later routine is started from
  // this one.
  if (boundryMin == 0.f) co_return;
  co_await platform::NextFrame();
  ObstacleInitProcces();
  StartCoroutine(PowerUpRoutine());
}

platform::Routine RoadPackController::PowerUpRoutine() {
  if (boundryMin == 0.f) co_return;
  co_await platform::NextFrame();
  PowerupInitProcces();
  StartCoroutine(CoinRoutine());
  StartCoroutine(CollectRoutine());
}

platform::Routine RoadPackController::CoinRoutine() {
  co_await platform::NextFrame();
  Manager* manager = Manager::Instance();
  if (!manager) co_return;
  // A match has a single type, so in a race bonusMode and collectMode can't both hold, and a piece
  // gets coin rows or collect items but not both.
  if (manager->gameMode == Manager::GameType::TimeTrial ||
      (manager->gameMode == Manager::GameType::Race && bonusMode))
    CoinInitProcces();
}

platform::Routine RoadPackController::CollectRoutine() {
  Manager* manager = Manager::Instance();
  if (boundryMin != 0.f && manager && manager->gameMode == Manager::GameType::Race && collectMode)
    CollectItemInitProcces();
  // There is no co_await in this routine, so this statement is what makes the function a
  // coroutine.
  co_return;
}

platform::Routine RoadPackController::FuelRoutine() {
  co_await platform::NextFrame();
  FuelInitProcces();
}

// ---------------------------------------------------------------- pools

Prefab RoadPackController::GetTemplate(const std::vector<Prefab>& pool) {
  // An empty pool returns before the draw, so it uses up no random number.
  if (pool.empty()) return {};
  const int n = static_cast<int>(pool.size());
  return pool[static_cast<size_t>(std::clamp(MuRandom::Range(0, n), 0, n - 1))];
}

Prefab RoadPackController::GetObstacle() {
  // The pool holds only templates that exist, so a draw never needs repeating.
  return GetTemplate(ListOfObstacle);
}

// ---------------------------------------------------------------- traffic and obstacles

void RoadPackController::ObstacleInitProcces() {
  if (ListOfObstacle.empty()) return;
  // For a 200 m piece with boundryMin 0.5 this is -50: free points are recorded only beyond it, up
  // to endBoundry.
  startBoundry = static_cast<int>(length * -0.5f * boundryMin);
  const int lanes = coloumn();
  const int rows = row();
  const int cells = lanes * rows;
  // Under 16 cells the division below would give no tries at all. A piece of 4 lanes by 200 rows
  // has 800 cells and gets 50 tries.
  if (cells < 16) return;
  int tries = cells / 16;
  Manager* manager = Manager::Instance();
  const MatchBase* match = GameRaceGroup::Match();
  const int maxObstacles = maxObstacleCounter();
  const int maxCars = maxCarCounter();
  const float segmentGap = match ? static_cast<float>(match->SeqmentGap) : 0.f;

  while (true) {
    if (initObstacleCounter >= maxObstacles && initCarCounter >= maxCars) return;
    // Lane, row and template are drawn on every try before anything is tested, so a rejected try
    // uses the same draws as an accepted one. Moving a test above these lines would shift the
    // sequence.
    const int f = MuRandom::Range(0, lanes);
    const int h = MuRandom::Range(0, rows);
    const float x = LaneX(f);
    const Prefab candidate = GetObstacle();
    const ObstacleTemplateInfo& info = RoadTemplateCache::Obstacle(candidate);
    const bool isStatic = info.IsStatic();
    const int half = info.lenght / 2;

    bool dropped = false;
    // These match switches count only with CustomSetting on; a truck here is anything longer than
    // 10 m.
    if (match && match->CustomSetting &&
        ((match->NoRamp && info.ramp) || (match->NoSegment && info.segment) ||
         (match->NoTruck && info.lenght > 10)))
      dropped = true;
    // The time of the last segment is kept on the manager, so the gap also holds between
    // neighbouring pieces.
    if (info.segment && manager && platform::Time::time() - manager->lastSegmentTime < segmentGap)
      dropped = true;
    // A boss match keeps only obstacles that move along x of moveSpeed, so static ones and
    // segments are dropped.
    if (bossMode && (info.segment || info.moveSpeed.x == 0.f)) dropped = true;
    // A segment spans the road, so only a draw of lane 0 may place one. With 4 lanes about three
    // in four segment draws are dropped here.
    if (info.segment && f != 0) dropped = true;
    const int z = h - rows / 2;
    --tries;

    if (!dropped && (Occupied(info, x, z) || InBikesStartReach(info, x, z))) dropped = true;

    bool place = false;
    if (!dropped) place = isStatic ? initObstacleCounter < maxObstacleInRoad : initCarCounter < maxCars;

    if (!place) {
      // A rejected try is not wasted: its cell becomes a free point for pick-ups if it lies
      // strictly between the two boundaries. This is the only step that adds free points, so a
      // piece without a rejected try in that stretch offers no place for power-ups or collect
      // items.
      if (startBoundry < z && z < endBoundry) emptyPoints.emplace_back(x, static_cast<float>(z));
      if (tries > 0) continue;
      return;
    }

    // The lower limit for new free points jumps to the front of the newest placement: an obstacle
    // 6 m long at z 20 sets it to 23.
    startBoundry = z + half;
    SpawnObstacle(candidate, x, heightFromFloor, static_cast<float>(z), info.directional);
    if (info.segment) {
      occupiedSegment.emplace_back(static_cast<float>(z - half), static_cast<float>(z + half));
      for (int i = 0; i < lanes; ++i)
        occupiedObstacles.push_back({static_cast<int>(static_cast<float>(i * 3) + x), z, info.lenght});
      if (manager) manager->lastSegmentTime = platform::Time::time();
    }
    if (isStatic) {
      ++initObstacleCounter;
    } else {
      ++initCarCounter;
    }
    occupiedObstacles.push_back({static_cast<int>(x), z, info.lenght});
    const float back = static_cast<float>(z - half);
    // Removes the lane's free points from the obstacle's back onward, including those well ahead
    // of it. For a segment this clears just the drawn lane; SpawnPickup rejects points of the
    // other lanes that lie inside its stretch.
    std::erase_if(emptyPoints, [&](const Vector2& p) { return p.x == x && p.y >= back; });
    if (tries >= 1) continue;
    return;
  }
}

bool RoadPackController::Occupied(const ObstacleTemplateInfo& candidate, float x, int z) const {
  const int half = candidate.lenght / 2;
  const float front = static_cast<float>(z + half);
  const float back = static_cast<float>(z - half);
  for (const Vector2& seg : occupiedSegment)
    if ((front >= seg.x && front <= seg.y) || (back >= seg.x && back <= seg.y)) return true;
  // The distance depends on the length of the entry already placed, not on the candidate's: a 6 m
  // car at z 10 blocks its lane for centres from -1 to 21.
  for (const OccupiedObstacle& e : occupiedObstacles)
    if ((candidate.segment || static_cast<int>(x) == e.x) && std::abs(z - e.z) < 2 * e.length) return true;
  return false;
}

bool RoadPackController::InBikesStartReach(const ObstacleTemplateInfo& candidate, float x, int z) const {
  constexpr float kReactionSeconds = 3.f;
  constexpr float kBehind = 10.f;  // a car just behind a standing bike drives into it
  constexpr float kLaneWidth = 3.f;
  Manager* manager = Manager::Instance();
  const PlayerManager* bike = manager ? manager->player.get() : nullptr;
  // Without a bike there is nothing to keep clear of, so nothing is blocked.
  if (!bike || Manager::MultiPlayerMode) return false;
  const Vector3 at = bike->transform()->position();
  const float half = static_cast<float>(candidate.lenght) * 0.5f;
  const float worldZ = transform()->position().z + static_cast<float>(z);
  const float reach = manager->getRealPlayerMaxSpeed() * kReactionSeconds;
  // With the bike at z 0, a top speed of 40 and a candidate 6 m long, the blocked centres run from
  // -13 to 123: 10 m behind and 120 m ahead, each widened by half the candidate.
  if (worldZ + half < at.z - kBehind || worldZ - half > at.z + reach) return false;
  if (candidate.segment) return true;  // it spans every lane
  // Adds the same half-lane shift as SpawnObstacle, so the test uses the x where the car will
  // really stand.
  const float worldX = transform()->position().x + x + HalfLane();
  return std::fabs(worldX - at.x) < kLaneWidth;
}

GameObject* RoadPackController::SpawnObstacle(const Prefab& templ, float x, float y, float z,
                                              bool forwarDirection) {
  if (templ.empty()) return nullptr;
  GameObject* go = platform::Resources::Instantiate(templ.path, transform());
  if (!go) return nullptr;
  const ObstacleTemplateInfo& info = RoadTemplateCache::Obstacle(templ);
  platform::Transform* t = go->transform();
  t->set_localPosition(info.segment ? Vector3(offset, y, z) : Vector3(x + HalfLane(), y, z));
  // On a two-way road, directional obstacles left of the offset are turned to face the other way.
  if (doubleSide && t->localPosition().x < offset && forwarDirection) t->Rotate(Vector3(0.f, 180.f, 0.f));

  Manager* manager = Manager::Instance();
  if (info.moveSpeed.x > 0.f) {
    // CheckCarsPassed looks only at this list, so a car left out of it would not hold the piece
    // back from removal.
    CarsObstacles.emplace_back(go);
    if (manager) manager->AdCarObstacleList(go);
    return go;
  }
  ObstacleProperty* obstacle = go->GetComponent<ObstacleProperty>();
  if (obstacle && obstacle->ramp && obstacle->rampNitro) {
    const MatchBase* match = GameRaceGroup::Match();
    GameObject* nitro = obstacle->rampNitro->gameObject();
    if (match && match->NoPowerup) {
      platform::Destroy(nitro);
    } else if (manager && manager->lastNitroInitiated &&
               glm::distance(manager->lastNitroInitiated->position(), t->position()) <
                   manager->nitroBaseGapGapDistance()) {
      platform::Destroy(nitro);
    } else if (manager) {
      // The ramp's transform is remembered, not the nitro's. SpawnPickup measures from the same
      // reference, so nitros on ramps and on the road share one gap.
      manager->lastNitroInitiated.Reset(t);
    }
  }
  return go;
}

// ---------------------------------------------------------------- pick-ups

void RoadPackController::PowerupInitProcces() {
  if (collectMode || bonusMode) return;
  const MatchBase* match = GameRaceGroup::Match();
  if (match && match->CustomSetting && match->NoPowerup) return;
  if (PowerUpCounter >= maxPowerUpCount) return;
  const float chance = powerUpDifficaultyChance();
  // Ten attempts bound the work: a failed roll or a failed placement costs an attempt but doesn't
  // count toward the maximum.
  for (int attempt = 0; attempt < 10 && PowerUpCounter < maxPowerUpCount; ++attempt) {
    if (ListOfPowerUp.empty()) continue;
    const int a = MuRandom::Range(0, 100);
    const int b = MuRandom::Range(50, 100);
    // At difficulty 50 the chance is 60; with b at 70 the threshold is 65, so a values up to 64
    // pass. Since b is at least 50, the threshold stays at 30 or more even at difficulty 100.
    if ((chance + static_cast<float>(b)) * 0.5f > static_cast<float>(a)) {
      if (SpawnPickup(GetTemplate(ListOfPowerUp))) ++PowerUpCounter;
    }
  }
}

void RoadPackController::FuelInitProcces() {
  if (collectMode || bonusMode) return;
  const MatchBase* match = GameRaceGroup::Match();
  if (match && match->CustomSetting && match->NoPowerup) return;
  if (FuelCounter >= maxFuelCount) return;
  const float chance = powerUpDifficaultyChance();
  Manager* manager = Manager::Instance();
  for (int attempt = 0; attempt < 10 && FuelCounter < maxFuelCount; ++attempt) {
    if (ListOfFuel.empty()) continue;
    const int a = platform::UnseededRandom::Range(0, 100);
    const int b = MuRandom::Range(50, 100);
    if ((chance + static_cast<float>(b)) * 0.5f > static_cast<float>(a)) {
      if (GameObject* fuel = SpawnPickup(GetTemplate(ListOfFuel))) {
        ++FuelCounter;
        if (manager) manager->AddNewFuel(fuel->transform());
      }
    }
  }
}

GameObject* RoadPackController::SpawnPickup(const Prefab& templ) {
  if (templ.empty() || emptyPoints.empty()) return nullptr;
  const int n = static_cast<int>(emptyPoints.size());
  const size_t index = static_cast<size_t>(std::clamp(MuRandom::Range(0, n), 0, n - 1));
  const Vector2 point = emptyPoints[index];
  // The traffic step clears only one lane under a segment, so points in the other lanes are caught
  // here. With a segment from 10 to 30, a point at 20 is discarded while one at exactly 10 stays
  // usable.
  for (const Vector2& seg : occupiedSegment) {
    if (point.y > seg.x && point.y < seg.y) {
      emptyPoints.erase(emptyPoints.begin() + static_cast<std::ptrdiff_t>(index));
      return nullptr;
    }
  }
  GameObject* go = platform::Resources::Instantiate(templ.path, transform());
  if (!go) return nullptr;
  go->transform()->set_localPosition(
      Vector3(point.x + HalfLane(), transform()->position().y + heightFromFloor, point.y));

  const PickupTemplateInfo& info = RoadTemplateCache::Pickup(templ);
  Manager* manager = Manager::Instance();
  if (manager) {
    const Vector3 at = go->transform()->position();
    if (info.nitro && manager->lastNitroInitiated &&
        glm::distance(manager->lastNitroInitiated->position(), at) < manager->nitroBaseGapGapDistance()) {
      // The gap needs a world position, so the object is built first and destroyed if it stands
      // too close. The free point stays in the list, and a later attempt may use it for another
      // kind of pick-up.
      platform::Destroy(go);
      return nullptr;
    }
    if (info.shield && manager->lastShieldInitiated &&
        glm::distance(manager->lastShieldInitiated->position(), at) < manager->shieldBaseGapDistance()) {
      platform::Destroy(go);
      return nullptr;
    }
    // The references move only after both gap tests have passed; otherwise a destroyed pick-up
    // would become the one that later gaps are measured from.
    if (info.nitro) manager->lastNitroInitiated.Reset(go->transform());
    if (info.shield) manager->lastShieldInitiated.Reset(go->transform());
  }
  lastPickupPos = point;
  emptyPoints.erase(emptyPoints.begin() + static_cast<std::ptrdiff_t>(index));
  return go;
}

// ---------------------------------------------------------------- coins and collect items

void RoadPackController::CoinInitProcces() {
  if (ListOfcoinGem.empty()) return;
  Manager* manager = Manager::Instance();
  const float d = (manager && manager->gameMode == Manager::GameType::Race) ? 50.f : 100.f;
  // A 200 m piece gets 4 row attempts in a race and 2 otherwise. Part of a step counts as a whole
  // one: 120 m at a step of 100 still gives 2.
  for (int i = 0; length / d > static_cast<float>(i); ++i) {
    const int r = MuRandom::Range(0, row());
    const int c = MuRandom::Range(0, coloumn());
    SpawnCoin(GetTemplate(ListOfcoinGem), r, c);
  }
}

void RoadPackController::SpawnCoin(const Prefab& templ, int rowStart, int column) {
  if (type == RoadPackType::Start || templ.empty()) return;
  const float start = static_cast<float>(rowStart);
  // With the last row started at 100, a start of 90 is skipped and one of 85 is laid. The initial
  // -1000 lets the first row through, as no start is that low.
  if (start < lastCoinStarterPos && lastCoinStarterPos - start < 15.f) return;
  Manager* manager = Manager::Instance();
  const float lowest = length * boundryMin * -0.5f;
  const float highest = length * boundryMax * 0.5f;
  const float x = static_cast<float>((column - coloumn() / 2) * sign() * 3) + 1.5f +
                  static_cast<float>(deflectionFromBase);
  bool laid = false;
  int current = rowStart;
  for (int k = 0; k < maxCoinInRow; ++k, current += coinGapDistance) {
    const float z = static_cast<float>(current - row() / 2);
    // Leaving the stretch ends the row. On 200 rows with boundryMax 1, a start at 190 lays coins
    // at z 90, 93, 96 and 99 and stops at 102. A start below the lowest z lays none, since its
    // first coin already breaks the loop.
    if (z < lowest || z > highest) break;
    GameObject* coin = platform::Resources::Instantiate(templ.path, transform());
    if (!coin) break;
    coin->transform()->set_localPosition(Vector3(x, heightFromFloor, z));
    ++CoinCounter;
    if (manager) ++manager->CollectItemCounter;
    laid = true;
  }
  // A row that laid no coin must not move the mark, or it would block later rows for nothing.
  if (laid) lastCoinStarterPos = start;
}

void RoadPackController::CollectItemInitProcces() {
  if (CollectItemCounter >= maxCollectItemCount) return;
  const MatchBase* match = GameRaceGroup::Match();
  Prefab templ;
  // The match's own item comes first, then the first coin template. With neither, the template
  // stays empty and every attempt below places nothing.
  if (match && !match->CollectItemTemplate.empty()) {
    templ = match->CollectItemTemplate;
  } else if (!coinGemTemplates.empty()) {
    templ = coinGemTemplates[0];
  }
  Manager* manager = Manager::Instance();
  for (int attempt = 0; attempt < 10 && CollectItemCounter < maxCollectItemCount; ++attempt) {
    // Uses the free points left by the traffic step, all of them still there because
    // PowerupInitProcces returns early in collect mode.
    if (SpawnPickup(templ)) {
      ++CollectItemCounter;
      if (manager) ++manager->CollectItemCounter;
    }
  }
}

bool RoadPackController::CheckCarsPassed() const {
  if (initCarCounter <= 0) return true;
  // Cars that no longer exist are skipped, so a destroyed car can't keep the piece alive.
  for (const auto& car : CarsObstacles)
    if (GameObject* go = car.get(); go && go->transform()->position().z > 0.f) return false;
  return true;
}

}  // namespace game
