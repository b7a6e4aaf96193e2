// Rigid body dynamics: forces, constraints, sleep, moves and who a collider belongs to.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace platform;
using namespace physics_test;

namespace {

// Each case starts from a fresh body at rest, so the speed after one step is wholly the result of
// its force mode.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 10 along X
  };
  // Force divides by mass and scales by the step (10 / 2 * 0.02 = 0.1 m/s), Acceleration skips the
  // mass (0.2), Impulse skips the time (5), and VelocityChange skips both (10).
  for (Case c : {Case{ForceMode::Force, 10.f / 2.f * 0.02f}, Case{ForceMode::Acceleration, 10.f * 0.02f},
                 Case{ForceMode::Impulse, 10.f / 2.f}, Case{ForceMode::VelocityChange, 10.f}}) {
    GameObject* go = Box("B", {0, 0, 0});
    Rigidbody* rb = Body(go, false);
    rb->set_mass(2);
    rb->set_angularDrag(0);
    rb->AddForce({10, 0, 0}, c.mode);
    engine.RunFrames(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    // A force lasts one step only.
    engine.RunFrames(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    // Two steps of 0.02 s at full speed: the push changes the velocity before the first step moves
    // the body, so Force travels 0.1 * 0.04 = 0.004 m.
    EXPECT_NEAR(go->transform()->position().x, c.expectedSpeed * 0.04f, 1e-4f);
    Destroy(go);
    // Lets the destruction go through before the next case puts its box in the same place, where
    // an overlap would disturb the speeds.
    engine.RunFrames(1);
  }
}

// Four bodies stand 5 m apart so that they never touch, and each shows one effect over the same
// second.
TEST_F(PhysicsTest, GravityDragAndConstraints) {
  GameObject* faller = Box("Faller", {0, 10, 0});
  Rigidbody* fall = Body(faller, false, true);
  GameObject* floater = Box("Floater", {5, 10, 0});
  Body(floater, false, false);
  GameObject* slowed = Box("Slowed", {10, 10, 0});
  Rigidbody* slow = Body(slowed, false, false);
  slow->set_drag(1);
  slow->set_velocity({1, 0, 0});
  GameObject* rail = Box("Rail", {15, 10, 0});
  Rigidbody* railRb = Body(rail, false, true);
  railRb->set_constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  railRb->set_velocity({1, 3, 0});
  railRb->set_angularVelocity({0, 2, 0});

  engine.RunFrames(50);  // 1 s
  EXPECT_NEAR(fall->velocity().y, -9.81f, 0.01f);
  // Stepping speed before position falls a little further than the exact formula: 9.81 * 0.02² *
  // (50 * 51 / 2) is about 5.00 m against 4.905 m. The tolerance covers that gap.
  EXPECT_NEAR(faller->transform()->position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(floater->transform()->position().y, 10.f, 1e-5f);
  // Drag 1 shrinks speed by 1/(1 + 0.02) per step.
  EXPECT_NEAR(slow->velocity().x, std::pow(1.f / 1.02f, 50.f), 1e-3f);
  // The frozen axis ignores both gravity and the 3 m/s set upwards, while x stays free and covers
  // 1 m in the second.
  EXPECT_NEAR(rail->transform()->position().y, 10.f, 1e-5f);
  EXPECT_NEAR(rail->transform()->position().x, 16.f, 1e-3f);
  EXPECT_NEAR(math::Angle(rail->transform()->rotation(), math::Identity()), 0.f, 1e-3f);

  // The faller still has useGravity on, so its speed can stay at zero only if the new world
  // gravity reaches existing bodies.
  Physics::set_gravity({0, 0, 0});
  fall->set_velocity({0, 0, 0});
  engine.RunFrames(10);
  EXPECT_NEAR(fall->velocity().y, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, SleepWakeAndExplosion) {
  GameObject* go = Box("B", {0, 0, 0});
  Rigidbody* rb = Body(go, false);
  // Set before Sleep, so a body that went on simulating would show up as movement along x.
  rb->set_velocity({1, 0, 0});
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  engine.RunFrames(5);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-6f);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());

  // Out of range: nothing. In range: pushed away with a linear falloff, lifted by the modifier.
  rb->AddExplosionForce(100, {-5, 0, 0}, 4, 0, ForceMode::VelocityChange);
  // The body is 5 m from a blast of radius 4. The zero also shows that the 1 m/s set before Sleep
  // did not come back on waking.
  EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 1e-6f);
  rb->AddExplosionForce(10, {-2, 0, 0}, 4, 0, ForceMode::VelocityChange);
  // The distance runs to the body's centre, 2 m of a 4 m radius, so half of the 10 is left: 10 *
  // (1 - 2 / 4) = 5.
  EXPECT_NEAR(rb->velocity().x, 5.f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 0.f, 1e-4f);
  rb->set_velocity({0, 0, 0});
  // A radius of 0 means no falloff. The upward modifier tilts the push but keeps its strength, so
  // the speed is still the full 10.
  rb->AddExplosionForce(10, {-2, 0, 0}, 0, 2, ForceMode::VelocityChange);
  EXPECT_GT(rb->velocity().y, 0.f);
  EXPECT_NEAR(glm::length(rb->velocity()), 10.f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodies) {
  GameObject* pusher = Box("Pusher", {-2, 0, 0});
  Rigidbody* kin = Body(pusher, true);
  GameObject* crate = Box("Crate", {0, 0, 0});
  Body(crate, false);
  // One target per step, 0.1 m further each time, ends at -2 + 3 = 1. The unit boxes meet when the
  // pusher's centre reaches -1, so the crate is pushed for about the last 20 steps.
  for (int i = 1; i <= 30; ++i) {
    kin->MovePosition({-2 + 0.1f * i, 0, 0});
    engine.RunFrames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-5f);
  EXPECT_GT(crate->transform()->position().x, 1.5f);  // shoved ahead of the pusher
  EXPECT_GT(kin->velocity().x, 4.f);                  // 0.1 m per 0.02 s step

  // A dynamic body placed by MovePosition lands there at the next step.
  Rigidbody* crateRb = crate->GetComponent<Rigidbody>();
  crateRb->set_velocity({0, 0, 0});
  crateRb->MovePosition({0, 20, 0});
  // MovePosition only sets a target; the transform must not jump before the step runs.
  EXPECT_LT(crate->transform()->position().y, 1.f);
  engine.RunFrames(1);
  EXPECT_NEAR(crate->transform()->position().y, 20.f, 1e-4f);
}

// The order matters: each body is added or removed while the colliders already exist, so ownership
// has to be worked out again each time.
TEST_F(PhysicsTest, CollidersFollowTheNearestBodyAsBodiesComeAndGo) {
  GameObject* root = Box("Root", {0, 5, 0});
  GameObject* child = Box("Child", {0, 5, 2}, Vector3(1), false, root->transform());
  Collider* rootCol = root->GetComponent<Collider>();
  Collider* childCol = child->GetComponent<Collider>();
  EXPECT_EQ(childCol->attachedRigidbody(), nullptr);

  Rigidbody* rootRb = Body(root, false, true);
  EXPECT_EQ(rootCol->attachedRigidbody(), rootRb);
  EXPECT_EQ(childCol->attachedRigidbody(), rootRb);
  Rigidbody* childRb = Body(child, true);
  // The nearest body up the hierarchy wins, even though the root's body claimed this collider
  // first.
  EXPECT_EQ(childCol->attachedRigidbody(), childRb);

  // The child's own body goes: it falls back to the root's, and both fall together.
  Destroy(childRb);
  engine.RunFrames(1);
  EXPECT_EQ(childCol->attachedRigidbody(), rootRb);
  engine.RunFrames(20);
  // 21 steps of gravity drop it by about 0.9 m, from 5 to roughly 4.1.
  EXPECT_LT(root->transform()->position().y, 4.5f);
  EXPECT_NEAR(child->transform()->position().y, root->transform()->position().y, 1e-4f);
  EXPECT_NEAR(child->transform()->position().z, 2.f, 1e-4f);

  // Turning kinematic stops the fall; switching the body off leaves static colliders.
  rootRb->set_isKinematic(true);
  float y = root->transform()->position().y;
  engine.RunFrames(5);
  EXPECT_NEAR(root->transform()->position().y, y, 1e-6f);
  rootRb->set_isKinematic(false);
  engine.RunFrames(5);
  EXPECT_LT(root->transform()->position().y, y);
  Destroy(rootRb);
  engine.RunFrames(1);
  EXPECT_EQ(rootCol->attachedRigidbody(), nullptr);
  EXPECT_EQ(world->bodyCount(), 0u);
  // Losing their body does not take the colliders out of the world.
  EXPECT_EQ(world->colliderCount(), 2u);
}

// Objects made before the world exists must be taken in when it is added, and must outlive its
// removal.
TEST(PhysicsWorldLifetime, JoinsLateAndLeavesComponentsSafe) {
  Engine engine(NL_RESOURCES_DIR);
  engine.SetClock(std::make_unique<FixedClock>(0.02));
  GameObject* go = GameObject::Create("Early");
  go->AddComponent<SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_velocity({0, 0, 3});
  auto* w = engine.AddSystem<PhysicsWorld>();
  EXPECT_EQ(w->colliderCount(), 1u);
  EXPECT_EQ(w->bodyCount(), 1u);
  rb->set_useGravity(false);
  engine.RunFrames(10);
  // The speed set before there was a world is carried into it: 3 m/s * 10 steps * 0.02 s = 0.6 m.
  EXPECT_NEAR(go->transform()->position().z, 0.6f, 1e-4f);
  engine.RemoveSystem(typeid(PhysicsWorld));
  // Without a world the components keep working as data.
  EXPECT_NEAR(rb->velocity().z, 3.f, 1e-4f);
  EXPECT_FALSE(go->GetComponent<Collider>()->bounds().size() == Vector3(0));
  Destroy(go);
  engine.RunFrames(1);
}

}  // namespace
