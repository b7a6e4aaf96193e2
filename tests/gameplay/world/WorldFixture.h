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
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "gameplay/world/TriggerController.h"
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

namespace game::testing_world {

using platform::json;

using fixture::PieceJson;

// A bare road piece that sets the bike's side limits as it comes onto it: the shipped
// road-width zone at its entry, as every laid piece must carry.
inline json ZonedPieceJson(const std::string& name, const char* type, float length,
                           json extra = json::object()) {
  json piece = PieceJson(name, type, length, std::move(extra));
  piece["children"] = json::array({{{"$res", "Roads/WidthZone"},
                                    {"name", "RoadWidthZone"},
                                    {"position", {0, 0, -length * 0.5f + 10.f}}}});
  return piece;
}

class WorldTest : public fixture::GameFixture {
 protected:
  void SetUp() override {
    ResetStatics();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    MirrorResources();
    WriteTemplates();
    WriteScene();
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/WorldTest"));
    StandInBike();
    engine->RunFrames(1);  // the manager's first frame
    manager->initialDifficulty = 10.f;
  }

  void ClearCaches() override { RoadTemplateCache::Clear(); }

  void ResetStatics() override {
    GameFixture::ResetStatics();
    MuRandom::randomSeed = 0;
  }

  // Tests add their own templates here (paths relative to the resources folder, no ".json").
  virtual void WriteTemplates() {}

  void WriteTemplate(const std::string& path, const json& j) { resDir.Write(path + ".json", j.dump()); }

  void WriteScene() {
    json scene;
    ASSERT_NO_FATAL_FAILURE(ReadShippedScene(scene));
    scene["name"] = "WorldTest";
    resDir.Write("Scenes/WorldTest.json", scene.dump());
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
