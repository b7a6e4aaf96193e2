#pragma once
// A bare scene on the real runtime (null renderer and audio, fixed step, a 720x1280 portrait
// screen) with the real player database and the real preference store in a temp folder, for
// the menu's daily gift panel and the rivals' name pool. An app restart closes the engine and
// the store and opens both again on the same folder.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/data/DatabaseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace game::testing_quest {

class MenuFixture : public fixture::GameFixture {
 protected:
  DatabaseManager* db = nullptr;

  void SetUp() override {
    ResetStatics();
    platform::Screen::SetSize(720, 1280);
    MirrorResources();
    resDir.Write("Scenes/Bare.json", R"({"name": "Bare", "objects": []})");
    ASSERT_NO_FATAL_FAILURE(StartApp());
  }
  void TearDown() override {
    fixture::GameFixture::TearDown();
    platform::Screen::Reset();
  }
  void ResetStatics() override { fixture::GameFixture::ResetStatics(); }

  void StartApp() {
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    StartEngine();
    engine->scenes().SetBuildList({"Scenes/Bare"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
  }

  void RestartApp() {
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    ASSERT_NO_FATAL_FAILURE(StartApp());
  }
};

}  // namespace game::testing_quest
