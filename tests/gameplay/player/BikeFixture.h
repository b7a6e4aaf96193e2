#pragma once
// The game scene on the real runtime (null renderer and audio, fixed step) with the real
// bike template, the real player database and mode templates from the shipped resources
// and the real preference store in a temp folder. The shipped resources are mirrored into
// a temp resources folder (links) beside a small test road whose pieces carry no traffic,
// so each test puts on the road what it needs: cars with hit points, walls, rivals.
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
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/AnalyticsProbe.h"
#include "support/GameFixture.h"
#include "support/MirrorRider.h"

namespace game::testing_bike {

using platform::json;
using platform::Vector3;

using fixture::Piece;

inline json Location(const std::string& name) {
  return fixture::Location(name, "TestRoads/Start", "TestRoads/End");
}

// A rider animator: idle, and swing states tagged "Hit" entered on the "Hit" trigger.
inline json RiderController() {
  return json::parse(R"({
    "parameters": [
      {"name": "Hit", "type": "trigger"}, {"name": "HitIndex", "type": "int"},
      {"name": "HitLeftSide", "type": "bool"}, {"name": "IdleFast", "type": "bool"},
      {"name": "IdleRand", "type": "int"}, {"name": "TurnLeft", "type": "bool"},
      {"name": "TurnRight", "type": "bool"}, {"name": "IsDead", "type": "bool"},
      {"name": "Dead_Front", "type": "bool"}, {"name": "Dead_Side", "type": "bool"},
      {"name": "Continue", "type": "trigger"}, {"name": "Special_Movement", "type": "trigger"},
      {"name": "FastBrake", "type": "trigger"}, {"name": "Brake", "type": "trigger"},
      {"name": "Damage", "type": "trigger"}, {"name": "Shake", "type": "trigger"},
      {"name": "Nitro_A", "type": "trigger"}, {"name": "Nitro_B", "type": "trigger"},
      {"name": "Shield", "type": "trigger"}, {"name": "Event", "type": "trigger"},
      {"name": "Idle", "type": "trigger"}, {"name": "CheckPoint", "type": "trigger"},
      {"name": "CheckPoint_Index", "type": "int"}, {"name": "Broken", "type": "trigger"},
      {"name": "INGAMEVICTORY", "type": "trigger"}, {"name": "INGAMEVICTORYID", "type": "int"}
    ],
    "layers": [ { "name": "Base Layer", "defaultState": "Idle",
      "states": [
        {"name": "Idle", "tag": "Idle", "length": 1, "loop": true},
        {"name": "Hit_0", "tag": "Hit", "clip": "Swing", "length": 0.6}
      ],
      "transitions": [
        {"from": "Any State", "to": "Hit_0", "duration": 0, "canTransitionToSelf": false,
         "conditions": [{"parameter": "Hit", "mode": "If"}]},
        {"from": "Hit_0", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}
      ] } ]
  })");
}

class BikeTest : public fixture::GameFixture {
 protected:
  PlayerControllerSmooth* steering = nullptr;
  DatabaseManager* db = nullptr;
  std::unique_ptr<testsupport::AnalyticsProbe> analytics;
  bool realRoads = false;  // the shipped locations with their traffic instead of the test road

  void SetUp() override {
    ResetStatics();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    MirrorResources({"TestRoads"});
    WriteTestRoad();
    WriteTestScene();
    StartEngine();
    analytics = std::make_unique<testsupport::AnalyticsProbe>(prefsDir.path());
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/BikeTest"));
    testsupport::AnalyticsProbe::Ensure();
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    steering = bike->controllerSmooth.get();
    ASSERT_NE(steering, nullptr);
    // The A/B group is drawn on a first run; the bike reads it when it starts.
    db->Profile.ABtest = "A";
    engine->RunFrames(1);  // first frames: the manager's and the bike's start routines
  }

  void ResetStatics() override { GameFixture::ResetStatics(); }

  // The analytics death types (Front 0, Side 1, Oil 2) and death reasons reported so far.
  static std::vector<int> DeathTypes() {
    std::vector<int> out;
    for (const std::string& t : testsupport::AnalyticsProbe::Design("DeathType:"))
      out.push_back(t == "Front" ? 0 : t == "Side" ? 1 : t == "Oil" ? 2 : -1);
    return out;
  }
  static std::vector<std::string> DeathReasons() {
    return testsupport::AnalyticsProbe::Design("DeathReason:");
  }
  void ClearLog() { testsupport::AnalyticsProbe::Clear(); }

  void WriteTestRoad() {
    for (const char* type : {"Start", "Middle", "End"})
      resDir.Write(std::string("TestRoads/") + type + ".json", Piece(type, 100).dump());
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Loc" + std::to_string(i);
      resDir.Write("TestRoads/" + name + ".json", Location(name).dump());
    }
  }

  // The shipped game scene with the real bike template, a chase camera when the scene
  // has none yet, and the location selector pointing at the test road.
  void WriteTestScene() {
    json scene;
    ASSERT_NO_FATAL_FAILURE(ReadShippedScene(scene));
    bool hasCamera = false;
    for (auto& obj : scene["objects"]) {
      if (obj.value("name", "") == "Player" && !obj.contains("$res")) {
        obj = json{{"$res", "Player/Bike"}, {"name", "Player"}};
      }
      if (!obj.contains("components")) continue;
      for (auto& comp : obj["components"]) {
        const std::string type = comp.value("type", "");
        if (type == "CameraController") hasCamera = true;
        if (type == "RoadLocationManager" && !realRoads) PointAtTestRoad(comp);
      }
    }
    if (!hasCamera) {
      scene["objects"].push_back(
          json{{"name", "CameraRig"}, {"components", json::array({{{"type", "CameraController"}}})}});
    }
    scene["name"] = "BikeTest";
    resDir.Write("Scenes/BikeTest.json", scene.dump());
  }

  // Opens a time trial through the run manager (the bike is initialised from the
  // catalogue), then gives the bike a top speed of `top` and a still start.
  void OpenTimeTrial(float top = 151.f) {
    RoadLocationManager::Instance()->currentLocationIndex = 0;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    engine->RunFrames(1);
    SetTop(top);
    bike->SetPlayerPos(0.f, steering->playerDefaultPos.z);
  }

  void SetTop(float top) {
    bike->palyerSpeedMaxConst = bike->playerMaxSpeed = top;
    bike->gameSpeed = 0.f;
  }

  // Another bike from the bike template; a name starting "Mirror" makes it a remote
  // rider's mirror.
  PlayerManager* SpawnBike(const std::string& name, Vector3 at = Vector3(0.f, 0.5f, 5.35f)) {
    platform::GameObject* go = nullptr;
    if (name.rfind("Mirror", 0) == 0) {
      go = ::fixture::BuildMirror("Player/Bike", name, at);
    } else {
      json j{{"$res", "Player/Bike"}, {"name", name}, {"position", {at.x, at.y, at.z}}};
      go = platform::Resources::Build(j, "test", nullptr, nullptr);
    }
    return go ? go->GetComponent<PlayerManager>() : nullptr;
  }

  // Gives the bike's rider an animator (as the visuals do when they build the rider).
  platform::Animator* GiveRiderAnimator() {
    platform::GameObject* rider = platform::GameObject::Create("Rider", bike->transform());
    auto* a = rider->AddComponent<platform::Animator>();
    a->set_controller(platform::AnimatorController::FromJson(RiderController(), "TestRider"));
    bike->animator.Reset(a);
    return a;
  }

  // A box on the road (under the world root, so it streams towards the bike) with hit
  // points when `hp` > 0.
  platform::GameObject* Obstacle(const std::string& name, Vector3 at, const std::string& tag = "Car",
                                 float hp = 0.f, Health::Type type = Health::Type::TrafficCar,
                                 Vector3 size = Vector3(1.f, 1.2f, 2.f), bool underRoot = true) {
    platform::GameObject* go = platform::GameObject::Create(name, underRoot ? manager->root.get() : nullptr);
    go->tag = tag;
    go->layer = platform::LayerMask::NameToLayer("Car");
    go->transform()->set_position(at);
    if (hp > 0.f) {
      auto* h = go->AddComponent<Health>();
      h->type = type;
      h->health = hp;
    }
    auto* box = go->AddComponent<platform::BoxCollider>();
    box->set_size(size);
    box->set_center(Vector3(0.f, size.y * 0.5f, 0.f));
    return go;
  }

  // A synthetic contact with `other` at `point`, as the physics hands it to the bike.
  static platform::Collision ContactWith(platform::GameObject* other, Vector3 point) {
    platform::Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<platform::Collider>();
    c.transform = other->transform();
    platform::ContactPoint p;
    p.point = point;
    c.contacts.push_back(p);
    return c;
  }

  float dt() const { return static_cast<float>(engine->clock().NextFrameDelta()); }

  // Runs `frames` frames and counts how often the bike set `trigger` on `a` (it stays set,
  // as the test rider has no transition that takes it).
  int CountTrigger(platform::Animator* a, const char* trigger, int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) {
      engine->RunFrames(1);
      if (a->GetBool(trigger)) {
        ++n;
        a->ResetTrigger(trigger);
      }
    }
    return n;
  }
};

}  // namespace game::testing_bike
