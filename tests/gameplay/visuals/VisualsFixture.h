#pragma once
// The game scene on the real runtime (null renderer and audio, fixed step) with the chase
// camera rig, the real bike template and its visuals, the real player database and the
// real preference store in a temp folder. The shipped resources are mirrored into a temp
// resources folder (links) beside a small road whose pieces carry no traffic, and a few
// effect templates the health tests spawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/MirrorRider.h"
#include "support/TempDir.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_visuals {

using platform::json;
using platform::Vector3;

inline json Piece(const char* type, float length) {
  return json{
      {"name", std::string("TestPiece_") + type},
      {"components", json::array({{{"type", "RoadPackController"},
                                   {"packType", type},
                                   {"length", length},
                                   {"width", 12},
                                   {"offset", 0},
                                   {"boundryMin", 0}}})},
      {"children", json::array({{{"name", "Road"},
                                 {"components", json::array({{{"type", "MeshRenderer"},
                                                              {"mesh",
                                                               {{"shape", "box"},
                                                                {"size", {12, 0.2, length}},
                                                                {"position", {0, 0, length / 2}}}},
                                                              {"material", "render/Materials/Road"}}})}}})}};
}

inline json Location(const std::string& name) {
  auto set = [](const std::string& start, const std::string& middle, const std::string& end) {
    return json{{"name", "Set"},
                {"start", json::array({{{"$res", start}}})},
                {"middle", json::array({{{"$res", middle}}})},
                {"end", json::array({{{"$res", end}}})},
                {"countOfMiddleRoad", 2}};
  };
  json tier = {{"name", "Tier0"},
               {"roadPacks", json::array({set("VisTest/Start", "VisTest/Middle", "VisTest/End")})}};
  return json{
      {"name", name},
      {"components", json::array({{{"type", "RoadPackManager"},
                                   {"roadPackGroups", json::array({tier})},
                                   {"checkPointPacks", set("VisTest/Start", "VisTest/Middle", "VisTest/End")},
                                   {"endPacks", json::array({{{"$res", "VisTest/End"}}})},
                                   {"menuPacks", {{"$res", "VisTest/Start"}}}}})}};
}

class VisualsTest : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  Manager* manager = nullptr;
  PlayerManager* bike = nullptr;
  VehicleVisualSettingController* visuals = nullptr;
  CameraController* camera = nullptr;
  DatabaseManager* db = nullptr;

  // The chase camera rig in place of the scene's plain camera; the bike from its
  // template; the location selector on the test road.
  virtual bool UseTestRoad() const { return true; }

  void SetUp() override {
    ResetStatics();
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    MirrorResources();
    WriteTestContent();
    WriteTestScene();
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::AddStandardSystems(*engine, Options());
    engine->scenes().SetBuildList({"Scenes/VisualsTest"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    manager = Manager::Instance();
    bike = PlayerManager::Instance();
    db = DatabaseManager::Instance();
    camera = CameraController::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(camera, nullptr);
    visuals = bike->GetComponent<VehicleVisualSettingController>();
    ASSERT_NE(visuals, nullptr);
    db->Profile.ABtest = "A";
    engine->RunFrames(1);
  }

  virtual platform::StandardSystemsOptions Options() { return {}; }

  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    ResetStatics();
  }

  static void ResetStatics() {
    GameHooks::Reset();
    Manager::MultiPlayerMode = false;
    Manager::MultiPlayerGameReady = false;
    Manager::FpsMode = false;
    Manager::slowValue = 1.f;
    TimeManager::pauseGame = false;
    RoadPackManager::ResetCounters();
  }

  // The HUD's floating health bar, marked as unused, so a later Show can be told apart.
  static HUDPage::HealthBar* ClearHealthBar() {
    HUDPage* hud = HUDPage::Instance();
    if (!hud) return nullptr;
    hud->healthBar.Hide();
    hud->healthBar.hideTimer = -100.f;
    return &hud->healthBar;
  }
  // Whether the floating bar was shown over `h` since ClearHealthBar.
  static bool HealthBarShownFor(Health* h) {
    HUDPage* hud = HUDPage::Cached();
    return hud && hud->healthBar.hideTimer > -100.f && h && hud->healthBar.Target.get() == h->transform();
  }

  void MirrorResources() {
    namespace fs = std::filesystem;
    const fs::path real(NL_RESOURCES_DIR);
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes.json" || name == "Scenes") continue;
      fs::create_symlink(entry.path(), fs::path(resDir.path()) / name);
    }
  }

  void WriteTestContent() {
    for (const char* type : {"Start", "Middle", "End"})
      resDir.Write(std::string("VisTest/") + type + ".json", Piece(type, 100).dump());
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Loc" + std::to_string(i);
      resDir.Write("VisTest/" + name + ".json", Location(name).dump());
    }
    // Two particle systems that emit only when told to, and two effects.
    resDir.Write("VisTest/HitFX.json", R"({"name": "HitFX", "components": [
        {"type": "ParticleSystem", "loop": false, "emissionRate": 0, "playOnAwake": false, "maxParticles": 500,
         "startLifetime": 5}],
      "children": [{"name": "Sparks", "components": [
        {"type": "ParticleSystem", "loop": false, "emissionRate": 0, "playOnAwake": false, "maxParticles": 500,
         "startLifetime": 5}]}]})");
    resDir.Write("VisTest/Smoke.json", R"({"name": "Smoke", "components": [
        {"type": "ParticleSystem", "loop": true, "emissionRate": 30, "playOnAwake": true, "maxParticles": 200}]})");
    resDir.Write("VisTest/Boom.json", R"({"name": "Boom"})");
    resDir.Write("VisTest/Wreck.json", R"({"name": "WreckFX"})");
  }

  void WriteTestScene() {
    json scene;
    {
      std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
      ASSERT_TRUE(in.good());
      scene = json::parse(in, nullptr, false);
      ASSERT_FALSE(scene.is_discarded());
    }
    json objects = json::array();
    bool hasRig = false;
    for (auto& obj : scene["objects"]) {
      if (obj.value("$res", "") == "Cameras/ChaseCamera") hasRig = true;
      if (obj.value("name", "") == "Main Camera" && !obj.contains("$res"))
        continue;  // the rig brings its own
      if (UseTestRoad() && obj.contains("components"))
        for (auto& comp : obj["components"])
          if (comp.value("type", "") == "RoadLocationManager") {
            comp["roadPackes"] = json::array();
            for (int i = 0; i < 4; ++i)
              comp["roadPackes"].push_back({{"$res", "VisTest/Loc" + std::to_string(i)}});
          }
      objects.push_back(obj);
    }
    if (!hasRig) objects.push_back(json{{"$res", "Cameras/ChaseCamera"}});
    scene["objects"] = objects;
    scene["name"] = "VisualsTest";
    resDir.Write("Scenes/VisualsTest.json", scene.dump());
  }

  // Opens a time trial through the run manager: the bike, rider and weapon are built from
  // the catalogue and the camera is placed.
  void OpenTimeTrial() {
    RoadLocationManager::Instance()->currentLocationIndex = 0;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    engine->RunFrames(1);
  }

  // Buys and selects a motorbike colour, a rider outfit and a weapon (-1 keeps the current).
  void Equip(int vehicle, int colour, int rider = -1, int outfit = 0, int weapon = -1) {
    if (vehicle >= 0) {
      auto* item = db->VehiclesProfile.GetCustomIndex(vehicle);
      ASSERT_NE(item, nullptr);
      item->neededLevel = 0;  // usable at the profile's level
      item->FreeBuy();
      item->Purchase(colour);
      ASSERT_TRUE(db->VehiclesProfile.Select(vehicle));
    }
    if (rider >= 0) {
      auto* item = db->CharactersProfile.GetCustomIndex(rider);
      ASSERT_NE(item, nullptr);
      item->neededLevel = 0;
      item->FreeBuy();
      item->Purchase(outfit);
      ASSERT_TRUE(db->CharactersProfile.Select(rider));
    }
    if (weapon >= 0) {
      auto* item = db->weaponProfile.GetCustomIndex(weapon);
      ASSERT_NE(item, nullptr);
      item->neededLevel = 0;
      item->FreeBuy();
      ASSERT_TRUE(db->weaponProfile.Select(weapon));
    }
  }

  // Holds the bike at `speed`: its own speed model is switched off.
  void HoldSpeed(float speed) {
    bike->set_enabled(false);
    bike->gameSpeed = speed;
  }

  // An object on the road under the world root with hit points.
  Health* Target(const std::string& name, Vector3 at, float hp = 100.f, bool destroy = true) {
    platform::GameObject* go = platform::GameObject::Create(name, manager->root.get());
    go->tag = "Car";
    go->transform()->set_position(at);
    platform::GameObject::Create("Body", go->transform());
    auto* h = go->AddComponent<Health>();
    h->type = Health::Type::TrafficCar;
    h->health = hp;
    h->obstacleDestroy = destroy;
    return h;
  }

  float dt() const { return static_cast<float>(engine->clock().NextFrameDelta()); }
};

}  // namespace game::testing_visuals
