#pragma once
// What an online race leaves behind in the process once its engine is gone: the transport's
// state, the match client's statics, the run manager's online flags and the road counters.
// Tests that run one race after another reset them between races. Also the join that the
// main menu's online button makes, for match tests that run without the menu.
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace testsupport {

inline void ResetMatchStatics() {
  using namespace game;
  UDPClient::ResetState();
  ClientListener::ResetState();
  ClientListener::ClearServerOverride();
  platform::Resources::ClearCache();
  platform::PlayerPrefs::Close();
  GameHooks::Reset();
  UDPServerController::LoginToServer = false;
  UDPServerController::PlayerId = 0;
  UDPServerController::MultiplayerGameTime = 0.f;
  UDPServerController::MultiplayerDelay = -1.f;
  UDPServerController::MapData = Map{};
  UDPServerController::PlayersReady = false;
  MultiplayerDataManager::Settings.reset();
  Manager::MultiPlayerMode = false;
  Manager::MultiPlayerGameReady = false;
  TimeManager::pauseGame = false;
  RoadPackManager::ResetCounters();
  GameRaceGroup::MultiPlayersPassed = 0;
}

// What the main menu's online button does: a fresh rider registry, the online flags, the
// matchmaking run opened and the join sent.
inline void JoinFromMenu(game::Manager& manager, game::UDPServerController& match) {
  using namespace game;
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get()) registry->ResetData();
  Manager::MultiPlayerMode = true;
  Manager::MultiPlayerGameReady = false;
  manager.isBot = false;
  manager.gameMode = Manager::GameType::MultiplayerMatchMaking;
  manager.OpenGame();
  match.JoinGame();
}

}  // namespace testsupport
