// Routine waits, stopping and lifetime on the real frame driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

struct Host : Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine{NL_RESOURCES_DIR};
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

Routine Steps(std::vector<int>* out, int id, int n) {
  for (int i = 0; i < n; ++i) {
    out->push_back(id * 100 + i);
    co_await NextFrame();
  }
}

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
  host->StartCoroutine(Steps(&out, 2, 2));
  host->StartCoroutine(Steps(&out, 1, 2));
  host->StartCoroutine(Steps(&out, 3, 2));
  out.clear();
  engine.RunFrames(1);
  EXPECT_EQ(out, (std::vector<int>{201, 101, 301}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  bool scaled = false, real = false;
  host->StartCoroutine(Wait(&scaled, false, 0.5f));
  host->StartCoroutine(Wait(&real, true, 0.5f));
  Time::set_timeScale(0.f);
  engine.RunFor(2.0);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::set_timeScale(1.f);
  engine.RunFor(0.55);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
  bool done = false;
  host->StartCoroutine(Wait(&done, false, 1.f));
  Time::set_timeScale(0.5f);
  engine.RunFor(1.9);
  EXPECT_FALSE(done);
  engine.RunFor(0.2);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopFromInsideFinishesTheCurrentStep) {
  std::vector<int> out;
  RoutineHandle self;
  auto body = [](std::vector<int>* o, RoutineHandle* h, Host* b) -> Routine {
    o->push_back(1);
    co_await NextFrame();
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
  RoutineHandle h1 = host->StartCoroutine(Steps(&out, 1, 100));
  host->gameObject()->SetActive(false);
  EXPECT_TRUE(h1.done());
  host->gameObject()->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(out, std::vector<int>{100});

  // Disabling only the behaviour keeps its routines running.
  out.clear();
  host->StartCoroutine(Steps(&out, 2, 100));
  host->set_enabled(false);
  engine.RunFrames(2);
  EXPECT_EQ(out.size(), 3u);

  RoutineHandle h2 = host->StartCoroutine(Steps(&out, 3, 100));
  Destroy(host->gameObject());
  engine.RunFrames(1);
  EXPECT_TRUE(h2.done());
  EXPECT_EQ(engine.liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilEndOfFrameFixedStepAndNestedRoutine) {
  int counter = 0;
  std::vector<std::string> out;
  auto until = [](int* c, std::vector<std::string>* o) -> Routine {
    co_await WaitUntil([c] { return *c >= 3; });
    o->push_back("until");
  };
  auto child = [](std::vector<std::string>* o) -> Routine {
    co_await NextFrame();
    o->push_back("child");
  };
  auto parent = [child](Host* h, std::vector<std::string>* o) -> Routine {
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
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(out.empty());
}
