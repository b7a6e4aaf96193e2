#pragma once
// The UI scene on the real runtime with the shipped pages, the garage stage and the real
// player database on a temp preference store; helpers that press buttons and answer the
// message dialog as a player does, waiting out the real-time animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Window.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/ads/AdwellManager.h"
#include "support/GameFixture.h"
#include "support/OffscreenGL.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/garage/CameraGarageController.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/TypesItemPanel.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/garage/WeaponStorePage.h"

namespace game::testing_garage {

class GarageFixture : public fixture::GameFixture {
 protected:
  DatabaseManager* db = nullptr;

  void SetUp() override {
    OpenPrefs();
    MirrorResources();
    // The shipped UI scene (scenes are not mirrored).
    std::filesystem::create_directories(std::filesystem::path(resDir.path()) / "Scenes");
    std::filesystem::copy_file(std::string(NL_RESOURCES_DIR) + "/Scenes/UI.json",
                               resDir.path() + "/Scenes/UI.json");
    platform::SeedRun(seed);
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::AddStandardSystems(*engine, Options());
    engine->scenes().SetBuildList({"Scenes/UI"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    engine->RunFrames(2);
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
  }

  // The engine's systems (tests that draw give it a GL renderer).
  virtual platform::StandardSystemsOptions Options() { return {}; }

  void ResetStatics() override {
    GameFixture::ResetStatics();
    PageChanger::Reset();
    AdwellManager::ResetStatics();
    platform::sdk::AdNetwork::Reset();
  }

  // The game manager holds the video zones; the menu tests run without the game scene.
  void VideoZone() {
    platform::sdk::AdNetwork::videoSeconds = 0.2f;
    platform::GameObject* go = platform::GameObject::Create("VideoZones");
    Manager* m = go->AddComponent<Manager>();
    m->videoZoneIdCafeBazaar = m->videoZoneIdMyket = "garage-test-zone";
    // Its start-up switches the UI to the menu: let that pass before a store opens.
    Wait(1.f);
  }

  void Coins(int value) { db->CurrencyProfile.Coin.SetValue(value); }
  int Coins() const { return db->CurrencyProfile.Coin.Value(); }
  // An experience score on `level` (the first steps are 100 and 300).
  void Level(int level) {
    const auto& steps = db->CurrencyProfile.levelsStep;
    db->CurrencyProfile.Score.SetValue(level <= 1 ? 0 : steps[static_cast<size_t>(level - 2)] + 1);
    ASSERT_EQ(db->CurrencyProfile.CurrentXPLevel(), level);
  }

  // Real seconds of frames (the fixed clock runs 60 a second).
  void Wait(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.f) + 1); }

  void Click(platform::Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name << " is not on screen";
    b->onClick.Invoke();
  }
  void Click(const platform::Ref<platform::Button>& b) { Click(b.get()); }

  // The message dialog is up; answers it with yes (or no) and waits for its hide.
  void Answer(bool yes) {
    PopUp* dialog = PopUp::Cached();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->show) << "no dialog is showing";
    dialog->Answer(yes);
    Wait(0.8f);
  }
  bool DialogShowing() const {
    PopUp* dialog = PopUp::Cached();
    return dialog && dialog->show;
  }
  std::string DialogText() const {
    PopUp* dialog = PopUp::Cached();
    return dialog && dialog->messageTxt ? dialog->messageTxt->text() : std::string();
  }

  VehicleStorePage* OpenGarage() {
    PageChanger::ChangePage(PagesEnum::Garage);
    Wait(0.8f);
    return VehicleStorePage::Cached();
  }

  static bool Active(const platform::Ref<platform::GameObject>& go) { return go && go->activeInHierarchy(); }
  static bool Active(const platform::Ref<platform::Button>& b) {
    return b && b->gameObject()->activeInHierarchy();
  }
  // The model on the stand is built from this template name ("Vespa_Blue(Clone)" -> prefix).
  static std::string ModelName(const platform::Ref<platform::GameObject>& model) {
    return model ? model->name : std::string();
  }
};

// The same drawn on the GL backend, offscreen in a 360x640 window (skipped without GL).
using GLGarageFixture = testsupport::OffscreenGLFixture<GarageFixture, 360, 640>;

}  // namespace game::testing_garage
