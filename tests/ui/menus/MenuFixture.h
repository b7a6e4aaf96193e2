#pragma once
// The shipped game on the real runtime (null renderer and audio, fixed step): the boot
// scene, the UI scene and the game scene, brought up to the main menu the way the game
// starts, with the real preference store and the data folder (the notification schedule,
// the analytics file) in temp folders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "support/TempDir.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/menus/MainMenuPage.h"

namespace game::menutest {

class MenuFixture : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir dataDir;
  std::unique_ptr<platform::Engine> engine;
  platform::StandardSystems sys;
  DatabaseManager* db = nullptr;
  Manager* manager = nullptr;
  MainMenuPage* menu = nullptr;

  // Runs with the preference store open, before the engine starts (stored settings).
  virtual void BeforeStart() {}
  // Where the game stands once it has started (the main menu).
  virtual bool StartedUp() { return MenuStanding(); }
  // The content the game starts on.
  virtual std::string ResourcesDir() { return NL_RESOURCES_DIR; }

  void SetUp() override {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    platform::AppPaths::SetDataDirOverride(dataDir.path());
    platform::sdk::LocalNotifications::Reload();
    BeforeStart();
    RoadPackManager::ResetCounters();
    platform::SeedRun(3);
    engine = std::make_unique<platform::Engine>(ResourcesDir());
    sys = platform::AddStandardSystems(*engine);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    StartGameScene();
    ASSERT_TRUE(engine->RunUntil([this] { return StartedUp(); }, 900)) << "the game did not come up";
    db = DatabaseManager::Instance();
    manager = Manager::Instance();
    menu = MainMenuPage::Cached();
    ASSERT_NE(db, nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(menu, nullptr);
  }

  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    platform::AppPaths::SetDataDirOverride("");
    platform::sdk::LocalNotifications::Reload();
    platform::sdk::AnalyticsSdk::Reset();
    GameHooks::Reset();
    PageChanger::Reset();
    Manager::MultiPlayerMode = false;
    Manager::MultiPlayerGameReady = false;
    TimeManager::pauseGame = false;
  }

  static bool MenuStanding() {
    UIManager* ui = UIManager::Instance();
    MainMenuPage* m = MainMenuPage::Cached();
    return ui && ui->isShowingMenu && m && m->activated() && PageChanger::CurrentPage == PagesEnum::MainMenu;
  }

  // "Canvas/MainMenu/Root/..." of an object, for a click the way a player makes it.
  static std::string PathOf(platform::GameObject* go) {
    std::string path;
    for (platform::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
  }

  // Clicks the button through the event system (it must be on screen and not covered).
  bool Click(const platform::Ref<platform::Button>& button) {
    if (!button) return false;
    engine->RunFrames(1);  // the layout of a page that has just come up
    return platform::UITest::Click(PathOf(button->gameObject()));
  }

  // The back key, pressed for one frame.
  void BackKey() {
    auto* script = sys.input->AddSource<platform::ScriptedInput>();
    const int f = platform::Time::frameCount() + 1;
    script->KeyDown(f, platform::KeyCode::Escape).KeyUp(f + 1, platform::KeyCode::Escape);
    engine->RunFrames(3);
  }

  size_t BackDepth() {
    BackManager* back = BackManager::Instance();
    return back ? back->actions.size() : 0;
  }

  bool RunningRun() { return manager && !manager->finishedGame && manager->gameStart; }

  // Lets page animations finish (0.7 s of real time and a little more).
  void Settle() { engine->RunFor(0.9); }
};

}  // namespace game::menutest
