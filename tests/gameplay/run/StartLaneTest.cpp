// A time trial never starts right behind a car: seeded runs on the shipped content, the real
// bike under a held throttle. Nothing stands in the bike's lane from just behind it to where
// it is 3 s at top speed ahead, and the launch that used to ride into a car at once rides on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/SeededLaunch.h"

namespace game {
namespace {

struct Start {
  std::string blocker;   // what stood in the bike's lane within its reach, if anything
  float aliveFor = 0.f;  // seconds of the run the bike lived (up to the ride's length)
};

Start RideStart(int location, int seed, float seconds) {
  Start out;
  testsupport::SeededLaunch launch(seed);
  {
    platform::Engine engine(NL_RESOURCES_DIR);
    platform::StandardSystems sys = platform::AddStandardSystems(engine);
    sys.input->AddSource<platform::ScriptedInput>()->KeyDown(1, platform::KeyCode::UpArrow);
    EXPECT_TRUE(engine.scenes().LoadBuildList());
    EXPECT_TRUE(engine.scenes().LoadScene(0));
    HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = location;
    options.standInSpeed = 0.f;  // the bike rides itself
    EXPECT_TRUE(StartHeadlessRun(options));
    EXPECT_TRUE(engine.RunUntil([] { return GetHeadlessRunState() == HeadlessRunState::Running; }, 60 * 20));
    // The first pieces place their traffic over the next frames.
    engine.RunFrames(12);
    Manager* manager = Manager::Instance();
    PlayerManager* bike = PlayerManager::Instance();
    if (!manager || !bike) {
      ADD_FAILURE() << "no run";
    } else {
      const platform::Vector3 at = bike->transform()->position();
      const float reach = manager->getRealPlayerMaxSpeed() * 3.f - 5.f;  // less what 0.2 s moved
      for (ObstacleProperty* o : platform::FindObjectsOfType<ObstacleProperty>()) {
        const platform::Vector3 p = o->transform()->position();
        if (std::fabs(p.x - at.x) < 3.f && p.z > at.z - 8.f && p.z < at.z + reach)
          out.blocker = o->gameObject()->name + " at z " + std::to_string(p.z - at.z);
      }
      const float opened = platform::Time::time();
      for (int f = 0; f < static_cast<int>(seconds * 60.f) && !bike->isDead(); ++f) engine.Frame();
      out.aliveFor = platform::Time::time() - opened;
    }
  }
  return out;
}

TEST(StartLaneTest, TheLaneAheadOfTheStartIsClearForTheBikesReach) {
  for (int location = 0; location < 4; ++location)
    for (int seed : {3, 7, 11}) {
      const Start s = RideStart(location, seed, 0.f);
      EXPECT_EQ(s.blocker, "") << "location " << location << " seed " << seed;
    }
  // This launch rode into the car beside it 2.4 s in.
  EXPECT_GE(RideStart(0, 7, 5.f).aliveFor, 4.9f);
}

}  // namespace
}  // namespace game
