#pragma once
// The UI scene with its pop-ups on the real runtime, the real player database on a temp
// preference store, and the real backend client talking HTTP to the test backend on
// 127.0.0.1. Links the game opens go to a temp file instead of a browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "servers/backend/BackendServer.h"
#include "services/backend/ServerManager.h"
#include "support/GameFixture.h"
#include "support/NetPump.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/popups/LeaderboardPopUp.h"
#include "ui/popups/LoginRegister.h"
#include "ui/popups/ProfilePopUp.h"
#include "ui/popups/StorePopUp.h"

namespace game::testing_popups {

class PopupFixture : public fixture::GameFixture {
 protected:
  testsupport::BackendServer server;
  testsupport::TempDir linkDir;
  DatabaseManager* db = nullptr;
  ServerManager* sm = nullptr;

  std::string LinkLog() const { return linkDir.path() + "/links.txt"; }

  void SetUp() override {
    ASSERT_TRUE(server.Start());
    setenv("NITROLANE_OPEN_URL_LOG", LinkLog().c_str(), 1);
    unsetenv("NITROLANE_OFFLINE");
    OpenPrefs();
    platform::SecureStore::Open(prefsDir.path() + "/");
    ServerManager::SetBaseAddress(server.address());
    MirrorResources();
    // The shipped UI scene (scenes are not mirrored).
    std::filesystem::create_directories(std::filesystem::path(resDir.path()) / "Scenes");
    std::filesystem::copy_file(std::string(NL_RESOURCES_DIR) + "/Scenes/UI.json",
                               resDir.path() + "/Scenes/UI.json");
    StartEngine();
    engine->scenes().SetBuildList({"Scenes/UI"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    platform::GameObject* go = platform::GameObject::Create("ServerManager");
    sm = go->AddComponent<ServerManager>();
    ASSERT_TRUE(Pump([&] { return sm->versionChecked; })) << "guest login";
  }

  void TearDown() override {
    GameFixture::TearDown();
    platform::SecureStore::Close();
    server.Stop();
    unsetenv("NITROLANE_OPEN_URL_LOG");
    unsetenv("NITROLANE_OFFLINE");
  }

  void ResetStatics() override {
    GameFixture::ResetStatics();
    PageChanger::Reset();
    ServerManager::ResetStatics();
  }

  bool Pump(const std::function<bool()>& done, double wallSeconds = 60.0) {
    return testsupport::PumpUntil(*engine, done, wallSeconds);
  }
  void Wait(float seconds) { testsupport::PumpFrames(*engine, static_cast<int>(seconds * 60.f) + 1); }
  bool Drain() {
    return Pump([&] { return sm->allrequests.empty() && !sm->isProccessingRequests; });
  }

  std::vector<std::string> Links() const {
    std::vector<std::string> out;
    std::ifstream in(LinkLog());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  std::string User() const { return db->Profile.userName; }
  bool DialogShowing() const {
    PopUp* dialog = PopUp::Cached();
    return dialog && dialog->show;
  }

  // Opens a panel the way the menu does: marks the pop-up page, shows it, pushes its Hide.
  template <class T>
  T* Open(PagesEnum page) {
    PageChanger::ChangePagePopUp(page);
    T* panel = T::Instance();
    if (!panel) return nullptr;
    panel->Show();
    platform::Ref<T> p(panel);
    BackManager::Instance()->AddAction([p] {
      if (p) p->Hide();
    });
    Wait(0.8f);
    return panel;
  }
};

}  // namespace game::testing_popups
