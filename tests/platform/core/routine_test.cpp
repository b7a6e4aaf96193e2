// Routine waits, stopping and lifetime on the real frame driver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// Starts coroutines on a real engine and checks when each step runs and what ends a routine: a
// stop, an exception, or the loss or deactivation of its host. The fixture gives a test its own
// engine and one host object. Routines report through raw pointers to locals of the test, so those
// locals must outlive the routine's last step. The tests advance time themselves with RunFrames or
// RunFor and compare the recorded entries in between, so the number of frames run is part of what
// each expectation means.
struct Host : Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  // Must stay above host: members are initialised in declaration order, and the initialiser of
  // host creates an object, which needs the engine to exist.
  Engine engine{NL_RESOURCES_DIR};
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

// Each entry encodes routine and step, so id 2 at step 1 writes 201. The wait comes after the
// entry, so a routine with n = 3 has written everything after two resumes but ends only at the
// third.
Routine Steps(std::vector<int>* out, int id, int n) {
  for (int i = 0; i < n; ++i) {
    out->push_back(id * 100 + i);
    co_await NextFrame();
  }
}

// The flag is set only once the wait is over, so it stays false if the routine is stopped or still
// waiting.
Routine Wait(bool* done, bool real, float seconds) {
  if (real) {
    co_await WaitForSecondsRealtime(seconds);
  } else {
    co_await WaitForSeconds(seconds);
  }
  *done = true;
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndResumesNextFrame) {
  std::vector<int> out;
  host->StartCoroutine(Steps(&out, 1, 3));
  EXPECT_EQ(out, std::vector<int>{100});
  engine.RunFrames(1);
  EXPECT_EQ(out, (std::vector<int>{100, 101}));
}

TEST_F(RoutineTest, RoutinesStartedInOneFrameResumeInStartOrder) {
  std::vector<int> out;
  // The ids are deliberately not in ascending order: resuming sorted by id would give 101, 201,
  // 301 and fail the check.
  host->StartCoroutine(Steps(&out, 2, 2));
  host->StartCoroutine(Steps(&out, 1, 2));
  host->StartCoroutine(Steps(&out, 3, 2));
  // Drops 200, 100 and 300, written while the routines were being started, so only the resumed
  // steps are compared.
  out.clear();
  engine.RunFrames(1);
  EXPECT_EQ(out, (std::vector<int>{201, 101, 301}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  bool scaled = false, real = false;
  host->StartCoroutine(Wait(&scaled, false, 0.5f));
  host->StartCoroutine(Wait(&real, true, 0.5f));
  // Changed after both waits have begun, so a pending wait must follow the new scale. Two seconds
  // pass, the real wait of 0.5 ends, and the scaled one makes no progress.
  Time::set_timeScale(0.f);
  engine.RunFor(2.0);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::set_timeScale(1.f);
  // The scaled wait still has its whole 0.5 s to go; the extra 0.05 s leaves room for time
  // advancing in whole frames.
  engine.RunFor(0.55);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
  bool done = false;
  host->StartCoroutine(Wait(&done, false, 1.f));
  Time::set_timeScale(0.5f);
  // At half scale a wait of 1 s takes 2 s of running: after 1.9 s only 0.95 has passed, after 2.1
  // s it is 1.05.
  engine.RunFor(1.9);
  EXPECT_FALSE(done);
  engine.RunFor(0.2);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopFromInsideFinishesTheCurrentStep) {
  std::vector<int> out;
  RoutineHandle self;
  // Everything comes in as parameters, which are copied into the coroutine frame, so nothing
  // depends on the lambda object after a suspension.
  auto body = [](std::vector<int>* o, RoutineHandle* h, Host* b) -> Routine {
    o->push_back(1);
    co_await NextFrame();
    // The handle is assigned only when StartCoroutine returns, after the first step has already
    // run. Reading it behind the first wait is what makes it valid here.
    b->StopCoroutine(*h);
    o->push_back(2);  // the step in which it stops itself still completes
    co_await NextFrame();
    o->push_back(3);
  };
  self = host->StartCoroutine(body(&out, &self, host));
  engine.RunFrames(3);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  EXPECT_TRUE(self.done());
  host->StopCoroutine(self);  // stopping an ended routine does nothing
}

TEST_F(RoutineTest, RoutinesDieWithTheirHostAndOnDeactivation) {
  std::vector<int> out;
  // With 100 steps the routine cannot run out by itself in this test, so done() can only come from
  // the deactivation.
  RoutineHandle h1 = host->StartCoroutine(Steps(&out, 1, 100));
  host->gameObject()->SetActive(false);
  EXPECT_TRUE(h1.done());
  // Reactivating the object does not bring the routine back: two more frames add nothing to the
  // single 100.
  host->gameObject()->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(out, std::vector<int>{100});

  // Disabling only the behaviour keeps its routines running.
  out.clear();
  host->StartCoroutine(Steps(&out, 2, 100));
  host->set_enabled(false);
  engine.RunFrames(2);
  // One entry from the start and one for each of the two frames: 200, 201, 202.
  EXPECT_EQ(out.size(), 3u);

  RoutineHandle h2 = host->StartCoroutine(Steps(&out, 3, 100));
  Destroy(host->gameObject());
  engine.RunFrames(1);
  EXPECT_TRUE(h2.done());
  // Also covers the routine with id 2, whose handle was not kept.
  EXPECT_EQ(engine.liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilEndOfFrameFixedStepAndNestedRoutine) {
  int counter = 0;
  std::vector<std::string> out;
  auto until = [](int* c, std::vector<std::string>* o) -> Routine {
    // The predicate holds a pointer, so each evaluation sees the current counter and not its value
    // at the start.
    co_await WaitUntil([c] { return *c >= 3; });
    o->push_back("until");
  };
  auto child = [](std::vector<std::string>* o) -> Routine {
    co_await NextFrame();
    o->push_back("child");
  };
  auto parent = [child](Host* h, std::vector<std::string>* o) -> Routine {
    // The child's first step runs inside this inner StartCoroutine; the parent goes on only after
    // the child has ended.
    co_await WaitFor(h->StartCoroutine(child(o)));
    o->push_back("parent");
    co_await WaitForEndOfFrame();
    o->push_back("eof");
    co_await WaitForFixedUpdate();
    o->push_back("fixed");
  };
  host->StartCoroutine(until(&counter, &out));
  host->StartCoroutine(parent(host, &out));
  for (int i = 0; i < 5; ++i) {
    // Raised before the frame runs, so the predicate first sees 3 during the third frame.
    ++counter;
    engine.RunFrames(1);
  }
  // Frame 3 runs its physics step before Update, so the fixed wait ends before the predicate one.
  EXPECT_EQ(out, (std::vector<std::string>{"child", "parent", "eof", "fixed", "until"}));
}

TEST_F(RoutineTest, StartOnInactiveHostFailsCleanly) {
  std::vector<int> out;
  host->gameObject()->SetActive(false);
  RoutineHandle h = host->StartCoroutine(Steps(&out, 1, 3));
  // The handle is already done and not even the first step has run, unlike a start on an active
  // host, which writes 100 at once.
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(out.empty());
}

TEST_F(RoutineTest, ExceptionsEndTheirRoutineOrHookAndCountAsErrors) {
  struct Thrower : Behaviour {
    int updates = 0;
    void Update() override {
      ++updates;
      throw std::runtime_error("update broke");
    }
  };
  struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
  };
  auto thrower = [](int* steps) -> Routine {
    ++*steps;
    co_await NextFrame();
    ++*steps;
    throw std::runtime_error("routine broke");
  };
  auto badWait = []() -> Routine {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("condition broke"); });
  };
  int steps = 0;
  std::vector<int> out;
  // The counter is static and may already be above zero, so only the difference is compared.
  const int before = Log::ErrorCount();
  LogCapture cap;
  RoutineHandle h = host->StartCoroutine(thrower(&steps));
  RoutineHandle w = host->StartCoroutine(badWait());
  RoutineHandle ok = host->StartCoroutine(Steps(&out, 1, 5));
  auto* t = GameObject::Create("Thrower")->AddComponent<Thrower>();
  auto* c = GameObject::Create("Counter")->AddComponent<Counter>();
  engine.RunFrames(3);
  EXPECT_FALSE(engine.inFrame());
  // One step inside the start, one in the first frame just before the throw.
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(w.done());
  EXPECT_FALSE(ok.done()) << "other routines go on";
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(t->updates, 3) << "a throwing hook is called again next frame";
  EXPECT_EQ(c->updates, 3) << "behaviours after a throwing one still update";
  EXPECT_TRUE(cap.Contains("routine broke", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("condition broke", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("Update of", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("update broke", LogLevel::Error));
  // Two routines fail once each, while Update throws in each of the three frames: 5 in all.
  EXPECT_EQ(Log::ErrorCount() - before, 2 + 3);
  EXPECT_EQ(engine.liveRoutineCount(), 1u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnHostAtOnce) {
  // Under ASan: the scheduler must not touch the host after the step that destroyed it.
  auto selfDestruct = [](Host* h, bool waitFirst, int* after) -> Routine {
    if (waitFirst) co_await NextFrame();
    Engine::Current()->DestroyImmediate(h->gameObject());
    ++*after;  // the step still completes; the routine ends at its next wait
    co_await NextFrame();
    ++*after;
  };
  int after = 0;
  // Taken before the start, because the raw host pointer dangles once the routine has destroyed
  // the object; the Ref then tests false.
  Ref<GameObject> first(host->gameObject());
  RoutineHandle h1 = host->StartCoroutine(selfDestruct(host, false, &after));
  EXPECT_FALSE(first);
  EXPECT_TRUE(h1.done());
  auto* second = GameObject::Create("Second")->AddComponent<Host>();
  // Here the destruction happens while a frame is resuming routines, whereas the first one
  // happened inside StartCoroutine.
  RoutineHandle h2 = second->StartCoroutine(selfDestruct(second, true, &after));
  engine.RunFrames(3);
  EXPECT_TRUE(h2.done());
  // Each routine counts once, after destroying its host. Resuming either again would make it 3 or
  // more.
  EXPECT_EQ(after, 2);
  EXPECT_EQ(engine.liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatUnloadsItsOwnSceneEndsAtTheNextFrame) {
  auto unload = [](Scene* s, int* after) -> Routine {
    co_await NextFrame();
    EXPECT_TRUE(Engine::Current()->scenes().UnloadScene(s));
    ++*after;
    co_await NextFrame();
    ++*after;
  };
  Scene* scene = host->gameObject()->scene();
  ASSERT_NE(scene, nullptr);
  int after = 0;
  Ref<GameObject> obj(host->gameObject());
  RoutineHandle h = host->StartCoroutine(unload(scene, &after));
  engine.RunFrames(1);
  EXPECT_TRUE(obj) << "an unload inside a frame waits for the next frame";
  EXPECT_EQ(after, 1);
  engine.RunFrames(1);
  EXPECT_FALSE(obj);
  EXPECT_TRUE(h.done());
  // Still 1: the unload is carried out before the routine could resume, so its second increment
  // never runs.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(engine.scenes().sceneCount(), 0);
  engine.RunFrames(2);
  // Outside a frame the unload is immediate, and the routine dies with its host.
  auto* again = GameObject::Create("Again")->AddComponent<Host>();
  RoutineHandle h2 = again->StartCoroutine([](Scene* s) -> Routine {
    Engine::Current()->scenes().UnloadScene(s);
    co_await NextFrame();
  }(again->gameObject()->scene()));
  EXPECT_TRUE(h2.done());
  EXPECT_EQ(engine.liveRoutineCount(), 0u);
}
