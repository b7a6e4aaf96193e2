// Trigger and collision hooks on the real Bullet world, stepped by real frames.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace platform;
using namespace physics_test;

namespace {

// Stays come on every step strictly between the enter and the exit.
void ExpectEnterStaysExit(const ContactLog& log, const char* kind) {
  std::string k = kind;
  // Both counts are asserted first because the [0] lookups below need at least one entry.
  ASSERT_EQ(log.Count(k + "Enter"), 1) << k;
  ASSERT_EQ(log.Count(k + "Exit"), 1) << k;
  int enter = log.Steps(k + "Enter")[0], exit = log.Steps(k + "Exit")[0];
  std::vector<int> expected;
  // An enter at step 10 and an exit at step 14 give 11, 12 and 13, so a missing, doubled or late
  // stay fails the comparison.
  for (int s = enter + 1; s < exit; ++s) expected.push_back(s);
  // Guards against an exit straight after the enter, which would make the comparison below pass
  // with two empty lists.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(log.Steps(k + "Stay"), expected) << k;
}

// Follows one overlap from start to finish, logged on both sides, with the trigger as the moving
// object.
TEST_F(PhysicsTest, KinematicTriggerSweptThroughDynamicBodyEntersStaysExitsOnce) {
  GameObject* body = Box("Body", {0, 0, 0});
  Rigidbody* rb = Body(body, false);
  ContactLog* bodyLog = Log(body);

  GameObject* zone = Box("Zone", {-3, 0, 0}, Vector3(1), true);
  Body(zone, true);
  // The unit boxes overlap while the centres are less than 1 m apart, about x = -1 to 1. At 0.2 m
  // per step that lasts around ten steps, enough for several stays.
  zone->AddComponent<Mover>()->perStep = {0.2f, 0, 0};
  ContactLog* zoneLog = Log(zone);

  engine.RunFrames(40);  // the zone ends at x = 5, well past the body

  ExpectEnterStaysExit(*bodyLog, "Trigger");
  ExpectEnterStaysExit(*zoneLog, "Trigger");
  // Each side is told about the other's collider, not its own.
  EXPECT_EQ(bodyLog->First("TriggerEnter")->other.get(), zone->GetComponent<Collider>());
  EXPECT_EQ(zoneLog->First("TriggerEnter")->other.get(), body->GetComponent<Collider>());
  EXPECT_EQ(bodyLog->Count("CollisionEnter"), 0);
  // A trigger pushes nothing.
  EXPECT_NEAR(glm::length(body->transform()->position()), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 1e-4f);
}

// One pairing of two overlapping boxes and the kind of hook both of them should receive.
struct PairCase {
  const char* name;
  bool aTrigger;
  int aBody;  // 0 none (static), 1 kinematic, 2 dynamic
  bool bTrigger;
  int bBody;
  const char* expect;  // "Trigger", "Collision" or "" for silence
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the engine fixture with parameters, so each case gets its own engine and world.
class PairRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, ReportOnlyWithARigidBodyAndNeverBetweenTwoTriggers) {
  const PairCase& c = GetParam();
  GameObject* a = Box("A", {0, 0, 0}, Vector3(1), c.aTrigger);
  // Half a box width away from A, so the pair overlaps from the first step.
  GameObject* b = Box("B", {0.5f, 0, 0}, Vector3(1), c.bTrigger);
  // 0 adds no body and leaves the collider static; 1 passes true for kinematic, and 2 passes false
  // for dynamic.
  if (c.aBody) Body(a, c.aBody == 1);
  if (c.bBody) Body(b, c.bBody == 1);
  // Dynamic overlapping solids push apart; freeze them so the pair keeps touching.
  for (GameObject* go : {a, b})
    if (auto* rb = go->GetComponent<Rigidbody>()) rb->set_constraints(RigidbodyConstraints::FreezeAll);
  ContactLog* la = Log(a);
  ContactLog* lb = Log(b);
  engine.RunFrames(5);

  std::string e = c.expect;
  for (ContactLog* l : {la, lb}) {
    if (e.empty()) {
      // The message is evaluated only when the expectation fails, and then entries has a front to
      // read.
      EXPECT_TRUE(l->entries.empty()) << c.name << ": " << l->entries.front().what;
    } else {
      EXPECT_EQ(l->Count(e + "Enter"), 1) << c.name;
      // Five frames are one enter and four stays. The total of 5 below also rules out an exit or a
      // hook of the other kind.
      EXPECT_EQ(l->Count(e + "Stay"), 4) << c.name;
      EXPECT_EQ(l->entries.size(), 5u) << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PairRules,
    ::testing::Values(PairCase{"static trigger, static solid", true, 0, false, 0, ""},
                      PairCase{"static solids", false, 0, false, 0, ""},
                      PairCase{"kinematic trigger, static trigger", true, 1, true, 0, ""},
                      PairCase{"dynamic trigger, kinematic trigger", true, 2, true, 1, ""},
                      PairCase{"kinematic trigger, static solid", true, 1, false, 0, "Trigger"},
                      PairCase{"static trigger, dynamic solid", true, 0, false, 2, "Trigger"},
                      PairCase{"kinematic solid, static solid", false, 1, false, 0, "Collision"},
                      PairCase{"kinematic solids", false, 1, false, 1, "Collision"},
                      PairCase{"dynamic solid, static solid", false, 2, false, 0, "Collision"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "static solids" becomes
      // "static_solids". The cast matters because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The car has a body but no collider, and the bumper a collider but no body. The hook goes to the
// object that owns the body as well as to the one that owns the collider.
TEST_F(PhysicsTest, ColliderOnAChildOfABodyReportsToBothObjects) {
  GameObject* car = GameObject::Create("Car");
  Body(car, true);
  ContactLog* carLog = Log(car);
  GameObject* bumper = Box("Bumper", {0, 0, 1}, Vector3(0.5f), false, car->transform());
  ContactLog* bumperLog = Log(bumper);
  GameObject* gate = Box("Gate", {0, 0, 1}, Vector3(1), true);
  ContactLog* gateLog = Log(gate);
  engine.RunFrames(2);
  for (ContactLog* l : {carLog, bumperLog}) {
    ASSERT_EQ(l->Count("TriggerEnter"), 1);
    EXPECT_EQ(l->First("TriggerEnter")->other.get(), gate->GetComponent<Collider>());
  }
  ASSERT_EQ(gateLog->Count("TriggerEnter"), 1);
  // The gate hears of the contact once, and is given the bumper's collider although the body sits
  // on the car.
  EXPECT_EQ(gateLog->First("TriggerEnter")->other.get(), bumper->GetComponent<Collider>());
}

// Checks one landing from both sides, then the rest on the floor and the final exit.
TEST_F(PhysicsTest, FallingBallReportsContactPointsNormalsAndRelativeVelocity) {
  GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});  // top face at y = 0
  ContactLog* floorLog = Log(floor);
  GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f);
  Rigidbody* rb = Body(ball, false, true);
  ContactLog* ballLog = Log(ball);

  // Stops on the frame of the first contact, or after 200 frames. The null check below catches a
  // ball that never lands.
  engine.RunUntil([&] { return ballLog->Count("CollisionEnter") > 0; }, 200);
  const auto* hit = ballLog->First("CollisionEnter");
  ASSERT_NE(hit, nullptr);
  // Refers into the log's entries, so it is used only before the next frames add more stays.
  const Collision& c = hit->collision;
  EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
  EXPECT_EQ(c.gameObject, floor);
  EXPECT_EQ(c.transform, floor->transform());
  // The floor has no body, so a static partner reports null here while its collider, object and
  // transform are still filled in.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);  // out of the floor, towards the ball
    EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    EXPECT_NEAR(p.point.x, 0.f, 0.05f);
    EXPECT_LE(p.separation, 0.01f);
    EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, floor->GetComponent<Collider>());
  }
  // Dropped 1.5 m to contact: about sqrt(2 g h) = 5.4 m/s, floor rising relative to the ball.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.4f);
  // The value is the other side's velocity minus one's own: the floor's 0 minus the ball's -5.4
  // gives +5.4 on y in the ball's log, and -5.4 in the floor's.
  EXPECT_NEAR(c.relativeVelocity.x, 0.f, 1e-3f);

  const auto* floorHit = floorLog->First("CollisionEnter");
  ASSERT_NE(floorHit, nullptr);
  // Both sides hear of the landing in the same step, with the normal and the relative velocity
  // reversed.
  EXPECT_EQ(floorHit->step, hit->step);
  EXPECT_EQ(floorHit->collision.rigidbody, rb);
  EXPECT_EQ(floorHit->collision.transform, ball->transform());
  ASSERT_FALSE(floorHit->collision.contacts.empty());
  EXPECT_NEAR(floorHit->collision.contacts[0].normal.y, -1.f, 1e-3f);
  EXPECT_NEAR(floorHit->collision.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);

  // It comes to rest on the floor and keeps reporting stay.
  int staysBefore = ballLog->Count("CollisionStay");
  engine.RunFrames(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
  // One stay per step with no gap, so a ball at rest must keep reporting. A bounce would also show
  // up as a second enter.
  EXPECT_EQ(ballLog->Count("CollisionStay"), staysBefore + 100);

  // Lifted clear: one exit each.
  ball->transform()->set_position({0, 5, 0});
  // Gravity and leftover speed are cleared so that the ball hangs at y = 5 and cannot land again
  // during the three frames.
  rb->set_useGravity(false);
  rb->set_velocity({0, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
  EXPECT_EQ(floorLog->Count("CollisionExit"), 1);
  // An exit still names the partner but carries no contact points.
  EXPECT_TRUE(ballLog->entries.back().collision.contacts.empty());
}

// Covers the ways a contact can end without the boxes moving apart: destroying an object,
// disabling its collider and deactivating the object.
TEST_F(PhysicsTest, DestroyingOrDisablingInsideATriggerSendsExitOnlyOnce) {
  GameObject* zone = Box("Zone", {0, 0, 0}, Vector3(4), true);
  ContactLog* zoneLog = Log(zone);
  // Its top face is at y = -2.5 + 0.5 = -2, exactly where the doomed unit box, centred at -1.5,
  // has its underside.
  GameObject* floor = Box("Floor", {0, -2.5f, 0}, {10, 1, 10});
  ContactLog* floorLog = Log(floor);

  // One body inside the zone and resting on the floor: destroyed.
  GameObject* doomed = Box("Doomed", {1, -1.5f, 0});
  Body(doomed, false, true);
  // One inside the zone: its collider is switched off.
  GameObject* switched = Box("Switched", {-1, 0, 0});
  // Without gravity it floats at y = 0 and never reaches the floor, so the floor's log concerns
  // the doomed box alone.
  Body(switched, false);
  ContactLog* switchedLog = Log(switched);

  engine.RunFrames(10);
  ASSERT_EQ(zoneLog->Count("TriggerEnter"), 2);
  ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);

  Destroy(doomed);
  engine.RunFrames(1);
  // The trigger still gets its exit for a destroyed body, unlike the floor's collision.
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
  EXPECT_EQ(zoneLog->entries.back().what, "TriggerExit");
  EXPECT_EQ(floorLog->Count("CollisionExit"), 0);  // a destroyed collision ends silently

  switched->GetComponent<Collider>()->set_enabled(false);
  // No frame has run since the collider was disabled, so the exit is sent from inside set_enabled.
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);  // at once
  EXPECT_EQ(switchedLog->Count("TriggerExit"), 1);

  size_t zoneEntries = zoneLog->entries.size();
  engine.RunFrames(5);
  // The next steps must not report again the pairs that were already ended by hand.
  EXPECT_EQ(zoneLog->entries.size(), zoneEntries);  // nothing more about either
  EXPECT_EQ(floorLog->Count("CollisionExit"), 0);

  // Back on: a fresh enter.
  switched->GetComponent<Collider>()->set_enabled(true);
  engine.RunFrames(1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 3);

  // Deactivating the zone's object: the body hears the exit, the inactive zone does not.
  zone->SetActive(false);
  // The second exit follows the fresh enter above. The zone's count stays at 2, as its object is
  // already inactive when the pair ends.
  EXPECT_EQ(switchedLog->Count("TriggerExit"), 2);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);
}

// Deactivates whatever enters it, and counts what it hears.
class Bouncer : public ContactLog {
 public:
  // Logs first, because deactivating the other object sends the exit before SetActive returns; the
  // other way round, the log would show the exit ahead of its enter.
  void OnTriggerEnter(Collider& o) override {
    ContactLog::OnTriggerEnter(o);
    o.gameObject()->SetActive(false);
  }
};

// Changes the set of contacts while their hooks are being sent, which the world has to survive
// without repeating or losing a pair.
TEST_F(PhysicsTest, HookThatDeactivatesTheOtherObjectGetsItsExitAndNothingElse) {
  GameObject* zone = Box("Zone", {0, 0, 0}, Vector3(4), true);
  auto* bouncer = zone->AddComponent<Bouncer>();
  std::vector<GameObject*> bodies;
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 3; ++i) {
    // Centres at -1, 0 and 1 with a size of 0.5 leave gaps between the bodies, so the zone is
    // their only contact and all three enter in the same step.
    bodies.push_back(Box("B" + std::to_string(i), {float(i) - 1, 0, 0}, Vector3(0.5f)));
    Body(bodies.back(), false);
    logs.push_back(Log(bodies.back()));
  }
  engine.RunFrames(3);
  EXPECT_EQ(bouncer->Count("TriggerEnter"), 3);
  EXPECT_EQ(bouncer->Count("TriggerExit"), 3);
  // Frames two and three add nothing: each pair ended inside its own enter hook.
  EXPECT_EQ(bouncer->Count("TriggerStay"), 0);
  for (GameObject* b : bodies) EXPECT_FALSE(b->activeSelf());
  // The bodies were switched off by the zone's hook before their own side was told.
  for (ContactLog* l : logs) EXPECT_TRUE(l->entries.empty());
  // The ended pairs must be gone from the world's own records too, not merely silent.
  EXPECT_EQ(world->contactPairCount(), 0u);
}

// Tries the matrix in three ways: pairs ignored from the start, pairs allowed again, and a layer
// changed during a contact.
TEST_F(PhysicsTest, LayerMatrixFiltersCollisionsAndTriggers) {
  int player = LayerMask::NameToLayer("Player");
  int road = LayerMask::NameToLayer("Road");
  ASSERT_GE(player, 0);
  ASSERT_GE(road, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(road, road));  // authored
  // Checked up front, since the silence expected below would mean nothing if these layers already
  // ignored each other.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, road));

  GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->layer = road;
  GameObject* zone = Box("Zone", {0, 3, 0}, Vector3(2), true);
  zone->layer = road;
  ContactLog* zoneLog = Log(zone);
  // Starts at the centre of the zone, so an unfiltered trigger would report in the first step.
  GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
  ball->layer = player;
  Body(ball, false, true);
  ContactLog* ballLog = Log(ball);

  Physics::IgnoreLayerCollision(player, road);
  // Asked with the layers swapped, since the setting holds for the pair in either order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(road, player));
  engine.RunFrames(60);
  EXPECT_TRUE(ballLog->entries.empty());
  EXPECT_TRUE(zoneLog->entries.empty());
  // 60 steps of free fall cover about 7 m, from y = 3 to roughly -4.
  EXPECT_LT(ball->transform()->position().y, -1.f);  // fell through the floor

  // Collide again: the ball, put back above the floor, lands on it.
  Physics::IgnoreLayerCollision(player, road, false);
  // Below the zone, whose underside is at y = 2, so only the floor is in the way.
  ball->transform()->set_position({0, 1, 0});
  ball->GetComponent<Rigidbody>()->set_velocity({0, 0, 0});
  engine.RunFrames(60);
  EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
  // At rest the centre is one radius, 0.25, above the floor's top face at 0.
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);

  // Changing an object's layer takes effect at the next step.
  ball->layer = LayerMask::NameToLayer("Default");
  // Player and road may collide again by now, so the exit comes only if the world has picked up
  // the ball's new layer. The ball itself has not moved.
  Physics::IgnoreLayerCollision(0, road);
  engine.RunFrames(2);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
}

}  // namespace
