#pragma once
// The game scene on the real runtime (null renderer and audio, fixed step), the real
// player database and mode templates from the shipped resources, and the real preference
// store in a temp folder. The shipped resources are mirrored into a temp resources folder
// (links), beside a small test road: four locations whose pieces are 100 long and carry no
// traffic, so the tests decide what stands on the road. The bike is the game scene's real
// bike with its own behaviours switched off: the tests set the fields the run reads
// (gameSpeed, playerMaxSpeed, the transform).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/run/RunHooks.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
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

namespace game::testing_run {

using platform::json;

inline json Piece(const char* type, float length) {
  return json{{"name", std::string("TestPiece_") + type},
              {"components", json::array({{{"type", "RoadPackController"},
                                           {"packType", type},
                                           {"length", length},
                                           {"width", 12},
                                           {"offset", 0},
                                           {"boundryMin", 0}}})}};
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
               {"roadPacks", json::array({set("TestRoads/Start", "TestRoads/Middle", "TestRoads/End")})}};
  return json{
      {"name", name},
      {"components",
       json::array({{{"type", "RoadPackManager"},
                     {"roadPackGroups", json::array({tier})},
                     {"checkPointPacks", set("TestRoads/TollStart", "TestRoads/Middle", "TestRoads/End")},
                     {"endPacks", json::array({{{"$res", "TestRoads/Finish"}}})},
                     {"menuPacks", {{"$res", "TestRoads/Start"}}}}})}};
}

class RunTest : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  Manager* manager = nullptr;
  PlayerManager* bike = nullptr;
  DatabaseManager* db = nullptr;

  void SetUp() override {
    ResetStatics();
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    MirrorResources();
    WriteTestRoad();
    WriteTestScene();
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::AddStandardSystems(*engine);
    engine->scenes().SetBuildList({"Scenes/RunTest"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    manager = Manager::Instance();
    bike = PlayerManager::Instance();
    db = DatabaseManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(db, nullptr);
    StandInBike();
    engine->RunFrames(1);  // the manager's first frame (its start routine)
  }

  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    ResetStatics();
  }

  static void ResetStatics() {
    RunHooks::Reset();
    WorldHooks::Reset();
    GameHooks::Reset();
    Manager::MultiPlayerMode = false;
    Manager::MultiPlayerGameReady = false;
    Manager::FpsMode = false;
    Manager::slowValue = 1.f;
    TimeManager::pauseGame = false;
    RoadPackManager::ResetCounters();
  }

  // Every entry of the shipped resources but the build list and the scenes, linked.
  void MirrorResources() {
    namespace fs = std::filesystem;
    const fs::path real(NL_RESOURCES_DIR);
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes.json" || name == "Scenes" || name == "TestRoads") continue;
      fs::create_symlink(entry.path(), fs::path(resDir.path()) / name);
    }
  }

  void WriteTestRoad() {
    resDir.Write("TestRoads/Start.json", Piece("Start", 100).dump());
    resDir.Write("TestRoads/Middle.json", Piece("Middle", 100).dump());
    resDir.Write("TestRoads/End.json", Piece("End", 100).dump());
    json toll = Piece("Start", 100);
    toll["name"] = "TestPiece_Toll";
    resDir.Write("TestRoads/TollStart.json", toll.dump());
    json finish = Piece("End", 100);
    finish["name"] = "TestPiece_Finish";
    resDir.Write("TestRoads/Finish.json", finish.dump());
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Loc" + std::to_string(i);
      resDir.Write("TestRoads/" + name + ".json", Location(name).dump());
    }
  }

  // The shipped game scene with the location selector pointing at the test road.
  void WriteTestScene() {
    json scene;
    {
      // Read the shipped scene straight from the real folder (the engine is not up yet).
      std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
      ASSERT_TRUE(in.good());
      scene = json::parse(in, nullptr, false);
      ASSERT_FALSE(scene.is_discarded());
    }
    for (auto& obj : scene["objects"]) {
      if (!obj.contains("components")) continue;
      for (auto& comp : obj["components"]) {
        if (comp.value("type", "") != "RoadLocationManager") continue;
        comp["roadPackes"] = json::array();
        for (int i = 0; i < 4; ++i)
          comp["roadPackes"].push_back({{"$res", "TestRoads/Loc" + std::to_string(i)}});
      }
    }
    scene["name"] = "RunTest";
    resDir.Write("Scenes/RunTest.json", scene.dump());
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

  // Opens a time trial at a location through OpenGame and holds the bike at `speed`.
  void OpenTimeTrial(int location = 0, float speed = 100.f) {
    RoadLocationManager::Instance()->currentLocationIndex = location;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    Speed(speed);
  }

  platform::Transform* Root() const { return manager->root.get(); }

  int LivePieces() const {
    int n = 0;
    for (auto& p : manager->listOfRoadpack) n += p ? 1 : 0;
    return n;
  }

  // Runs frames until the next frame to run is a multiple of `n` (its frameCount).
  void AlignTo(int n) {
    while ((platform::Time::frameCount() + 1) % n != 0) engine->RunFrames(1);
  }
};

}  // namespace game::testing_run
