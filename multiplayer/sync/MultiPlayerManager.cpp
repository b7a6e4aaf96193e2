/*
 * Holds the remote riders of an online race and routes the server's messages to them by player id.
 * LoadMultiplayerUsersData fills the registry with one bike per profile record, and LoadPlayers
 * must follow to dress the bikes and declare the players ready. After that, state, damage and
 * delay messages look up a rider and write into its parts, while frame messages are echoed back to
 * the server. The registry holds references, not the bikes themselves, so an entry can outlive its
 * bike and each lookup checks for that.
 */
#include "multiplayer/sync/MultiPlayerManager.h"

#include <algorithm>

#include "foundation/boot/Logger.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

NL_REGISTER_COMPONENT(game::MultiPlayerManager, "MultiPlayerManager");

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;

void MultiPlayerManager::Awake() {
  Instance.Reset(this);
}

void MultiPlayerManager::OnDestroy() {
  // Lets go of the slot only while it still points here, so a manager that has since taken over
  // stays registered.
  if (Instance.get() == this) Instance.Reset();
}

void MultiPlayerManager::Clear() {
  // Riders of an earlier list that still stand would ride on as ghosts.
  for (auto& [id, rider] : PlayerControllers)
    if (MultiplayerPlayersController* r = rider.get()) platform::Destroy(r->gameObject());
  // Entries whose bike was already gone are dropped here too.
  PlayerControllers.clear();
}

// Unlike a plain reload of the list, this also zeroes the count of riders who have finished.
void MultiPlayerManager::ResetData() {
  Clear();
  GameRaceGroup::MultiPlayersPassed = 0;
}

void MultiPlayerManager::LoadMultiplayerUsersData(const std::vector<MultiPlayerData>& records) {
  Clear();
  for (const MultiPlayerData& record : records) LoadNetworkPlayerData(record);
}

// Builds one bike from the template and enters it in the registry, undressed until LoadPlayers
// runs. The registry is touched only after the bike has proved to carry its controller, so a null
// return leaves it unchanged. Without a run Manager the bike is built with no parent.
MultiplayerPlayersController* MultiPlayerManager::LoadNetworkPlayerData(const MultiPlayerData& record) {
  Logger::Log("Instantiate multiplayer motor");
  Manager* manager = Manager::Instance();
  platform::Transform* root = manager ? manager->root.get() : nullptr;
  if (riderTemplate.empty()) {
    Log::Error("MultiPlayerManager: no rider template authored; the remote rider is not built");
    return nullptr;
  }
  platform::GameObject* go = platform::Resources::Instantiate(riderTemplate, root);
  MultiplayerPlayersController* rider = go ? go->GetComponent<MultiplayerPlayersController>() : nullptr;
  if (!rider) {
    Log::Error("MultiPlayerManager: the rider template has no MultiplayerPlayersController");
    // The object was already created, so it must be removed or a bike that no entry refers to
    // would stay in the scene.
    if (go) platform::Destroy(go);
    return nullptr;
  }
  rider->NickName(record.Name);
  rider->IsBot = record.IsBot;
  rider->Id = record.Id;
  // LoadVehicle later reads the motor, character and colours from this copy, so it has to be set
  // before dressing.
  rider->UserData = record;
  auto it = std::find_if(PlayerControllers.begin(), PlayerControllers.end(),
                         [&](const auto& e) { return e.first == record.Id; });
  if (it != PlayerControllers.end()) {
    // The same rider listed twice: the later record wins and the earlier bike goes.
    LogLine(LogLevel::Warning, "MultiPlayerManager: rider ", record.Id,
            " listed twice; the earlier one is replaced");
    if (MultiplayerPlayersController* old = it->second.get()) platform::Destroy(old->gameObject());
    // Replaced in place, so the rider keeps the position of its first listing; FirstIsBot depends
    // on that order.
    it->second.Reset(rider);
  } else {
    PlayerControllers.emplace_back(record.Id, platform::Ref<MultiplayerPlayersController>(rider));
  }
  return rider;
}

void MultiPlayerManager::LoadPlayers() {
  Logger::Log("Load Multiplayers.");
  for (auto& [id, rider] : PlayerControllers)
    if (MultiplayerPlayersController* r = rider.get()) r->LoadVehicle();
  // Set once the loop has dressed every standing rider, and set as well when the registry is
  // empty.
  UDPServerController::PlayersReady = true;
}

// The start order is only stored; the registry itself keeps the order in which riders were
// entered.
void MultiPlayerManager::LoadPlayersInPosition(const std::vector<int64_t>& orders) {
  PlayerOrdered = orders;
  LoadPlayers();
}

// Null has two meanings: the id is not registered, or it is but its bike has been destroyed.
MultiplayerPlayersController* MultiPlayerManager::Find(int64_t id) const {
  for (const auto& [key, rider] : PlayerControllers)
    if (key == id) return rider.get();
  return nullptr;
}

bool MultiPlayerManager::FirstIsBot() const {
  if (PlayerControllers.empty()) return false;
  const MultiplayerPlayersController* first = PlayerControllers.front().second.get();
  return first && first->IsBot;
}

// False is kept for an id missing from a registry that has riders. An empty registry, a destroyed
// bike or a bike without steering returns true and drops the state, so the caller does not log it
// as an unknown rider.
bool MultiPlayerManager::UpdatePosition(const MultiPlayerGameState& state) {
  if (PlayerControllers.empty()) return true;
  // Searches directly instead of calling Find, because Find's null cannot tell an unknown id from
  // a destroyed bike.
  auto it = std::find_if(PlayerControllers.begin(), PlayerControllers.end(),
                         [&](const auto& e) { return e.first == state.Id; });
  if (it == PlayerControllers.end()) return false;
  MultiplayerPlayersController* rider = it->second.get();
  if (!rider) return true;  // its bike went with the run
  game::PlayerControllerSmooth* steering = rider->PlayerControllerSmooth.get();
  if (!steering) return true;
  steering->PlayerStateXPosition = state.XPosition;
  steering->xPosition = state.XPosition;
  steering->zOffset = state.Distance;
  steering->MultiPlayerSpeed = state.GameSpeed;
  steering->MultiPlayerPocketTime = state.Time;
  // The speed goes to the bike as well as to its steering, so both run on the value the server
  // last sent.
  if (PlayerManager* bike = rider->playerManagerServer.get()) bike->gameSpeed = state.GameSpeed;
  return true;
}

// Goes through Find, so here a destroyed bike does count as unknown and gives false. A rider
// without a Health part takes no damage but still returns true.
bool MultiPlayerManager::DamageMultiplayer(int64_t id, float value) {
  MultiplayerPlayersController* rider = Find(id);
  if (!rider) return false;
  if (Health* health = rider->health.get()) health->Damage(value, false, true);
  return true;
}

// A delay for an unknown or destroyed rider is dropped silently.
void MultiPlayerManager::UpdateMultiPlayerDelay(int64_t id, float delay) {
  if (MultiplayerPlayersController* rider = Find(id)) rider->Delay = delay;
}

// Echoes a frame number to the server once it is newer than the last one echoed: after 10, a late
// 9 or a repeated 10 is ignored and 11 goes out. The echo is sent seven times because unreliable
// packets can be lost.
void MultiPlayerManager::CalculateFrameCallBack(uint32_t frame) {
  // 0 also stands for "nothing echoed yet", so a 0 is echoed whenever it comes.
  if (lastFrameCallBackProccessed != 0 && frame <= lastFrameCallBackProccessed) return;
  lastFrameCallBackProccessed = frame;
  const std::string text = std::to_string(frame);
  for (int i = 0; i < 7; ++i)
    UDPServerController::Send(MultiPlayer::EventsKey::FrameCallBack, text,
                              UDPServerController::Delivery::Unreliable);
}

// Without an entry for the local player nothing can be worked out, so it returns false before any
// stored delay changes.
bool MultiPlayerManager::CalculateUsersDelay(const std::map<int64_t, uint32_t>& delays, int64_t localId) {
  Logger::Log("CalculateUsersDelay");
  auto mine = delays.find(localId);
  if (mine == delays.end()) return false;
  PlayersDelay = delays;
  // Must be set before the loop, which adds it to each rider's delay. With 15 here and 20 for a
  // rider, 35 / 6 gives 5 in whole numbers, inside the 1 to 10 range.
  MyDelay = mine->second;
  Logger::Log("Delay Frame: " + std::to_string(MyDelay));
  for (const auto& [id, delay] : delays) {
    MultiplayerPlayersController* rider = Find(id);
    // The map also holds the local id, which is skipped here unless a rider is registered under
    // it.
    if (!rider) continue;
    LogLine(LogLevel::Info, "user delay[", id, "] = ", delay);
    // The prediction's period: (delay + own delay) / 6 frames, 1 to 10, at 0.04 s a frame,
    // kept in whole seconds.
    const uint64_t c = std::clamp<uint64_t>((uint64_t{delay} + MyDelay) / 6u, 1u, 10u);
    rider->ReferenceDelayFrame = static_cast<uint32_t>(static_cast<float>(c) * 0.04f);
  }
  return true;
}

}  // namespace game
