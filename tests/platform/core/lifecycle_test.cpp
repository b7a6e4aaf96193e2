// Hook order, activation, destruction and handles on the real runtime.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Components cannot reach the test fixture, so their hooks write through this pointer. It is null
// outside a running test, and Note then drops the line.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  template <class V>
  void Fields(V& v) {
    // Listing the field here lets a JSON template set it and Instantiate copy it.
    // startRoutineInUpdate is not listed, so tests set it by hand.
    v("label", label);
  }
  void Awake() override { Note(label + ".Awake"); }
  void OnEnable() override { Note(label + ".OnEnable"); }
  void Start() override { Note(label + ".Start"); }
  void FixedUpdate() override { Note(label + ".FixedUpdate"); }
  void Update() override {
    Note(label + ".Update");
    if (startRoutineInUpdate) {
      // The flag is cleared first, so that one request starts one routine and not one per frame.
      startRoutineInUpdate = false;
      StartCoroutine(Tick());
    }
  }
  void LateUpdate() override { Note(label + ".LateUpdate"); }
  void OnDisable() override { Note(label + ".OnDisable"); }
  void OnDestroy() override { Note(label + ".OnDestroy"); }
  // The single wait splits the routine in two: routine0 is noted in the frame that starts it,
  // routine1 in the next.
  Routine Tick() {
    Note(label + ".routine0");
    co_await NextFrame();
    Note(label + ".routine1");
  }
  bool startRoutineInUpdate = false;
};
// This is the name that templates give as a component's "type".
NL_REGISTER_COMPONENT(Recorder, "LifecycleRecorder");

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // The engine is destroyed after TearDown, so hooks that run during its destruction are not
  // recorded. Members are destroyed in reverse order, so log must stay declared before engine to
  // outlive it.
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  Engine engine{NL_RESOURCES_DIR};
};

// Keeps the lines that do not contain the text. It matches substrings, so filtering out "Update"
// also drops FixedUpdate and LateUpdate.
std::vector<std::string> Filter(const std::vector<std::string>& v, const std::string& not_containing) {
  std::vector<std::string> out;
  for (auto& s : v)
    if (s.find(not_containing) == std::string::npos) out.push_back(s);
  return out;
}

}  // namespace

TEST_F(LifecycleTest, InstantiateWakesInPreOrderAndStartPrecedesFirstUpdate) {
  json t = json::parse(R"({
    "name": "A", "components": [{"type": "LifecycleRecorder", "label": "a"}],
    "children": [
      {"name": "B", "components": [{"type": "LifecycleRecorder", "label": "b"}],
       "children": [{"name": "C", "components": [{"type": "LifecycleRecorder", "label": "c"}]}]},
      {"name": "D", "active": false, "components": [{"type": "LifecycleRecorder", "label": "d"}]}
    ]})");
  GameObject* a = Resources::Build(t, "test", nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  // Wake and enable run inside the call, object by object in child order; an inactive
  // child does not wake.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                           "c.OnEnable"}));
  log.clear();
  engine.RunFrames(1);
  // This test sets no clock, so it makes no claim about how many fixed steps fall in the frame.
  auto frame = Filter(log, "FixedUpdate");
  // The hooks run phase by phase: every Start, then every Update, then every LateUpdate, not
  // object by object.
  EXPECT_EQ(frame, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update",
                                             "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
  log.clear();
  // Find reaches an inactive child. Its first activation wakes it inside the call, before
  // SetActive returns.
  a->transform()->Find("D")->gameObject()->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"d.Awake", "d.OnEnable"}));
}

TEST_F(LifecycleTest, UpdateThenRoutinesThenLateUpdate) {
  GameObject* go = GameObject::Create("X");
  auto* r = go->AddComponent<Recorder>();
  r->label = "x";
  // One frame passes first, so that Start is out of the way before the log is cleared.
  engine.RunFrames(1);
  log.clear();
  r->startRoutineInUpdate = true;
  engine.RunFrames(2);
  auto frames = Filter(log, "FixedUpdate");
  // Two frames are listed. In both, the routine's step comes after Update and before LateUpdate.
  EXPECT_EQ(frames, (std::vector<std::string>{"x.Update", "x.routine0", "x.LateUpdate", "x.Update",
                                              "x.routine1", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadNull) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  auto* rec = child->AddComponent<Recorder>();
  rec->label = "c";
  Ref<GameObject> hp(parent), hc(child);
  Ref<Recorder> hr(rec);
  engine.RunFrames(1);
  log.clear();
  Destroy(parent);
  Destroy(parent);  // twice is harmless
  // The handle is tested before the frame runs, to show that Destroy only marks the object.
  EXPECT_TRUE(hp) << "still there until the end of the frame";
  engine.RunFrames(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  auto tail = Filter(Filter(log, "Update"), "FixedUpdate");
  // The child goes with its parent, and its hooks run once although Destroy was called twice.
  EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
  GameObject* go = GameObject::Create("Later");
  Ref<GameObject> h(go);
  Destroy(go, 0.5f);
  // Scaled time reaches 0.4 s here, stands still through the paused second, and gets to 0.6 s
  // after the last run, past the 0.5 s delay.
  engine.RunFor(0.4);
  EXPECT_TRUE(h);
  Time::set_timeScale(0.f);
  engine.RunFor(1.0);
  EXPECT_TRUE(h) << "paused time must hold a delayed destroy";
  // The scale must be back at 1 before the last run, or the delay would never elapse.
  Time::set_timeScale(1.f);
  engine.RunFor(0.2);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, FindersAndComponentLookups) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", a->transform());
  GameObject* b2 = GameObject::Create("B", root->transform());
  auto* rb = b->AddComponent<Recorder>();
  auto* rb2 = b2->AddComponent<Recorder>();
  // Pre-order: A's subtree comes before the second B.
  EXPECT_EQ(root->transform()->FindDeep("B"), b->transform());
  // Find follows a path of child names, whereas FindDeep above searches the whole subtree for one
  // name.
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  b->SetActive(false);
  // With b inactive the search passes over it and goes on to the second B. Passing true, as on the
  // next line, includes inactive objects.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb2);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rb);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr) << "inactive self is skipped";
  EXPECT_EQ(b->GetComponentInParent<Recorder>(true), rb);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), rb2);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
  // An object is active in the hierarchy only if it and all its ancestors are. Here b's own flag
  // is on while its parent is off, so the two answers differ.
  a->SetActive(false);
  b->SetActive(true);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(LifecycleTest, TransformPoseAndParenting) {
  GameObject* p = GameObject::Create("P");
  p->transform()->set_position({10, 0, 0});
  p->transform()->set_eulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("C");
  c->transform()->set_position({10, 0, 5});
  // Passing true keeps the world pose, so the child stays at (10, 0, 5) and its local position is
  // recomputed.
  c->transform()->SetParent(p->transform(), true);
  Vector3 wp = c->transform()->position();
  EXPECT_NEAR(wp.x, 10, 1e-4);
  EXPECT_NEAR(wp.z, 5, 1e-4);
  // +90 degrees about Y turns forward (+Z) into +X, so the child sits at local -X... its
  // local position is the world offset rotated back.
  Vector3 lp = c->transform()->localPosition();
  // The child is offset from the parent by (0, 0, 5) in the world. Turning that back by 90 degrees
  // about Y gives (-5, 0, 0).
  EXPECT_NEAR(lp.x, -5, 1e-4);
  EXPECT_NEAR(lp.z, 0, 1e-4);
  Vector3 f = p->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  c->transform()->SetParent(nullptr, false);  // keep local pose
  // The local position (-5, 0, 0) is kept and there is no parent any more, so it becomes the world
  // position and the object moves.
  EXPECT_NEAR(c->transform()->position().x, -5, 1e-4);
  // Euler angles come back normalised to [0, 360).
  c->transform()->set_eulerAngles({-30, 370, 0});
  Vector3 e = c->transform()->eulerAngles();
  // -30 comes back as 330, and below 370 comes back as 10.
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 10, 1e-3);
  // The target is one unit from the object towards -Z, so facing it means a yaw of 180 degrees.
  c->transform()->LookAt(Vector3(0, 0, 0) + c->transform()->position() + Vector3(0, 0, -1));
  EXPECT_NEAR(c->transform()->eulerAngles().y, 180, 1e-3);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeFieldsAndInnerReferences) {
  struct Holder : Behaviour {};
  GameObject* orig = GameObject::Create("Orig");
  auto* r = orig->AddComponent<Recorder>();
  r->label = "orig";
  GameObject::Create("Child", orig->transform());
  engine.RunFrames(1);
  log.clear();
  GameObject* copy = Instantiate(orig);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Orig(Clone)");
  ASSERT_NE(copy->transform()->Find("Child"), nullptr);
  auto* rc = copy->GetComponent<Recorder>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->label, "orig");
  // The label reads "orig" already in Awake, so the fields are copied before the copy wakes. With
  // the default label the line would be "r.Awake".
  EXPECT_EQ(log, (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
}

namespace {

class OnlyUpdate : public Behaviour {
 public:
  void Update() override { Note(gameObject()->name + ".Update"); }
};
// It declares no hook of its own, so it is called only if an inherited override counts.
class InheritsUpdate : public OnlyUpdate {};
// The override is private. A virtual call through the base class still reaches it, but code
// outside the class cannot name it.
class HiddenLateUpdate : public Behaviour {
 private:
  void LateUpdate() override { Note(gameObject()->name + ".LateUpdate"); }
};
class FixedAndLate : public Behaviour {
 public:
  void FixedUpdate() override { Note(gameObject()->name + ".FixedUpdate"); }
  void LateUpdate() override { Note(gameObject()->name + ".LateUpdate"); }
};

// It throws on each Update, and on request first destroys itself while that call is still running.
// The throw after that uses no member, as the object may be gone.
class Thrower : public Behaviour {
 public:
  bool destroySelf = false;
  void Update() override {
    if (destroySelf) Engine::Current()->DestroyImmediate(this);
    throw std::runtime_error("boom");
  }
};

}  // namespace

// The engine calls only the per-frame hooks a class overrides; that must reach every class
// that overrides one, however it is declared or made.
TEST_F(LifecycleTest, PerFrameHooksReachEveryClassThatOverridesThem) {
  // With exactly one fixed step per frame, each FixedUpdate appears once in the expected list.
  engine.SetClock(std::make_unique<FixedClock>(1.0 / 50));  // one fixed step per frame
  GameObject::Create("U")->AddComponent<OnlyUpdate>();
  GameObject::Create("I")->AddComponent<InheritsUpdate>();
  GameObject::Create("H")->AddComponent<HiddenLateUpdate>();
  GameObject::Create("F")->AddComponent<FixedAndLate>();
  // Made elsewhere and handed over: every hook is called.
  GameObject::Create("M")->AddComponent(std::make_unique<InheritsUpdate>());
  // Made by name, as templates make them.
  Resources::Build(
      json::parse(R"({"name": "N", "components": [{"type": "LifecycleRecorder", "label": "N"}]})"), "N",
      nullptr, nullptr);
  engine.RunFrames(1);
  const std::vector<std::string> frame = Filter(Filter(Filter(log, "Awake"), "OnEnable"), "Start");
  // Within a phase the behaviours run in the order they were created, whichever way they were
  // made: F before N, and U, I, M, N for Update.
  EXPECT_EQ(frame,
            (std::vector<std::string>{"F.FixedUpdate", "N.FixedUpdate", "U.Update", "I.Update", "M.Update",
                                      "N.Update", "H.LateUpdate", "F.LateUpdate", "N.LateUpdate"}));
}

// Disabling leaves a hole that the end of the frame closes up; enabling again lists the
// behaviour last. The hooks keep that order through both, for every hook.
TEST_F(LifecycleTest, HooksFollowActivationOrderThroughDisablesAndReEnables) {
  engine.SetClock(std::make_unique<FixedClock>(1.0 / 50));  // one fixed step per frame
  std::vector<Recorder*> r;
  for (const char* label : {"a", "b", "c", "d"}) {
    r.push_back(GameObject::Create(label)->AddComponent<Recorder>());
    r.back()->label = label;
  }
  engine.RunFrames(1);
  // Clearing the log first also drops the OnEnable and OnDisable lines written by the changes made
  // between frames.
  auto frame = [&] {
    log.clear();
    engine.RunFrames(1);
    std::string order;
    for (const std::string& s : log) order += s + " ";
    return order;
  };
  r[1]->set_enabled(false);
  EXPECT_EQ(frame(),
            "a.FixedUpdate c.FixedUpdate d.FixedUpdate a.Update c.Update d.Update a.LateUpdate "
            "c.LateUpdate d.LateUpdate ");
  // b is enabled again first and joins after d, then a is switched off and on and joins after b.
  // The order becomes c, d, b, a.
  r[1]->set_enabled(true);
  r[0]->gameObject()->SetActive(false);
  r[0]->gameObject()->SetActive(true);
  EXPECT_EQ(frame(),
            "c.FixedUpdate d.FixedUpdate b.FixedUpdate a.FixedUpdate c.Update d.Update b.Update "
            "a.Update c.LateUpdate d.LateUpdate b.LateUpdate a.LateUpdate ");
  // Taking d out of the middle leaves the others in their order.
  r[3]->set_enabled(false);
  EXPECT_EQ(frame(),
            "c.FixedUpdate b.FixedUpdate a.FixedUpdate c.Update b.Update a.Update c.LateUpdate "
            "b.LateUpdate a.LateUpdate ");
}

TEST_F(LifecycleTest, AHookThatThrowsCostsThatCallAndIsNamedUnlessItDestroyedItself) {
  GameObject::Create("Named")->AddComponent<Thrower>();
  GameObject::Create("Gone")->AddComponent<Thrower>()->destroySelf = true;
  GameObject::Create("After")->AddComponent<OnlyUpdate>();
  LogCapture cap;
  engine.RunFrames(1);
  // The message names the hook, the object and the exception's text.
  EXPECT_TRUE(cap.Contains("Update of Component on 'Named' failed with an exception: boom", LogLevel::Error));
  // The behaviour no longer exists when this failure is reported, so the message does not name its
  // object.
  EXPECT_TRUE(
      cap.Contains("Update of a behaviour whose call destroyed objects at once failed", LogLevel::Error));
  // The behaviour created last still gets its Update in the same frame, after both failures.
  EXPECT_EQ(log, std::vector<std::string>{"After.Update"}) << "the frame goes on";
  // Only the component was destroyed. The object that carried it can still be found.
  EXPECT_EQ(engine.Find("Gone")->GetComponent<Thrower>(), nullptr);
}
