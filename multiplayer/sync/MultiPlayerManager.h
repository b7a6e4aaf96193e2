#pragma once
// The registry of remote riders in an online race: builds them from their profile
// records, keeps the server's start order, dresses them, and applies the server's state,
// damage, delay and frame messages to them. One per multiplayer scene.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace game {

class MultiplayerPlayersController;

class MultiPlayerManager : public platform::Behaviour {
 public:
  static inline platform::Ref<MultiPlayerManager> Instance;

  // Remote riders by player id, in the order they were entered.
  std::vector<std::pair<int64_t, platform::Ref<MultiplayerPlayersController>>> PlayerControllers;
  std::vector<int64_t> PlayerOrdered;  // start order, the local id included
  platform::Prefab riderTemplate;
  uint32_t lastFrameCallBackProccessed = 0;
  uint32_t MyDelay = 0;
  std::map<int64_t, uint32_t> PlayersDelay;

  void Awake() override;
  void OnDestroy() override;

  // Empties the registry (destroying riders still standing) and the race's finish count.
  void ResetData();
  void LoadMultiplayerUsersData(const std::vector<MultiPlayerData>& records);
  MultiplayerPlayersController* LoadNetworkPlayerData(const MultiPlayerData& record);
  void LoadPlayers();
  void LoadPlayersInPosition(const std::vector<int64_t>& orders);

  // The rider under an id, or null. Never inserts.
  MultiplayerPlayersController* Find(int64_t id) const;
  bool Empty() const { return PlayerControllers.empty(); }
  // The first record of the registry reads as a bot; an empty registry is no bot.
  bool FirstIsBot() const;

  // The server's messages. False when the message names a rider the registry does not
  // hold (the caller logs the message); the registry is left as it was.
  bool UpdatePosition(const MultiPlayerGameState& state);
  bool DamageMultiplayer(int64_t id, float value);
  void UpdateMultiPlayerDelay(int64_t id, float delay);
  void CalculateFrameCallBack(uint32_t frame);
  bool CalculateUsersDelay(const std::map<int64_t, uint32_t>& delays, int64_t localId);

  template <class V>
  void Fields(V& v) {
    v("riderTemplate", riderTemplate);
  }

 private:
  void Clear();
};

}  // namespace game
