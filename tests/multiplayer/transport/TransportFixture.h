#pragma once
// An engine on the fixed step with the match server running in it on 127.0.0.1, and the
// game's UDP client and dispatcher on one object, pointed at that server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "multiplayer/match/MatchController.h"
#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/servers/match/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"

namespace game::fixture {

class TransportFixture : public ::testing::Test {
 protected:
  std::unique_ptr<platform::Engine> engine;
  matchserver::MatchServer* server = nullptr;
  UDPClient* client = nullptr;
  ClientListener* listener = nullptr;

  void StartServer(matchserver::MatchServerOptions o = {}) {
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    server = &engine->AddSystem<matchserver::MatchServerSystem>(o)->server();
    ASSERT_GT(server->port(), 0);
  }
  // The game's client objects (UDPClient and ClientListener), aimed at the server.
  void AddClient() {
    platform::GameObject* go = platform::GameObject::Create("UDPClient");
    client = go->AddComponent<UDPClient>();
    listener = go->AddComponent<ClientListener>();
    listener->ip = "127.0.0.1";
    listener->port = server->port();
  }
  // The match controller, held back from its own start (no handlers of its own, no
  // connection of its own): the client calls its login when the connection comes up and
  // clears its login flag when it drops.
  UDPServerController* AddMatchController() {
    auto* match = platform::GameObject::Create("UDPServerController")->AddComponent<UDPServerController>();
    match->set_enabled(false);
    return match;
  }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
    return engine->RunUntil(pred, maxFrames);
  }
  void TearDown() override {
    UDPClient::ResetState();
    ClientListener::ResetState();
    UDPServerController::LoginToServer = false;
    UDPServerController::PlayerId = 0;
    engine.reset();
  }
};

}  // namespace game::fixture
