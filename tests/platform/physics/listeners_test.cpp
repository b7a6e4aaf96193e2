// Who hears a contact decides what the world works out: hooks go only to the classes that
// take them, pairs of kinematic or static colliders nobody hears about are left alone, and
// static colliders under a moving hierarchy stay where their transforms put them.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace platform;
using namespace physics_test;

namespace {

// Builds touching colliders, attaches behaviours that differ in the contact hooks they override,
// runs frames, then compares the world's pair count and the hooks received. The parameterised test
// covers a kinematic box against a static one, with the listener on either side, both or neither.
// Two further tests check that a dynamic body still collides unheard, and that a listener added
// late gets its enter. The last one moves each level of a hierarchy and uses raycasts to compare
// the collider with its transform.
class TriggerEnterOnly : public Behaviour {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

class CollisionStayOnly : public Behaviour {
 public:
  int stays = 0;
  void OnCollisionStay(const Collision& c) override {
    ++stays;
    if (!c.contacts.empty()) lastPoint = c.contacts.front().point;
  }
  Vector3 lastPoint{0, 0, 0};
};

// Overrides no contact hook, so a row using it shows that merely having a behaviour does not make
// a pair worth working out.
class Silent : public Behaviour {
 public:
  void Update() override {}
};

struct HearingCase {
  const char* name;
  bool aTrigger;  // A is kinematic, B static
  int aListener;  // 0 none, 1 Silent, 2 TriggerEnterOnly, 3 CollisionStayOnly
  int bListener;
  size_t pairs;  // touching pairs the world reports after five steps
  // Sum over both sides. Five steps of touching give one enter and four stays, so one stay
  // listener hears 4 and two hear 8.
  int heard;     // hooks the listeners got
};

class Hearing : public PhysicsTest, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(Hearing, APairIsWorkedOutOnlyWhenSomeoneTakesItsKindOfHook) {
  const HearingCase& c = GetParam();
  GameObject* a = Box("A", {0, 0, 0}, Vector3(1), c.aTrigger);
  // Unit boxes half a unit apart overlap from the first step. B gets no body, which makes it the
  // static side.
  GameObject* b = Box("B", {0.5f, 0, 0}, Vector3(1), false);
  Body(a, true);
  int heard = 0;
  // The listener types count in different fields, so each is wrapped in a closure that reads its
  // own. Kinds 0 and 1 add no closure and contribute nothing to the sum.
  std::vector<std::function<int()>> counts;
  for (auto [go, kind] : {std::pair{a, c.aListener}, std::pair{b, c.bListener}}) {
    if (kind == 1) go->AddComponent<Silent>();
    if (kind == 2) counts.push_back([l = go->AddComponent<TriggerEnterOnly>()] { return l->enters; });
    if (kind == 3) counts.push_back([l = go->AddComponent<CollisionStayOnly>()] { return l->stays; });
  }
  engine.RunFrames(5);
  for (auto& n : counts) heard += n();
  EXPECT_EQ(world->contactPairCount(), c.pairs) << c.name;
  EXPECT_EQ(heard, c.heard) << c.name;
}

// A hook of the wrong kind counts as no listener: trigger hooks on solids and collision hooks on a
// trigger both expect 0 pairs. The names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Physics, Hearing,
                         ::testing::Values(HearingCase{"solids_nobody_listens", false, 0, 0, 0, 0},
                                           HearingCase{"solids_behaviours_without_contact_hooks", false, 1, 1,
                                                       0, 0},
                                           HearingCase{"solids_trigger_hook_only", false, 2, 2, 0, 0},
                                           HearingCase{"solids_static_side_stays", false, 0, 3, 1, 4},
                                           HearingCase{"solids_both_sides_stay", false, 3, 3, 1, 8},
                                           HearingCase{"trigger_collision_hooks_only", true, 3, 3, 0, 0},
                                           HearingCase{"trigger_static_side_enters", true, 0, 2, 1, 1},
                                           HearingCase{"trigger_kinematic_side_enters", true, 2, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ADynamicBodyNobodyListensToStillRestsOnTheGround) {
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f);
  Body(ball, false, true);
  engine.RunFrames(150);
  // The ground's top is at -0.5 + 0.5 = 0, so a ball of radius 0.5 rests with its centre at 0.5.
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, AListenerAddedToTouchingKinematicsHearsTheEnterNextStep) {
  GameObject* a = Box("A", {0, 0, 0});
  GameObject* b = Box("B", {0.5f, 0, 0});
  Body(a, true);
  Body(b, true);
  engine.RunFrames(3);
  EXPECT_EQ(world->contactPairCount(), 0u);
  ContactLog* log = Log(b);
  engine.RunFrames(3);
  // The three silent frames must not count as an earlier contact: the next three give one enter,
  // then two stays.
  EXPECT_EQ(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(log->Count("CollisionStay"), 2);
  EXPECT_EQ(world->contactPairCount(), 1u);
  ASSERT_NE(log->First("CollisionEnter"), nullptr);
  EXPECT_FALSE(log->First("CollisionEnter")->collision.contacts.empty());
}

// A cube (axis-aligned whatever quarter turns about y its ancestors make) three levels down:
// after each change a cast along z from 10 m before its centre meets its near face.
TEST_F(PhysicsTest, StaticCollidersFollowWhicheverLevelOfTheirHierarchyMoved) {
  GameObject* root = GameObject::Create("Root");
  GameObject* middle = GameObject::Create("Middle", root->transform());
  middle->transform()->set_localPosition({3, 0, 5});
  GameObject* cube = Box("Cube", {0, 0, 0}, Vector3(2), false, middle->transform());
  // With the root at the origin this puts the cube at (3 + 1, 0, 5 + 2) = (4, 0, 7).
  cube->transform()->set_localPosition({1, 0, 2});
  auto* box = cube->GetComponent<BoxCollider>();
  const Quaternion quarter = math::AngleAxis(90.f, Vector3(0, 1, 0));
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  // Steps build on one another, so their order matters: later moves act on a hierarchy already
  // turned and scaled.
  const Step steps[] = {
      {"nothing", [] {}},
      {"the root moved",
       [&] {
         root->transform()->Translate({0, 0, -7}, Space::World);
       }},
      {"the root moved again",
       [&] {
         root->transform()->Translate({0.5f, 0, -1}, Space::World);
       }},
      {"the root turned", [&] { root->transform()->set_localRotation(quarter); }},
      {"the root moved after turning",
       [&] {
         root->transform()->Translate({0, 0, -3}, Space::World);
       }},
      {"the middle moved",
       [&] {
         middle->transform()->set_localPosition({-2, 0, 4});
       }},
      {"the root moved after that",
       [&] {
         root->transform()->Translate({0, 0, -2}, Space::World);
       }},
      {"the middle grew", [&] { middle->transform()->set_localScale(Vector3(2)); }},
      {"the cube's centre moved",
       [&] {
         // Under the quarter turn and the scale of 2, this local offset of 1 along z becomes 2
         // along world x.
         box->set_center({0, 0, 1});
       }},
      {"the root moved last",
       [&] {
         root->transform()->Translate({0, 0, -4}, Space::World);
       }},
      {"the middle left the root", [&] { middle->transform()->SetParent(nullptr, true); }},
      {"the old root moved alone",
       [&] {
         // The cube no longer hangs under this root, so its collider must stay put.
         root->transform()->Translate({0, 0, -9}, Space::World);
       }},
  };
  for (const Step& step : steps) {
    step.apply();
    // The first pass casts straight after the change, before any step; the second casts again once
    // a frame has run.
    for (int frame = 0; frame < 2; ++frame) {
      const Vector3 centre = cube->transform()->TransformPoint(box->center());
      // The box is 2 wide, so half its depth equals the scale: the cast expects 9 at scale 1 and 8
      // once the middle has grown.
      const float half = cube->transform()->lossyScale().z;
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(centre - Vector3(0, 0, 10), {0, 0, 1}, hit, 20.f)) << step.change;
      EXPECT_NEAR(hit.distance, 10.f - half, 1e-3f) << step.change << ", frame " << frame;
      EXPECT_EQ(hit.collider, box) << step.change;
      engine.RunFrames(1);
    }
  }
}

}  // namespace
