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
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace game::testing_run {

using platform::json;

using fixture::Piece;

inline json Location(const std::string& name) {
  return fixture::Location(name, "TestRoads/TollStart", "TestRoads/Finish");
}

class RunTest : public fixture::GameFixture {
 protected:
  DatabaseManager* db = nullptr;

  void SetUp() override {
    ResetStatics();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    MirrorResources({"TestRoads"});
    WriteTestRoad();
    WriteTestScene();
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/RunTest"));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    StandInBike();
    engine->RunFrames(1);  // the manager's first frame (its start routine)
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
    ASSERT_NO_FATAL_FAILURE(ReadShippedScene(scene));
    for (auto& obj : scene["objects"]) {
      if (!obj.contains("components")) continue;
      for (auto& comp : obj["components"]) {
        if (comp.value("type", "") == "RoadLocationManager") PointAtTestRoad(comp);
      }
    }
    scene["name"] = "RunTest";
    resDir.Write("Scenes/RunTest.json", scene.dump());
  }

  // Opens a time trial at a location through OpenGame and holds the bike at `speed`.
  void OpenTimeTrial(int location = 0, float speed = 100.f) {
    RoadLocationManager::Instance()->currentLocationIndex = location;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    Speed(speed);
  }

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
