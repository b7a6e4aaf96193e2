// Scene singletons, the routine runner, time-scale control and the pose helper.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/PoseHelper.h"
#include "foundation/utility/RoutineManager.h"
#include "foundation/utility/SceneSingleton.h"
#include "foundation/utility/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Time;
using platform::Vector3;

// Two empty components, one for each singleton base, so that Instance() can only find what this
// test puts in the scene.
class Shell : public SceneSingleton<Shell> {};
class Tracker : public ComponentHelperSceneSingleton<Tracker> {};

TEST(SceneSingletonTest, FoundLazilyReplacedByTheLastToWakeAndForgottenWhenDestroyed) {
  Engine engine;
  // With no such component in the scene, Instance() returns null. That miss is not final: the same
  // calls below find the components once they exist.
  EXPECT_EQ(Shell::Instance(), nullptr);
  EXPECT_EQ(Tracker::Instance(), nullptr);

  // One standing in the scene before anyone asked is found on first access.
  GameObject* inactive = GameObject::Create("Sleeping");
  inactive->SetActive(false);
  Shell* first = GameObject::Create("Shell")->AddComponent<Shell>();
  Tracker* tracker = GameObject::Create("Tracker")->AddComponent<Tracker>();
  EXPECT_EQ(Shell::Instance(), first);
  EXPECT_EQ(Tracker::Instance(), tracker);

  // The access above has already settled on the first Shell, so this shows that a later copy
  // replaces an instance already found as soon as it wakes.
  Shell* second = GameObject::Create("Shell2")->AddComponent<Shell>();
  EXPECT_EQ(Shell::Instance(), second);
  EXPECT_NE(first->gameObject(), nullptr);  // the earlier copy is left alone

  platform::Destroy(second->gameObject());
  // The destroyed copy gets a frame to go away before Instance() is asked again.
  engine.RunFrames(1);
  EXPECT_EQ(Shell::Instance(), first);  // the next access searches again
}

// Runs the routine runner on an engine with one empty scene on disk, so a test can load scene 0
// again midway. The files have to exist before the engine reads its build list.
class RoutineManagerTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<Engine> engine;
  void SetUp() override {
    dir.Write("scenes.json", R"({"scenes": ["Scenes/A"]})");
    dir.Write("Scenes/A.json", R"({"name": "A", "objects": []})");
    engine = std::make_unique<Engine>(dir.path());
    engine->scenes().LoadBuildList();
    engine->scenes().LoadScene(0);
    engine->RunFrames(1);
  }
  void TearDown() override {
    // The time scale is static and outlives the engine, so a test that pauses would otherwise hand
    // a stopped clock to the next one. The engine goes before the resource cache is cleared.
    Time::set_timeScale(1.f);
    engine.reset();
    platform::Resources::ClearCache();
  }
};

TEST_F(RoutineManagerTest, DelayedCallsWaitInRealOrScaledTime) {
  // The pause is in force for a whole frame before the calls are queued, so no scaled time can
  // count towards the second one.
  TimeManager::Pause();
  engine->RunFrames(1);
  int real = 0, scaled = 0;
  // The last argument picks the clock: false waits in real time, true in scaled time.
  RoutineManager::FunctionRunner([&] { ++real; }, 1.f, false);
  RoutineManager::FunctionRunner([&] { ++scaled; }, 1.f, true);
  // At 60 frames a second the 1 s delay falls due around frame 60. After 58 frames (0.97 s)
  // nothing may have run, after 62 (1.03 s) it must have; the margin absorbs rounding in the
  // summed frame times.
  engine->RunFrames(58);
  EXPECT_EQ(real, 0);
  engine->RunFrames(4);
  EXPECT_EQ(real, 1);
  engine->RunFrames(120);
  EXPECT_EQ(scaled, 0);
  TimeManager::Resume();
  engine->RunFrames(62);
  EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineManagerTest, DelayedActivationLeavesADestroyedObjectAlone) {
  GameObject* kept = GameObject::Create("Kept");
  GameObject* doomed = GameObject::Create("Doomed");
  RoutineManager::ChangeObjState(kept, false, 0.1f, true);
  RoutineManager::ChangeObjState(doomed, false, 0.1f, true);
  RoutineManager::FunctionRunner(nullptr, 0.1f, true);  // no action: nothing happens
  // The object goes after its change was queued but before the 0.1 s are up, so the runner meets a
  // dead target when the delay ends.
  platform::Destroy(doomed);
  engine->RunFrames(10);
  EXPECT_FALSE(kept->activeSelf());
}

TEST_F(RoutineManagerTest, SurvivesSceneLoadsButStopsItsRoutinesThere) {
  int called = 0;
  auto h = RoutineManager::FunctionRunner([&] { ++called; }, 0.5f, true);
  RoutineManager* runner = RoutineManager::Instance();
  engine->scenes().LoadScene(0, platform::LoadSceneMode::Single);
  // 60 frames are twice the 0.5 s delay, so a count of 0 means the call was dropped and not merely
  // still waiting. The handle reports done() all the same: done() does not prove that the action
  // ran.
  engine->RunFrames(60);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(RoutineManager::Instance(), runner);
  RoutineManager::FunctionRunner([&] { ++called; }, 0.1f, true);
  engine->RunFrames(10);
  EXPECT_EQ(called, 1);
}

TEST(TimeManagerTest, PauseResumeAndSlowMotion) {
  Engine engine;
  int mode = 0;
  // The hook reads `mode` by reference, so the loop can switch modes by assignment. It is global
  // and has to be reset before `mode` goes out of scope.
  GameHooks::gameMode = [&] { return mode; };
  struct Case {
    int mode;
    bool pauses;
  };
  // Time trial, race and matchmaking pause; an online race never does.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.mode);
    mode = c.mode;
    TimeManager::Pause();
    EXPECT_EQ(TimeManager::pauseGame, c.pauses);
    EXPECT_EQ(Time::timeScale(), c.pauses ? 0.f : 1.f);
    EXPECT_EQ(TimeManager::slowMotion(), c.pauses);
    TimeManager::Resume();
    EXPECT_FALSE(TimeManager::pauseGame);
    EXPECT_EQ(Time::timeScale(), 1.f);
  }
  // `mode` is still 2 from the last case, so slow motion and Change() take effect in the very mode
  // where Pause() does nothing. slowMotion() is true at scale 0 as well as at 0.3; pauseGame is
  // what tells a pause from a slowdown.
  TimeManager::SlowMotion(0.3f);
  EXPECT_TRUE(TimeManager::slowMotion());
  EXPECT_FALSE(TimeManager::pauseGame);
  TimeManager::Resume();
  EXPECT_EQ(Time::timeScale(), 1.f);
  TimeManager::Change();
  EXPECT_EQ(Time::timeScale(), 0.f);
  TimeManager::Change();
  EXPECT_EQ(Time::timeScale(), 1.f);
  GameHooks::Reset();
}

TEST(PointsManagerTest, PosesGlideBackAndLocalOnesIgnoreThePause) {
  Engine engine;
  engine.RunFrames(1);
  // The first entry takes its rest pose from the object itself, hence the point (1, 2, 3) checked
  // below, and arrives within 0.5 units. The second states a local pose and gives no arrival
  // radius.
  const platform::json points = {
      {"name", "Points"},
      {"components",
       {{{"type", "PointsManager"},
         {"PointsData",
          {{{"tr", {{"$ref", "World"}}},
            {"readDefaultValue", true},
            {"lerp", false},
            {"transitionSpeedPos", 60},
            {"transitionSpeedEuler", 600},
            {"targetAwareness", 0.5}},
           {{"tr", {{"$ref", "Local"}}},
            {"local", true},
            {"point", {0, 0, 10}},
            {"euler", {0, 45, 0}},
            {"transitionSpeedPos", 5}}}}}}},
      {"children", {{{"name", "World"}, {"position", {1, 2, 3}}}, {{"name", "Local"}}}}};
  GameObject* root = platform::Resources::Build(points, "test", nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  auto* pm = root->GetComponent<PointsManager>();
  platform::Transform* world = root->transform()->Find("World");
  platform::Transform* local = root->transform()->Find("Local");
  ASSERT_TRUE(pm && world && local);
  EXPECT_EQ(PointsManager::Instance(), pm);
  EXPECT_TRUE(pm->enabled());
  EXPECT_EQ(pm->PointsData[0].point, Vector3(1, 2, 3));

  world->set_position({1, 2, 33});
  world->set_eulerAngles({0, 30, 0});
  // False starts a glide back to the stored pose; true, as used further down, puts the object
  // there at once.
  pm->ResetPoint(0, false);
  pm->ResetPoint(1, false);
  pm->ResetPoint(-1, true);  // outside the list: nothing
  pm->ResetPoint(2, true);
  TimeManager::Pause();
  engine.RunFrames(30);
  // The world pose waits for time to run; the local one glides on real time.
  EXPECT_EQ(world->position(), Vector3(1, 2, 33));
  EXPECT_GT(local->localPosition().z, 5.f);
  TimeManager::Resume();
  // 30 units at 60 a second take about 30 frames, and 30 degrees at 600 a second about 3, so 40
  // frames cover both.
  engine.RunFrames(40);
  EXPECT_FALSE(pm->PointsData[0].moving);
  EXPECT_NEAR(world->eulerAngles().y, 0.f, 1e-3f);
  // The glide may stop anywhere inside its 0.5 arrival radius, so the position is checked against
  // that radius and not for equality.
  EXPECT_LT(std::fabs(world->position().z - 3.f), 0.5f);
  // With no arrival radius a glide never ends by itself.
  EXPECT_TRUE(pm->PointsData[1].moving);

  pm->ResetPoint(1, true);
  EXPECT_EQ(local->localPosition(), Vector3(0, 0, 10));
}

TEST(PointsManagerTest, AnEmptyListSwitchesTheComponentOff) {
  Engine engine;
  auto* pm = GameObject::Create("Points")->AddComponent<PointsManager>();
  // No frame has run yet: the component is already off when AddComponent returns.
  EXPECT_FALSE(pm->enabled());
}

}  // namespace
}  // namespace game
