#pragma once
// The HUD over a real run: the shipped game scene on the test road, the real bike, the HUD
// built from its template and the feedback overlay, the scripted input and the pointer
// event system feeding both.
#include <gtest/gtest.h>

#include <string>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

namespace game::testing_hud {

using platform::json;
using platform::Vector2;

class HudTest : public fixture::GameFixture {
 protected:
  DatabaseManager* db = nullptr;
  HUDPage* hud = nullptr;
  PlayerControllerSmooth* steering = nullptr;
  platform::ScriptedInput* script = nullptr;

  // The shipped game scene on the test road (three 100 m pieces at every location), written
  // as Scenes/<name>.
  void WriteTestRoadScene(const std::string& name) {
    ResetStatics();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    MirrorResources({"TestRoads"});
    for (const char* type : {"Start", "Middle", "End"})
      resDir.Write(std::string("TestRoads/") + type + ".json", fixture::Piece(type, 100).dump());
    for (int i = 0; i < 4; ++i)
      resDir.Write("TestRoads/Loc" + std::to_string(i) + ".json",
                   fixture::Location("Loc" + std::to_string(i), "TestRoads/Start", "TestRoads/End").dump());
    json scene;
    ASSERT_NO_FATAL_FAILURE(ReadShippedScene(scene));
    for (auto& obj : scene["objects"]) {
      if (!obj.contains("components")) continue;
      for (auto& comp : obj["components"])
        if (comp.value("type", "") == "RoadLocationManager") PointAtTestRoad(comp);
    }
    scene["name"] = name;
    resDir.Write("Scenes/" + name + ".json", scene.dump());
  }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WriteTestRoadScene("HudTest"));
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/HudTest"));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    db->Profile.ABtest = "A";
    script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
    engine->RunFrames(1);
    hud = HUDPage::Instance();
    ASSERT_NE(hud, nullptr);
    steering = bike->controllerSmooth.get();
    ASSERT_NE(steering, nullptr);
  }

  void OpenTimeTrial() {
    RoadLocationManager::Instance()->currentLocationIndex = 0;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    engine->RunFrames(1);
  }

  int Next(int after = 1) const { return platform::Time::frameCount() + after; }

  // The centre of a HUD object in top-left screen pixels.
  Vector2 Centre(const std::string& path) {
    Vector2 at(0.f, 0.f);
    std::string full = "Root/" + path;
    for (platform::Transform* t = hud->transform(); t; t = t->parent())
      full = t->gameObject()->name + "/" + full;
    EXPECT_TRUE(platform::UITest::ScreenCenter(full, at)) << full;
    return at;
  }
  static platform::EventSystem& Pointer() { return *platform::EventSystem::current(); }
  // Screen pixels across one full steering lock of the drag control.
  static float L() { return static_cast<float>(HUDPage::ctrlSimpleMaxLength()); }
};

}  // namespace game::testing_hud
