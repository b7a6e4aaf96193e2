#pragma once
// What the gameplay fixtures share: the game scene on the real runtime (null renderer and
// audio, fixed step) with the standard systems, the real preference store in a temp folder,
// the shipped resources mirrored (links) into a temp resources folder beside the test's own
// templates, and the resets of the game's hooks and statics between tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game::fixture {

using platform::json;

// A bare road piece template: one RoadPackController, no scenery, no population unless
// `extra` asks for it.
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

// The small test road's piece of `type` ("TestPiece_<type>").
inline json Piece(const char* type, float length) {
  return PieceJson(std::string("TestPiece_") + type, type, length);
}

// A test location: one tier of TestRoads/Start, Middle, End; checkpoints start on
// `checkPointStart` and the run ends on `endPack` (template paths).
inline json Location(const std::string& name, const std::string& checkPointStart,
                     const std::string& endPack) {
  auto set = [](const std::string& start, const std::string& middle, const std::string& end) {
    return json{{"name", "Set"},
                {"start", json::array({{{"$res", start}}})},
                {"middle", json::array({{{"$res", middle}}})},
                {"end", json::array({{{"$res", end}}})},
                {"countOfMiddleRoad", 2}};
  };
  json tier = {{"name", "Tier0"},
               {"roadPacks", json::array({set("TestRoads/Start", "TestRoads/Middle", "TestRoads/End")})}};
  return json{{"name", name},
              {"components",
               json::array({{{"type", "RoadPackManager"},
                             {"roadPackGroups", json::array({tier})},
                             {"checkPointPacks", set(checkPointStart, "TestRoads/Middle", "TestRoads/End")},
                             {"endPacks", json::array({{{"$res", endPack}}})},
                             {"menuPacks", {{"$res", "TestRoads/Start"}}}}})}};
}

// A race controller on its own object, not set up: what reads the running match (road
// pieces, triggers) reads its currentMatch. The scene owns it.
inline GameRaceGroup* RunningRace() {
  platform::GameObject* go = platform::GameObject::Create("TestRace");
  return go->AddComponent<GameRaceGroup>();
}

class GameFixture : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  Manager* manager = nullptr;
  PlayerManager* bike = nullptr;
  // Both random generators start from this when the engine starts, as under --seed, so a
  // fixture's run is the same every time.
  int seed = 1;

  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    ClearCaches();
    platform::PlayerPrefs::Close();
    ResetStatics();
  }

  // What a fixture empties besides the resource cache, before the preference store closes.
  virtual void ClearCaches() {}

  // The game's hooks and statics back to their start values; fixtures add their own.
  virtual void ResetStatics() {
    GameHooks::Reset();
    Manager::MultiPlayerMode = false;
    Manager::MultiPlayerGameReady = false;
    Manager::FpsMode = false;
    Manager::slowValue = 1.f;
    TimeManager::pauseGame = false;
    RoadPackManager::ResetCounters();
  }

  void OpenPrefs() { ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path())); }

  // Every entry of the shipped resources but the build list, the scenes and `skip`, linked.
  void MirrorResources(std::initializer_list<const char*> skip = {}) {
    namespace fs = std::filesystem;
    const fs::path real(NL_RESOURCES_DIR);
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      bool skipped = name == "scenes.json" || name == "Scenes";
      for (const char* s : skip) skipped = skipped || name == s;
      if (skipped) continue;
      fs::create_symlink(entry.path(), fs::path(resDir.path()) / name);
    }
  }

  // Reads the shipped game scene straight from the real folder (the engine is not up yet).
  void ReadShippedScene(json& scene) {
    std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
    ASSERT_TRUE(in.good());
    scene = json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
  }

  // Points the scene's location selector at the four test locations TestRoads/Loc0..3.
  static void PointAtTestRoad(json& comp) {
    comp["roadPackes"] = json::array();
    for (int i = 0; i < 4; ++i) comp["roadPackes"].push_back({{"$res", "TestRoads/Loc" + std::to_string(i)}});
  }

  void StartEngine() {
    platform::SeedRun(seed);
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::AddStandardSystems(*engine);
  }

  // Loads `scenePath` as the only scene and finds the run manager and the player's bike.
  void LoadScene(const std::string& scenePath) {
    engine->scenes().SetBuildList({scenePath});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    manager = Manager::Instance();
    bike = PlayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(bike, nullptr);
  }

  // The bike's own speed model, steering and contacts off; the tests set its fields.
  void StandInBike() {
    for (auto& c : bike->gameObject()->components())
      if (auto* b = dynamic_cast<platform::Behaviour*>(c.get())) b->set_enabled(false);
  }

  void Speed(float s) {
    bike->gameSpeed = s;
    bike->playerMaxSpeed = s;
  }

  platform::Transform* Root() const { return manager->root.get(); }
};

}  // namespace game::fixture
