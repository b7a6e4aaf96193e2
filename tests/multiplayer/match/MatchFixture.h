#pragma once
// The game and multiplayer scenes on the real runtime (fixed step, null backends, real
// preference store in a temp folder) with the match server running in the same engine on
// 127.0.0.1: the scene's match controller connects to it by itself. Other riders are bare
// test clients.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchHooks.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "tests/servers/match/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"

namespace game::fixture {

using MultiPlayer::EventsKey;

class MatchFixture : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  std::unique_ptr<platform::Engine> engine;
  matchserver::MatchServer* server = nullptr;
  Manager* manager = nullptr;
  UDPServerController* match = nullptr;
  MultiPlayerManager* registry = nullptr;
  std::vector<std::string> canceled;  // the pause pop-up's MultiplayerCanceled messages
  int countdowns = 0;

  // Starts the engine with the server and loads the scenes; the client logs in by itself.
  void Start(matchserver::MatchServerOptions o = {}) {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    platform::SeedRun(3);
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    server = &engine->AddSystem<matchserver::MatchServerSystem>(o)->server();
    ASSERT_GT(server->port(), 0);
    ClientListener::SetServerOverride("127.0.0.1", server->port());
    MatchHooks::Pause_MultiplayerCanceled = [this](const std::string& m) {
      canceled.push_back(m);
      // The pop-up's exit: back to the menu's game mode.
      if (Manager* m2 = Manager::Instance()) m2->gameMode = Manager::GameType::TimeTrial;
    };
    MatchHooks::HUD_StartCountdown = [this](int) { ++countdowns; };
    engine->scenes().SetBuildList({"Scenes/Game", "Scenes/Multiplayer"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    ASSERT_TRUE(engine->scenes().LoadScene(1, platform::LoadSceneMode::Additive));
    engine->RunFrames(1);
    manager = Manager::Instance();
    match = UDPServerController::instance.get();
    registry = MultiPlayerManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(match, nullptr);
    ASSERT_NE(registry, nullptr);
  }

  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
    return engine->RunUntil(pred, maxFrames);
  }
  void WaitLogin() {
    ASSERT_TRUE(
        RunUntil([] { return UDPServerController::LoginToServer && MultiplayerDataManager::Settings; }));
  }

  // What the main menu's online button does.
  void JoinFromMenu() {
    registry->ResetData();
    Manager::MultiPlayerMode = true;
    Manager::MultiPlayerGameReady = false;
    manager->isBot = false;
    manager->gameMode = Manager::GameType::MultiplayerMatchMaking;
    manager->OpenGame();
    match->JoinGame();
  }

  // A bare rider logged in and in the room.
  std::unique_ptr<matchserver::MatchTestClient> Rider(const std::string& name) {
    auto r = std::make_unique<matchserver::MatchTestClient>(name);
    EXPECT_TRUE(r->Connect(server->port()));
    auto* raw = r.get();
    EXPECT_TRUE(RunUntil([raw] { return raw->playerId != 0; }));
    return r;
  }

  void TearDown() override {
    engine.reset();
    UDPClient::ResetState();
    ClientListener::ResetState();
    ClientListener::ClearServerOverride();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    MatchHooks::Reset();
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
};

}  // namespace game::fixture
