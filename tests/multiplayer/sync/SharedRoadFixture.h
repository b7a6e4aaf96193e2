#pragma once
// One peer of an online race on the real runtime: the game and multiplayer scenes, the match
// server in the same engine on 127.0.0.1, the scene's own match controller joining it from
// the menu beside a bare test rider, and the match started by the server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "DropRelay.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/MatchStatics.h"
#include "support/TempDir.h"
#include "tests/servers/match/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"

namespace game::fixture {

class OnlinePeer {
 public:
  std::unique_ptr<testsupport::TempDir> prefsDir = std::make_unique<testsupport::TempDir>();
  std::unique_ptr<platform::Engine> engine;
  matchserver::MatchServer* server = nullptr;
  Manager* manager = nullptr;
  UDPServerController* match = nullptr;
  std::unique_ptr<matchserver::MatchTestClient> rival;
  // The local rider rides through the traffic (as a ghost) from the moment it is on the
  // road, so a test that needs it alive at the line does not depend on the match's road.
  bool ghost = false;
  // When set, the game reaches the server through a relay that loses the first datagram
  // carrying this text (the rival connects directly).
  std::string dropFirst;
  std::unique_ptr<DropRelay> relay;

  // Up to the end of the start countdown: the race clock and the route routine run.
  // `ownStream` seeds this device's own generators (two devices' differ).
  void StartRace(const matchserver::MatchServerOptions& o, uint64_t ownStream) {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir->path()));
    platform::SeedRun(ownStream);
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::StandardSystems sys = platform::AddStandardSystems(*engine);
    // Nothing the peers compare is drawn; building frames would only cost time.
    sys.render->set_drawing(false);
    server = &engine->AddSystem<matchserver::MatchServerSystem>(o)->server();
    ASSERT_GT(server->port(), 0);
    if (!dropFirst.empty()) relay = std::make_unique<DropRelay>(server->port(), dropFirst);
    ClientListener::SetServerOverride("127.0.0.1", relay ? relay->port() : server->port());
    engine->scenes().SetBuildList({"Scenes/Game", "Scenes/Multiplayer"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    ASSERT_TRUE(engine->scenes().LoadScene(1, platform::LoadSceneMode::Additive));
    engine->RunFrames(1);
    manager = Manager::Instance();
    match = UDPServerController::instance.get();
    MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
    ASSERT_TRUE(manager && match && registry);
    ASSERT_TRUE(engine->RunUntil(
        [] { return UDPServerController::LoginToServer && MultiplayerDataManager::Settings.has_value(); },
        3000));
    rival = std::make_unique<matchserver::MatchTestClient>("Rival");
    ASSERT_TRUE(rival->Connect(server->port()));
    ASSERT_TRUE(engine->RunUntil([this] { return rival->playerId != 0; }, 3000));
    rival->Send(MultiPlayer::EventsKey::JoinGame, "");
    testsupport::JoinFromMenu(*manager, *match);
    ASSERT_TRUE(engine->RunUntil([this] { return manager->MultiPlayerGame.get() != nullptr; }, 60 * 20));
    ASSERT_TRUE(engine->RunUntil(
        [this] {
          if (ghost && manager->player) manager->player->GhostMode = true;
          return Manager::MultiPlayerGameReady;
        },
        60 * 10));
  }

  ~OnlinePeer() {
    rival.reset();
    engine.reset();
    relay.reset();
    testsupport::ResetMatchStatics();
  }
};

}  // namespace game::fixture
