#pragma once
// The game, multiplayer and UI scenes on the real runtime (fixed step, null backends, real
// preference store in a temp folder) with the match server running in the same engine on
// 127.0.0.1: the scene's match controller connects to it by itself. Other riders are bare
// test clients. What the player sees (the dialogs, the HUD's start countdown) is watched
// frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/input/InputSystem.h"
#include "platform/net/Udp.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/DialogWords.h"
#include "support/MatchStatics.h"
#include "support/TempDir.h"
#include "tests/servers/match/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/MainMenuPage.h"

namespace game::fixture {

using MultiPlayer::EventsKey;

// Notes each dialog as it comes up (or changes its text while up) and each start of the
// HUD's online countdown from 3 s (also a restart while it runs).
struct ScreenWatch : platform::Behaviour {
  std::vector<std::string>* dialogs = nullptr;
  int* countdowns = nullptr;
  bool dialogUp = false;
  std::string dialogText;
  bool counting = false;
  float counter = 0.f;

  void LateUpdate() override {
    PopUp* popup = PopUp::Cached();
    const bool up = popup && popup->show;
    const std::string text = up && popup->messageTxt ? popup->messageTxt->text() : std::string();
    if (up && (!dialogUp || text != dialogText)) dialogs->push_back(text);
    dialogUp = up;
    dialogText = text;
    HUDPage* hud = HUDPage::Cached();
    const bool started = hud && hud->multiplayer.counterStarted;
    // The match's countdown runs from 3 s (the race intro's own runs from 0).
    if (started && (!counting || hud->multiplayer.counter > counter) && hud->multiplayer.counter > 2.5f)
      ++*countdowns;
    counting = started;
    counter = started ? hud->multiplayer.counter : 0.f;
  }
};

class MatchFixture : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  std::unique_ptr<platform::Engine> engine;
  matchserver::MatchServer* server = nullptr;
  Manager* manager = nullptr;
  UDPServerController* match = nullptr;
  MultiPlayerManager* registry = nullptr;
  std::vector<std::string> dialogs;  // as they came up
  int countdowns = 0;                // starts of the HUD's match countdown

  platform::StandardSystems sys;

  // Starts the engine with the server and loads the scenes; the client logs in by itself.
  // `withServer` false: no match server answers on the port the game is given.
  void Start(matchserver::MatchServerOptions o = {}, bool withServer = true) {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    platform::SeedRun(3);
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    sys = platform::AddStandardSystems(*engine);
    if (withServer) {
      server = &engine->AddSystem<matchserver::MatchServerSystem>(o)->server();
      ASSERT_GT(server->port(), 0);
      ClientListener::SetServerOverride("127.0.0.1", server->port());
    } else {
      // A port just freed: nothing listens there.
      platform::net::UdpServerHost probe("k", {});
      ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
      ClientListener::SetServerOverride("127.0.0.1", probe.port());
    }
    engine->scenes().SetBuildList({"Scenes/Game", "Scenes/Multiplayer", "Scenes/UI"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    ASSERT_TRUE(engine->scenes().LoadScene(1, platform::LoadSceneMode::Additive));
    ASSERT_TRUE(engine->scenes().LoadScene(2, platform::LoadSceneMode::Additive));
    auto* watch = platform::GameObject::Create("ScreenWatch")->AddComponent<ScreenWatch>();
    watch->dialogs = &dialogs;
    watch->countdowns = &countdowns;
    engine->RunFrames(1);
    manager = Manager::Instance();
    match = UDPServerController::instance.get();
    registry = MultiPlayerManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(match, nullptr);
    ASSERT_NE(registry, nullptr);
  }

  // The dialogs that came up with `key`'s text.
  int Dialogs(const std::string& key) const {
    const std::string text = UIHelper::TextOf(key);
    return static_cast<int>(std::count_if(dialogs.begin(), dialogs.end(), [&](const std::string& shown) {
      return testsupport::ShowsMessage(shown, text);
    }));
  }
  // The player presses the standing dialog's OK.
  void PressOk() {
    PopUp* popup = PopUp::Cached();
    ASSERT_TRUE(popup && popup->show);
    popup->okBtn->onClick.Invoke();
    engine->RunFrames(60);
  }

  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
    return engine->RunUntil(pred, maxFrames);
  }
  void WaitLogin() {
    ASSERT_TRUE(
        RunUntil([] { return UDPServerController::LoginToServer && MultiplayerDataManager::Settings; }));
  }

  // The server pairs a lone rider with its bot after a 2 s wait; logged in.
  void StartAloneWithBot() {
    matchserver::MatchServerOptions o;
    o.roomSize = 2;
    o.matchMakingSeconds = 2;
    o.botWhenAlone = true;
    Start(o);
    WaitLogin();
  }

  // A race of two: the server (room of two), the player joined from the menu and Bob, up to
  // the end of the start countdown.
  std::unique_ptr<matchserver::MatchTestClient> RaceWithBob() {
    matchserver::MatchServerOptions o;
    o.roomSize = 2;
    Start(o);
    WaitLogin();
    auto bob = Rider("Bob");
    bob->Send(EventsKey::JoinGame, "");
    JoinFromMenu();
    EXPECT_TRUE(RunUntil([&] { return manager->MultiPlayerGame.get() != nullptr; }, 60 * 20));
    EXPECT_TRUE(RunUntil([] { return Manager::MultiPlayerGameReady; }, 60 * 8));
    return bob;
  }

  // What the main menu's online button does.
  void JoinFromMenu() { testsupport::JoinFromMenu(*manager, *match); }
  // The player taps the main menu's online button.
  void TapOnline() {
    MainMenuPage* menu = MainMenuPage::Cached();
    ASSERT_TRUE(menu && menu->playMultiplayerBtn);
    // The menu as the player finds it: up, with no dialog over it.
    ASSERT_TRUE(RunUntil(
        [&] { return menu->playMultiplayerBtn->gameObject()->activeInHierarchy() && !PopUp::IsShowing(); },
        600));
    engine->RunFrames(90);  // a dialog's dim fades after it
    std::string path;
    for (platform::Transform* t = menu->playMultiplayerBtn->transform(); t; t = t->parent())
      path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    ASSERT_TRUE(platform::UITest::Click(path))
        << path << " dialog up " << PopUp::IsShowing() << " dialogs " << dialogs.size() << " last "
        << (dialogs.empty() ? "" : dialogs.back());
    engine->RunFrames(1);
  }
  // The back key, pressed for a frame.
  void BackKey() {
    sys.input->Queue(platform::InputEvent::Key(platform::KeyCode::Escape, true));
    engine->RunFrames(1);
    sys.input->Queue(platform::InputEvent::Key(platform::KeyCode::Escape, false));
    engine->RunFrames(1);
  }
  // Whether the player sees `text`: it and every parent are active.
  static bool Seen(const platform::Ref<platform::Text>& text) {
    return text && text->gameObject()->activeInHierarchy() && !text->text().empty();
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
    testsupport::ResetMatchStatics();
    PageChanger::Reset();
  }
};

}  // namespace game::fixture
