// Daily quests of the shipped table, handed out on their day and done in a time trial on a
// shipped location with the first motorbike: a rider at the keys (throttle held, the arrow keys
// steering) looks down the road as a player does, keeps out of the way of what it must not
// hit and lines up on what the quest asks for (a stunt ramp, a shield and then a car, a truck or
// an ambulance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "foundation/data/ProfileClass.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/TriggerController.h"
#include "platform/core/TextCodec.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/GameFixture.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_quest_ride {
namespace {

using platform::json;
using QT = Quest::QuesTypes;

struct Case {
  int day;       // days since install: the quest of this table entry is handed out
  int location;  // the time trial's location
};

class QuestRideTest : public fixture::GameFixture, public ::testing::WithParamInterface<Case> {
 protected:
  DatabaseManager* db = nullptr;
  PlayerControllerSmooth* steering = nullptr;
  platform::ScriptedInput* script = nullptr;
  int held = 0;  // -1 left, 1 right, 0 none

  void SetUp() override {
    ResetStatics();
    ASSERT_NO_FATAL_FAILURE(OpenPrefs());
    // Installed GetParam().day days ago.
    int install = platform::DateTime::Now().DayOfYear() - GetParam().day;
    if (install < 1) install += 365;
    platform::PlayerPrefs::SetInt(ProfileClass::DayOfInstallKey, install);
    MirrorResources();
    json scene;
    ASSERT_NO_FATAL_FAILURE(ReadShippedScene(scene));
    scene["name"] = "QuestRide";
    resDir.Write("Scenes/QuestRide.json", scene.dump());
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/QuestRide"));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
    engine->RunFrames(1);
    steering = bike->controllerSmooth.get();
    ASSERT_NE(steering, nullptr);
  }

  int Next() const { return platform::Time::frameCount() + 1; }

  void Steer(int want) {
    auto key = [](int side) {
      return side < 0 ? platform::KeyCode::LeftArrow : platform::KeyCode::RightArrow;
    };
    if (want == held) return;
    if (held != 0) script->KeyUp(Next(), key(held));
    if (want != 0) script->KeyDown(Next(), key(want));
    held = want;
  }

  // What the quest asks the rider to ride into.
  bool Wanted(const std::string& name, QT type) const {
    switch (type) {
      case QT::StuntJump:
        return name.find("StuntRamp") != std::string::npos;
      case QT::DestroyCar:
        return bike->shieldState && name.find("Traffic") != std::string::npos;
      case QT::DestroyTruck:
        return bike->shieldState && name.find("Truck") != std::string::npos;
      case QT::DestroyAmbulance:
        return bike->shieldState && name.find("Ambulance") != std::string::npos;
      default:
        return false;
    }
  }
  static bool Destroys(QT type) {
    return type == QT::DestroyCar || type == QT::DestroyTruck || type == QT::DestroyAmbulance;
  }

  static constexpr float kLook = 70.f;   // what the rider steers around
  static constexpr float kHunt = 250.f;  // how far it sees a vehicle it must break

  // One frame of the rider's look down the road and its steering.
  void Ride(QT type) {
    const platform::Vector3 at = bike->transform()->position();
    const float lo = manager->sideMoveOffset - manager->sideMoveLimit;
    const float hi = manager->sideMoveOffset + manager->sideMoveLimit;
    struct Thing {
      float x, z, half;
      bool wanted;
    };
    std::vector<Thing> ahead;
    for (ObstacleProperty* o : platform::FindObjectsOfType<ObstacleProperty>()) {
      const platform::Vector3 p = o->transform()->position();
      if (p.z < at.z - 3.f || p.z > at.z + kHunt) continue;
      const std::string& name = o->gameObject()->name;
      const bool wanted = Wanted(name, type);
      // With a shield on, the rider hunts the vehicle it needs as far down the road as it sees.
      if (p.z > at.z + (wanted && Destroys(type) ? kHunt : kLook)) continue;
      const bool harmless = o->ramp || name.find("SlideBar") != std::string::npos;
      if (!wanted && harmless) continue;
      ahead.push_back({p.x, p.z, o->segment ? 100.f : 1.7f, wanted});
    }
    // A shield first, for a quest that breaks cars.
    if (Destroys(type) && !bike->shieldState)
      for (TriggerController* t : platform::FindObjectsOfType<TriggerController>()) {
        const platform::Vector3 p = t->transform()->position();
        if (t->shield && p.z > at.z + 2.f && p.z < at.z + kLook) ahead.push_back({p.x, p.z, 0.f, true});
      }
    float best = at.x, bestScore = -1e9f;
    for (float x = lo; x <= hi + 1e-3f; x += 0.75f) {
      float clear = 1e9f, pull = 0.f;
      for (const Thing& t : ahead) {
        if (t.wanted) {
          const float dz = t.z - at.z;
          pull = std::max(pull, 40.f - std::fabs(t.x - x) * 10.f - std::min(dz, kLook) * 0.2f -
                                    std::max(dz - kLook, 0.f) * 0.1f);
        } else if (std::fabs(t.x - x) < t.half + 0.9f) {
          clear = std::min(clear, t.z - at.z);
        }
      }
      const float score = std::min(clear, 45.f) * 4.f + pull - std::fabs(x - at.x) * 0.5f;
      if (score > bestScore) {
        bestScore = score;
        best = x;
      }
    }
    const float off = best - at.x;
    Steer(off > 0.35f ? 1 : off < -0.35f ? -1 : 0);
    engine->RunFrames(1);
  }
};

TEST_P(QuestRideTest, TheDaysQuestIsDoneInATimeTrialWithTheFirstMotorbike) {
  const Quest::QuestStruct* quest = manager->DailyQuest.GetDailyQuest();
  ASSERT_NE(quest, nullptr);
  SCOPED_TRACE(quest->TitleEnglish);
  ASSERT_EQ(db->Profile.daysInstalled, GetParam().day);
  EXPECT_FALSE(manager->DailyQuest.done);
  // A rider who crashes starts another time trial, as a player does: the day's progress stays.
  int runs = 0;
  auto start = [&] {
    ++runs;
    RoadLocationManager::Instance()->currentLocationIndex = GetParam().location;
    manager->gameMode = Manager::GameType::TimeTrial;
    manager->OpenGame();
    if (held != 0) Steer(0);
    script->KeyDown(Next(), platform::KeyCode::UpArrow);
  };
  start();
  for (int frame = 0; frame < 60 * 60 * 12 && !manager->DailyQuest.done; ++frame) {
    if (manager->finishedGame) {
      ASSERT_LT(runs, 6) << "crashed again at " << manager->distance << " km";
      script->KeyUp(Next(), platform::KeyCode::UpArrow);
      engine->RunFor(5.0);  // the end of the run
      manager->ClearGame();
      engine->RunFrames(2);
      start();
    }
    // The rider looks down the road every fourth frame and holds its keys between.
    if (frame % 4 == 0) {
      Ride(quest->quesType);
    } else {
      engine->RunFrames(1);
    }
  }
  EXPECT_TRUE(manager->DailyQuest.done) << manager->DailyQuest.currentQuestCount << " / " << quest->quesCount;
  EXPECT_TRUE(platform::PlayerPrefs::HasKey(Quest::questDoneKEY + std::to_string(GetParam().day)));
}

// Entries of the shipped table, each on its day, at a location whose road carries what it
// needs: the desert's stunt ramps and trucks, the city's cars, overtakes and ambulances.
INSTANTIATE_TEST_SUITE_P(Table, QuestRideTest,
                         ::testing::Values(Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 0},
                                           Case{5, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Day" + std::to_string(info.param.day);
                         });

}  // namespace
}  // namespace game::testing_quest_ride
