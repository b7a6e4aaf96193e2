/*
 * Drops meteors onto the road one at a time, whenever the current clock passes the stored time of
 * the next fall. Each try reads a place from pre-drawn tables, tests it against the last two
 * impacts, and only then sets the next time and builds the meteor. The table readers share one
 * static position, so the order in which Update calls them decides which entries are used. An
 * online race runs on the match clock and takes its gaps from the tables; an offline run draws
 * each gap afresh from a range that follows the current difficulty.
 */
#include "gameplay/hazards/MeteoriteManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/utility/MuRandom.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/match/MatchController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(game::MeteoriteManager, "MeteoriteManager");

namespace game {

using platform::Vector3;

// A squared share that shortens the gaps as the run gets harder: difficulty 0, or no manager,
// gives 1, difficulty 50 gives 0.25 and 100 gives 0.
float MeteoriteManager::DifficultyFactor() {
  Manager* manager = Manager::Instance();
  const float difficulty = manager ? manager->gameDifficulty() : 0.f;
  const float t = (100.f - difficulty) / 100.f;
  return t * t;
}

void MeteoriteManager::CashRandomNumber() {
  const float t = DifficultyFactor();
  spwanTime = platform::Vector2(std::min(t, 1.f), std::clamp(5.f * t, 0.5f, 5.f));
  // With no kinds authored the kind draw still happens, so the draw order never depends on
  // the content.
  const int32_t kinds = std::max<int32_t>(1, static_cast<int32_t>(meteroid.size()));
  for (int i = 0; i < count; ++i) {
    // Four draws per entry, in this order. Swapping or skipping one shifts every later draw, so
    // riders with the same seed must run the same sequence.
    randomAreaDistance[static_cast<size_t>(i)] = MuRandom::Range(areaDistance.x, areaDistance.y);
    randomAreaWidth[static_cast<size_t>(i)] = MuRandom::Range(-areaWidth, areaWidth);
    randomMeteroid[static_cast<size_t>(i)] = MuRandom::Range(0, kinds);
    randomTime[static_cast<size_t>(i)] = MuRandom::Range(spwanTime.x, spwanTime.y);
  }
  // Reading starts from the top of fresh tables: two riders with the same seed then read
  // the same entries however many meteors either saw before.
  counter = 0;
}

namespace {
size_t NextSlot() {
  // Steps before reading: after a reset the first place takes its x from slot 1 and its z from
  // slot 2.
  MeteoriteManager::counter += 1;
  const int32_t slot = MeteoriteManager::counter % MeteoriteManager::count;
  return static_cast<size_t>(slot < 0 ? slot + MeteoriteManager::count : slot);
}
}  // namespace

float MeteoriteManager::GetRandomAreaWidth() {
  return randomAreaWidth[NextSlot()];
}
float MeteoriteManager::GetRandomAreaDistance() {
  return randomAreaDistance[NextSlot()];
}
float MeteoriteManager::GetRandomTime() {
  return randomTime[NextSlot()];
}
int32_t MeteoriteManager::GetRandomMeteroid() {
  return randomMeteroid[NextSlot()];
}

bool MeteoriteManager::Accepts(const Vector3& p) const {
  auto clear = [&](const Vector3& last) {
    return platform::math::Distance(p, last) > 25.f || std::fabs(p.x - last.x) < 16.f;
  };
  return clear(lastMetorPos1) || clear(lastMetorPos2);
}

void MeteoriteManager::Start() {
  if (meteroid.empty())
    platform::Log::Error("MeteoriteManager: '" + gameObject()->name + "' has no meteor kinds");
  CashRandomNumber();
}

void MeteoriteManager::Update() {
  Manager* manager = Manager::Instance();
  if (!manager || !manager->gameStart || !spawn) return;
  const bool online = Manager::MultiPlayerMode;
  const float clock = online ? UDPServerController::MultiplayerGameTime : platform::Time::time();
  if (clock <= timer) return;

  if (!online) {
    const float t = DifficultyFactor();
    spwanTime = platform::Vector2(std::min(2.f * t, 1.f), std::clamp(10.f * t, 0.75f, 8.f));
  }
  const float x = GetRandomAreaWidth();
  const float z = GetRandomAreaDistance();
  const Vector3 at(x, 0.f, z);
  if (!Accepts(at)) return;  // the next frame tries the next entries

  // Set before the kind is checked, so a kind that cannot be built costs one gap instead of a new
  // try on every frame.
  timer = clock + (online ? GetRandomTime() : MuRandom::Range(spwanTime.x, spwanTime.y));
  const int32_t kind = GetRandomMeteroid();
  if (kind < 0 || kind >= static_cast<int32_t>(meteroid.size())) return;
  platform::GameObject* go =
      platform::Resources::Instantiate(meteroid[static_cast<size_t>(kind)], manager->root.get());
  if (!go) return;
  go->transform()->set_position(at);
  newMeteroid.Reset(go->transform());
  lastMetorPos2 = lastMetorPos1;
  lastMetorPos1 = at;
  if (online) coutnerMet += 1;
}

}  // namespace game
