#pragma once
// The backend client on the real runtime (fixed step, so the 3 s retries pass on the game's
// clock) against the test backend on loopback, with the real preference and credential
// stores in a temp folder and the shipped player database.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/StringHelper.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "servers/backend/BackendServer.h"
#include "services/backend/ServerManager.h"
#include "support/NetPump.h"
#include "support/TempDir.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/LoginRegister.h"

namespace game::backend_test {

using Fault = testsupport::BackendServer::Fault;

// The registration form stands in the UI scene; here it only counts how often it is opened.
struct CountingForm : LoginRegister {
  int* opened = nullptr;
  void Show() override {
    if (opened) ++*opened;
  }
};

class BackendFixture : public ::testing::Test {
 protected:
  testsupport::TempDir dataDir;
  testsupport::BackendServer server;
  std::unique_ptr<platform::Engine> engine;
  ServerManager* sm = nullptr;
  platform::Text* headerCoins = nullptr;  // the menu header's coin text
  int formOpened = 0;

  void SetUp() override {
    ASSERT_TRUE(server.Start());
    OpenStores();
    ServerManager::SetBaseAddress(server.address());
  }

  void TearDown() override {
    StopGame();
    platform::PlayerPrefs::Close();
    platform::SecureStore::Close();
    ServerManager::ResetStatics();
    GameHooks::Reset();
    server.Stop();
  }

  void OpenStores() {
    ASSERT_TRUE(platform::PlayerPrefs::Open(dataDir.path()));
    platform::SecureStore::Open(dataDir.path() + "/");
  }

  // A game start: the engine, the database and the client, which runs Init at its first frame.
  void StartGame(float requestTimeout = 15.f) {
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    engine->scenes().CreateScene("Test");
    ASSERT_NE(DatabaseManager::Instance(), nullptr);
    platform::GameObject::Create("LoginRegisterPopUp")->AddComponent<CountingForm>()->opened = &formOpened;
    // The menu shell with only its header's coin text, marked until the header is rewritten.
    UIManager* shell = platform::GameObject::Create("UIManager")->AddComponent<UIManager>();
    headerCoins = platform::GameObject::Create("Coins")->AddComponent<platform::Text>();
    shell->coinTxt.Reset(headerCoins);
    headerCoins->set_text("unset");
    platform::GameObject* go = platform::GameObject::Create("ServerManager");
    sm = go->AddComponent<ServerManager>();
    sm->requestTimeout = requestTimeout;
    ASSERT_EQ(ServerManager::instance(), sm);
  }

  void StopGame() {
    engine.reset();
    sm = nullptr;
    headerCoins = nullptr;
    platform::Resources::ClearCache();
  }

  // The first start of a new install, through to the version record.
  void LoggedIn() {
    StartGame();
    ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
    ASSERT_FALSE(sm->isProccessingRequests);
  }

  bool Pump(const std::function<bool()>& done, double wallSeconds = 60.0) {
    return testsupport::PumpUntil(*engine, done, wallSeconds);
  }
  void Frames(int n) { testsupport::PumpFrames(*engine, n); }
  // Frames until the queue is empty and no runner is left.
  bool Drain() {
    return Pump([&] { return sm->allrequests.empty() && !sm->isProccessingRequests; });
  }

  static ProfileClass& Profile() { return DatabaseManager::Instance()->Profile; }
  // The header shows the profile's coins (it was rewritten since the game started).
  bool HeaderShowsCoins() const {
    return headerCoins &&
           headerCoins->text() ==
               StringHelper::MoneyFormat(DatabaseManager::Instance()->CurrencyProfile.Coin.Value());
  }
  std::string User() const {
    return server.UsernameOfDevice(platform::Application::deviceUniqueIdentifier());
  }
  size_t Count(const std::string& path) const {
    size_t n = 0;
    for (const auto& p : server.paths()) n += p == path;
    return n;
  }
  // The paths the server saw from hit `from` on.
  std::vector<std::string> PathsFrom(size_t from) const {
    auto all = server.paths();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }
  platform::HttpClient* http() const { return engine->GetSystem<platform::HttpClient>(); }
};

}  // namespace game::backend_test
