#pragma once
// The UI framework on the real runtime (null renderer and audio, fixed step): the shipped
// resources mirrored into a temp folder beside the test's own templates, the real
// preference store in a temp folder, and the framework's statics put back after each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/AnalyticsProbe.h"
#include "support/TempDir.h"
#include "ui/framework/PageChanger.h"

namespace game::uitest {

class UiFixture : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  platform::StandardSystems systems;
  DatabaseManager* db = nullptr;
  std::unique_ptr<testsupport::AnalyticsProbe> analytics;

  void SetUp() override {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(NL_RESOURCES_DIR))) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes.json" || name == "Scenes") continue;
      fs::create_symlink(entry.path(), fs::path(resDir.path()) / name);
    }
    WriteTemplates();
    engine = std::make_unique<platform::Engine>(resDir.path());
    systems = platform::AddStandardSystems(*engine);
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
  }

  void TearDown() override {
    engine.reset();
    analytics.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    PageChanger::Reset();
    GameHooks::Reset();
    TimeManager::pauseGame = false;
    platform::Application::ResetQuit();
  }

  // An analytics manager in the scene, its events kept by the SDK's recorder.
  void RecordAnalytics() {
    analytics = std::make_unique<testsupport::AnalyticsProbe>(prefsDir.path());
    testsupport::AnalyticsProbe::Ensure();
  }
  static std::vector<std::string> ShopEntries() {
    return testsupport::AnalyticsProbe::Design("ShopPage_DirectionLink:");
  }
  static std::vector<std::string> OpenedPages() {
    return testsupport::AnalyticsProbe::Design("OppeningPages:");
  }

  // Templates of the test's own, written before the engine starts.
  virtual void WriteTemplates() {}

  void English(bool english) {
    db->settings.language = english ? Settings::Language::English : Settings::Language::Farsi;
  }

  // Frames until this much real time has passed (the fixed step's 1/60 s each).
  void RunReal(double seconds) { engine->RunFor(seconds); }

  void PressBack() {
    systems.input->Queue(platform::InputEvent::Key(platform::KeyCode::Escape, true));
    engine->RunFrames(1);
    systems.input->Queue(platform::InputEvent::Key(platform::KeyCode::Escape, false));
    engine->RunFrames(1);
  }
};

}  // namespace game::uitest
