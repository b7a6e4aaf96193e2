/*
 * Runs a real engine at one 0.02 s physics step per frame and records the contact hooks that
 * objects receive. A test builds its objects with the PhysicsTest helpers, advances them through
 * the engine, then asks each ContactLog what arrived and at which step. Step numbers come from the
 * current engine's clock, so logs on different objects can be compared directly. The world is
 * added in the fixture's constructor, before a test creates its first object.
 */
#pragma once
// A real engine with a physics world stepping once per frame, and a behaviour that records
// every contact hook it gets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

using namespace platform;

inline int StepIndex() {
  Engine* e = Engine::Current();
  // Rounded because the quotient of two floating-point times can fall just short of a whole
  // number: 2.9999998 must give step 3, where a plain cast would give 2.
  return static_cast<int>(std::lround(e->time().fixedTime / e->time().fixedDeltaTime));
}

class ContactLog : public Behaviour {
 public:
  struct Entry {
    std::string what;
    Ref<Collider> other;
    int step;
    // Left default-constructed in trigger entries, which pass no collision to Add.
    Collision collision;  // for collision hooks
  };
  std::vector<Entry> entries;

  void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider, &c); }

  int Count(std::string_view what) const {
    int n = 0;
    for (auto& e : entries) n += e.what == what;
    return n;
  }
  std::vector<int> Steps(std::string_view what) const {
    std::vector<int> s;
    for (auto& e : entries)
      if (e.what == what) s.push_back(e.step);
    return s;
  }
  // Points into entries, so a later hook that grows the vector can leave it dangling. Finish with
  // it before running more frames.
  const Entry* First(std::string_view what) const {
    for (auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }

 private:
  void Add(const char* what, Collider& o, const Collision* c = nullptr) {
    entries.push_back({what, Ref<Collider>(&o), StepIndex(), c ? *c : Collision{}});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // One physics step per frame.
    engine.SetClock(std::make_unique<FixedClock>(0.02));
    world = engine.AddSystem<PhysicsWorld>();
  }

  GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = Vector3(1),
                  bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // A world position even under a parent: a child placed at {0, 5, 2} below a root at {0, 5, 0}
    // sits level with the root, not 5 m above it.
    go->transform()->set_position(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    return go;
  }
  GameObject* Ball(const std::string& name, const Vector3& pos, float radius, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(pos);
    go->AddComponent<SphereCollider>()->set_radius(radius);
    return go;
  }
  static Rigidbody* Body(GameObject* go, bool kinematic, bool gravity = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_isKinematic(kinematic);
    rb->set_useGravity(gravity);
    return rb;
  }
  static ContactLog* Log(GameObject* go) { return go->AddComponent<ContactLog>(); }

  Engine engine{NL_RESOURCES_DIR};
  PhysicsWorld* world = nullptr;
};

// Moves its object by a fixed offset every physics step (before the world steps).
class Mover : public Behaviour {
 public:
  Vector3 perStep{0, 0, 0};
  void FixedUpdate() override { transform()->Translate(perStep, Space::World); }
};

}  // namespace physics_test
