#pragma once
// The game scene on the real runtime (null renderer and audio, fixed step, real physics),
// the shipped road content, and the real preference store in a temp folder. The shipped
// resources are mirrored (links) into a temp resources folder, beside whatever small test
// templates a test writes. The bike is the scene's real bike with its own behaviours off:
// tests set the fields the road reads (gameSpeed, playerMaxSpeed, the transform).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/MuRandom.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/BikeHooks.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/run/RunHooks.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "gameplay/world/TriggerController.h"
#include "gameplay/world/WorldHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game::testing_world {

using platform::json;

// A bare road piece template (no scenery, no population unless asked).
inline json PieceJson(const std::string& name, const char* type, float length, json extra = json::object()) {
  json comp = {{"type", "RoadPackController"},
               {"packType", type},
               {"length", length},
               {"width", 12},
               {"offset", 0},
               {"boundryMin", 0}};
  for (auto& [k, v] : extra.items()) comp[k] = v;
  return json{{"name", name}, {"components", json::array({comp})}};
}

class WorldTest : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  Manager* manager = nullptr;
  PlayerManager* bike = nullptr;

  void SetUp() override {
    ResetStatics();
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    MirrorResources();
    WriteTemplates();
    WriteScene();
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::AddStandardSystems(*engine);
    engine->scenes().SetBuildList({"Scenes/WorldTest"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    manager = Manager::Instance();
    bike = PlayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(bike, nullptr);
    for (auto& c : bike->gameObject()->components())
      if (auto* b = dynamic_cast<platform::Behaviour*>(c.get())) b->set_enabled(false);
    engine->RunFrames(1);  // the manager's first frame
    manager->initialDifficulty = 10.f;
  }

  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    RoadTemplateCache::Clear();
    platform::PlayerPrefs::Close();
    ResetStatics();
  }

  static void ResetStatics() {
    RunHooks::Reset();
    WorldHooks::Reset();
    BikeHooks::Reset();
    GameHooks::Reset();
    Manager::MultiPlayerMode = false;
    Manager::MultiPlayerGameReady = false;
    Manager::FpsMode = false;
    Manager::slowValue = 1.f;
    TimeManager::pauseGame = false;
    RoadPackManager::ResetCounters();
    MuRandom::randomSeed = 0;
  }

  // Tests add their own templates here (paths relative to the resources folder, no ".json").
  virtual void WriteTemplates() {}

  void WriteTemplate(const std::string& path, const json& j) { resDir.Write(path + ".json", j.dump()); }

  void MirrorResources() {
    namespace fs = std::filesystem;
    const fs::path real(NL_RESOURCES_DIR);
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes.json" || name == "Scenes") continue;
      fs::create_symlink(entry.path(), fs::path(resDir.path()) / name);
    }
  }

  void WriteScene() {
    std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
    ASSERT_TRUE(in.good());
    json scene = json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    scene["name"] = "WorldTest";
    resDir.Write("Scenes/WorldTest.json", scene.dump());
  }

  platform::Transform* Root() const { return manager->root.get(); }

  void Speed(float s) {
    bike->gameSpeed = s;
    bike->playerMaxSpeed = s;
  }

  // Builds a template under the world root at (x, 0, z), as the game manager's Spawn would
  // (appended to the live pieces when it is a road piece).
  platform::GameObject* Place(const std::string& path, float z, float x = 0.f) {
    platform::GameObject* go = platform::Resources::Instantiate(path, Root());
    if (!go) return nullptr;
    go->transform()->set_localPosition({x, 0.f, z});
    if (auto* piece = go->GetComponent<RoadPackController>()) manager->listOfRoadpack.emplace_back(piece);
    return go;
  }

  // The names of the pieces laid so far, oldest first, without "(Clone)".
  std::vector<std::string> LaidNames() const {
    std::vector<std::string> out;
    for (auto& p : manager->listOfRoadpack) {
      if (!p) continue;
      std::string n = p->gameObject()->name;
      if (auto at = n.find("(Clone)"); at != std::string::npos) n.erase(at);
      out.push_back(n);
    }
    return out;
  }
};

}  // namespace game::testing_world
