// Raycasts, overlap tests, bounds and the layer table.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

using namespace platform;
using namespace physics_test;

namespace {

// Puts three walls in a row along +Z and checks what casts and overlap tests report for range,
// layer mask, triggers, compound bodies and bad transforms. Other tests cover collider bounds,
// parsing of the layer table and components built from JSON templates. Several change a transform
// or collider and query at once, with no frame in between, so they also check that queries pick up
// pending changes. Expected distances follow from the wall faces: each wall is 1 deep, so the near
// faces stand at z 4.5, 9.5 and 14.5.
class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    // Three walls ahead along +Z, on different layers.
    near_ = Box("Near", {0, 0, 5}, {2, 2, 1});
    near_->layer = LayerMask::NameToLayer("Car");
    mid_ = Box("Mid", {0, 0, 10}, {2, 2, 1});
    mid_->layer = LayerMask::NameToLayer("Road");
    // Gets no layer of its own and so stays on Default, which lets a Default-only mask pick it
    // out.
    far_ = Box("Far", {0, 0, 15}, {2, 2, 1});
  }
  GameObject *near_, *mid_, *far_;
};

TEST_F(QueryTest, RaycastHitsTheNearestColliderWithinRangeAndMask) {
  RaycastHit hit;
  // The direction has length 2, yet the distance below is still 4.5: it is measured in world
  // units, not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
  EXPECT_EQ(hit.transform, near_->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  // Ranges of 4.4 and 4.6 bracket the face at 4.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));

  // The complement sets every layer bit except Car, so the ray passes Near and meets Mid.
  int notCars = ~LayerMask::GetMask({"Car"});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, notCars));
  EXPECT_EQ(hit.collider, mid_->GetComponent<Collider>());
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, LayerMask::GetMask({"Default"})));
  EXPECT_EQ(hit.collider, far_->GetComponent<Collider>());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, LayerMask::GetMask({"Water"})));

  // A ray starting inside a collider does not hit it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, mid_->GetComponent<Collider>());

  // Nothing behind, nothing for a zero direction.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));

  std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject(), near_);
  EXPECT_EQ(all[1].collider->gameObject(), mid_);
  EXPECT_EQ(all[2].collider->gameObject(), far_);
  EXPECT_NEAR(all[2].distance, 14.5f, 1e-3f);
  // A range of 12 takes in the faces at 4.5 and 9.5 but not the one at 14.5.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12.f).size(), 2u);

  // The ray starts at the ball's centre, so the rule about starting inside is checked for a sphere
  // as well as a box.
  Ball("Ball", {0, 0, -3}, 1.f);
  ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
}

TEST_F(QueryTest, TriggersAndIgnoreRaycastLayerFollowTheQuerySettings) {
  // Near is now a trigger, Mid is on the ignored layer and Far is plain, so the wall that is hit
  // tells which filter applied.
  near_->GetComponent<Collider>()->set_isTrigger(true);
  mid_->layer = LayerMask::NameToLayer("Ignore Raycast");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near_);  // triggers are hit by default
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), far_);  // Ignore Raycast skipped by the default mask
  // This setting decides for casts that pass no trigger interaction; the last cast passes Collide
  // and gets the trigger in spite of it.
  Physics::set_queriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject(), mid_);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, Physics::AllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject(), near_);
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  // Lets the world take in the walls' first poses, so the moves below have to replace poses it
  // already holds.
  engine.RunFrames(1);
  near_->transform()->set_position({0, 0, 3});
  // Its own compound child: hit reports the child collider and the body.
  GameObject* car = GameObject::Create("Car");
  car->transform()->set_position({0, 0, 2});
  Body(car, true);
  GameObject* bumper = Box("Bumper", {0, 0, 0}, {2, 2, 0.5f}, false, car->transform());
  // The bumper's centre lands at 2 - 0.5 = 1.5 and it is 0.5 deep, so its near face is at 1.25.
  bumper->transform()->set_localPosition({0, 0, -0.5f});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, bumper->GetComponent<Collider>());
  // The bumper has no body of its own: the hit names the child's collider, but the rigidbody and
  // transform of the car above it.
  EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, car->transform());
  EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);

  // Only the parent is moved, yet the bumper must leave the ray's path too. Near is then first,
  // with its face at 3 - 0.5 = 2.5.
  car->transform()->set_position({0, 0, 50});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near_);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, NonFiniteTransformIsReportedOnceAndKeepsTheLastGoodPose) {
  LogCapture cap;
  near_->transform()->set_position({NAN, 0, 5});
  GameObject* ball = Ball("Ball", {0, 5, 0}, 0.5f);
  Body(ball, false, true)->set_mass(NAN);
  ball->transform()->set_position({0, INFINITY, 0});
  engine.RunFrames(5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());  // still where it was
  // Five frames and a cast have passed over the bad values, so a report on every frame would push
  // the count well beyond 2.
  EXPECT_EQ(cap.Count(LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains("\"Near\" has a non-finite position"));
  // A finite position is taken up again after the bad one: 7 - 0.5 = 6.5.
  near_->transform()->set_position({0, 0, 7});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingAndContainedColliders) {
  GameObject* pickup = Ball("Pickup", {0, 0, 7}, 0.2f);
  pickup->GetComponent<Collider>()->set_isTrigger(true);
  // Sorts the names so that the comparisons do not depend on the order in which the query returns
  // colliders.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (Collider* c : cs) n.push_back(c->name());
    std::sort(n.begin(), n.end());
    return n;
  };
  // Reaches into Near (face at 5.5) and holds the pickup; Mid's face at 9.5 is out of reach.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 1.6f)), (std::vector<std::string>{"Near", "Pickup"}));
  EXPECT_EQ(
      names(Physics::OverlapSphere({0, 0, 7}, 1.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
      (std::vector<std::string>{"Near"}));
  // Near is on the Car layer, so leaving that layer out keeps only the pickup.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 1.6f, ~LayerMask::GetMask({"Car"}))),
            (std::vector<std::string>{"Pickup"}));
  // The sphere spans z 4.9 to 5.1 and touches no face of Near (4.5 to 5.5), so full containment
  // must count as overlap.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 0.1f)), (std::vector<std::string>{"Near"}));  // inside
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7}, -1.f).empty());
}

TEST_F(PhysicsTest, BoundsFollowRotationScaleAndEnabled) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> make;
    Vector3 size;
  };
  std::vector<Case> cases = {
      {"box turned 90 about Y",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->set_size({2, 1, 4});
         // The turn swaps the x and z extents: 2 by 4 becomes 4 by 2.
         g->transform()->set_eulerAngles({0, 90, 0});
       },
       {4, 1, 2}},
      {"box scaled",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->set_size({1, 2, 3});
         // A negative scale must still give a positive extent: 2 * -1 is reported as 2.
         g->transform()->set_localScale({2, -1, 1});
       },
       {2, 2, 3}},
      {"sphere takes the largest scale",
       [](GameObject* g) {
         g->AddComponent<SphereCollider>()->set_radius(0.5f);
         // A sphere stays round under uneven scale: the diameter of 1 times the largest factor, 3,
         // gives 3 on each axis.
         g->transform()->set_localScale({1, 3, 2});
       },
       {3, 3, 3}},
      {"capsule along X",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->set_radius(0.5f);
         c->set_height(3);
         // Direction 0 lays the height of 3 along X; the other two axes get the diameter, 1.
         c->set_direction(0);
       },
       {3, 1, 1}},
      {"capsule shorter than its caps",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->set_radius(1);
         // A height below the diameter of 2 cannot shorten the caps, so the bounds are those of a
         // sphere of radius 1.
         c->set_height(0.5f);
       },
       {2, 2, 2}},
  };
  for (auto& c : cases) {
    GameObject* g = GameObject::Create(c.what);
    g->transform()->set_position({1, 2, 3});
    c.make(g);
    // Read with no frame run since the collider was made and the transform changed, so the bounds
    // must be up to date on demand.
    Bounds b = g->GetComponent<Collider>()->bounds();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.size()[i], c.size[i], 1e-4f) << c.what << " axis " << i;
    EXPECT_NEAR(glm::length(b.center - Vector3(1, 2, 3)), 0.f, 1e-4f) << c.what;
    EXPECT_TRUE(b.Contains({1, 2, 3}));
  }
  GameObject* g = Box("Off", {5, 0, 0}, Vector3(2));
  auto* box = g->GetComponent<BoxCollider>();
  box->set_center({0, 1, 0});
  EXPECT_NEAR(box->bounds().center.y, 1.f, 1e-5f);
  // The box spans x 4 to 6 and y 0 to 2, the other bounds x 5.75 to 6.25 and y 1.75 to 2.25, so
  // they overlap only around one edge.
  EXPECT_TRUE(box->bounds().Intersects(Bounds({6, 2, 0}, Vector3(0.5f))));
  // A disabled collider reports default bounds, not the last ones it had.
  box->set_enabled(false);
  EXPECT_EQ(box->bounds(), Bounds());
}

TEST(PhysicsLayers, AuthoredTableAndBadFiles) {
  Engine engine(NL_RESOURCES_DIR);
  struct Named {
    const char* name;
    int layer;
  };
  for (Named n : {Named{"Default", 0}, Named{"TransparentFX", 1}, Named{"Ignore Raycast", 2},
                  Named{"Water", 4}, Named{"UI", 5}, Named{"Player", 8}, Named{"Enemy", 9}, Named{"Car", 10},
                  Named{"Road", 11}, Named{"Trigger", 12}}) {
    EXPECT_EQ(LayerMask::NameToLayer(n.name), n.layer) << n.name;
    EXPECT_EQ(LayerMask::LayerToName(n.layer), n.name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit instead of spoiling the mask.
  EXPECT_EQ(LayerMask::GetMask({"Player", "Car", "Nope"}), (1 << 8) | (1 << 10));

  struct Bad {
    const char* text;
    const char* error;
  };
  for (Bad b :
       {Bad{"{not json", "not a JSON object"}, Bad{R"({"layers": "Default"})", "must be a list"},
        Bad{R"({"layers": ["A", 3]})", "is not a name"}, Bad{R"({"layers": ["A", "A"]})", "used twice"},
        Bad{R"({"ignoreCollisions": [["Default", "Nope"]]})", "unknown layer"},
        Bad{R"({"ignoreCollisions": [["Default"]]})", "not a pair"}}) {
    // A new capture for each text keeps an error logged for an earlier one from satisfying this
    // check.
    LogCapture cap;
    PhysicsLayers::Table t = PhysicsLayers::Parse(b.text, "test.json");
    EXPECT_TRUE(cap.Contains(b.error, LogLevel::Error)) << b.text;
    EXPECT_EQ(t.names[0], "Default") << b.text;  // the built-in names stand in
    // All 32 bits set: layer 0 collides with every layer.
    EXPECT_EQ(t.collide[0], 0xFFFFFFFFu) << b.text;
  }
  PhysicsLayers::Table t = PhysicsLayers::Parse(
      R"({"layers": ["Ground", "Sky"], "ignoreCollisions": [["Sky", "Ground"]]})", "ok.json");
  EXPECT_EQ(t.names[1], "Sky");
  EXPECT_EQ(t.names[2], "");
  // Bit j of entry i says whether layers i and j collide. The file names the pair once, as Sky and
  // Ground, but the bit must be cleared in both entries; Sky still collides with itself.
  EXPECT_EQ(t.collide[0] & 2u, 0u);
  EXPECT_EQ(t.collide[1] & 1u, 0u);
  EXPECT_NE(t.collide[1] & 2u, 0u);
}

TEST_F(PhysicsTest, TemplatesAuthorCollidersAndBodies) {
  json j = json::parse(R"({
    "name": "Crate", "position": [0, 3, 0],
    "components": [
      {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": true},
      {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2, "enabled": false},
      {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false, "constraints": 14}
    ]})");
  GameObject* go = Resources::Build(j, "test", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  auto* box = go->GetComponent<BoxCollider>();
  auto* capsule = go->GetComponent<CapsuleCollider>();
  auto* rb = go->GetComponent<Rigidbody>();
  ASSERT_TRUE(box && capsule && rb);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), Vector3(2, 1, 1));
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FALSE(capsule->enabled());
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePosition);
  // The Rigidbody comes last in the template, so a collider created before its body must still end
  // up attached to it.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(world->colliderCount(), 1u);  // the disabled capsule is not in the world
  EXPECT_EQ(world->bodyCount(), 1u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  // The object stands at y 3 and the box centre is 0.5 above it with a half height of 0.5, so the
  // top is at 4.
  EXPECT_NEAR(hit.point.y, 4.f, 1e-3f);

  LogCapture cap;
  GameObject* bad =
      Resources::Build(json::parse(R"({"components": [{"type": "CapsuleCollider", "direction": 5}]})"), "bad",
                       nullptr, nullptr);
  EXPECT_TRUE(cap.Contains("direction 5", LogLevel::Error));
  // The bad value is reported and the component is still created, with its direction at 1.
  EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->direction(), 1);
}

// Casts within one frame skip the push into the world when nothing changed since the last
// one; every change a script makes between two casts of a frame is still seen by the next.
TEST_F(QueryTest, ACastSeesEveryChangeSinceTheLastCastOfTheSameFrame) {
  GameObject* holder = GameObject::Create("Holder");
  // Hangs under a holder so that one step can move the wall through its parent alone.
  GameObject* wall = Box("Wall", {0, 0, 20}, {2, 2, 1}, false, holder->transform());
  auto* box = wall->GetComponent<BoxCollider>();
  // Stands behind the wall and is what the ray meets once the wall is inactive.
  GameObject* moving = Box("Moving", {0, 0, 30}, {2, 2, 1});
  Body(moving, true);
  const int onlyDefault = LayerMask::GetMask({"Default"});
  // Returns -1 for a miss, which no real hit distance can equal. Triggers are ignored, so turning
  // a box into one removes it from the result.
  auto distance = [&] {
    RaycastHit hit;
    // From behind the first three walls (they stand at z <= 15).
    return Physics::Raycast({0, 0, 16}, {0, 0, 1}, hit, 100.f, onlyDefault, QueryTriggerInteraction::Ignore)
               ? hit.distance
               : -1.f;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    float distance;
  };
  // Steps add up, and each distance is the near face minus the ray's start at 16. The first is 20
  // - 0.5 - 16 = 3.5.
  const Step steps[] = {
      {"nothing yet", [] {}, 3.5f},
      {"the wall moved",
       [&] {
         wall->transform()->set_position({0, 0, 22});
       },
       5.5f},
      {"its parent moved",
       [&] {
         holder->transform()->Translate({0, 0, 2}, Space::World);
       },
       7.5f},
      {"the box grew",
       [&] {
         // The wall is now at 24, and the half depth grows from 0.5 to 1.5, so the face comes
         // forward to 22.5 and the distance to 6.5.
         box->set_size({2, 2, 3});
       },
       6.5f},
      {"the box's centre moved",
       [&] {
         box->set_center({0, 0, -1});
       },
       5.5f},
      {"the wall went", [&] { wall->SetActive(false); }, 13.5f},
      {"the body moved",
       [&] {
         // With the wall inactive the face is at 26 - 0.5 = 25.5, which gives 9.5.
         moving->transform()->set_position({0, 0, 26});
       },
       9.5f},
      {"the body became a trigger", [&] { moving->GetComponent<BoxCollider>()->set_isTrigger(true); }, -1.f},
      {"the wall came back", [&] { wall->SetActive(true); }, 5.5f},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_NEAR(distance(), step.distance, 1e-3f) << step.change;
    // Nothing changed since the previous cast, so this one may skip the push and must give the
    // same answer.
    EXPECT_NEAR(distance(), step.distance, 1e-3f) << step.change << ", cast again";
  }
  // No frame was run, so none of the changes can have reached the world through a regular step.
  EXPECT_EQ(Time::frameCount(), 0) << "all of it inside one frame";
}

}  // namespace
