#pragma once
// An engine on the fixed step with the match server running in it on 127.0.0.1, and the
// game's UDP client and dispatcher on one object, pointed at that server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/TransportHooks.h"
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
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
    return engine->RunUntil(pred, maxFrames);
  }
  void TearDown() override {
    UDPClient::ResetState();
    ClientListener::ResetState();
    TransportHooks::Reset();
    engine.reset();
  }
};

}  // namespace game::fixture
