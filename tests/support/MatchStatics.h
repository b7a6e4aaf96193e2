#pragma once
// What an online race leaves behind in the process once its engine is gone: the transport's
// state, the match client's statics, the run manager's online flags and the road counters.
// Tests that run one race after another reset them between races.
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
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

}  // namespace testsupport
