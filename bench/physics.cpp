// Physics step cost in the road scene: 300 static tiles under a world root that scrolls
// before every step, 20 dynamic cars resting on them and a fixed kinematic finish trigger.
// Target: under 0.5 ms per step (read the median).
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSmoke.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

struct RoadScene {
  Engine engine{NL_RESOURCES_DIR};
  PhysicsWorld* world = nullptr;
  GameObject* root = nullptr;
  std::vector<GameObject*> cars;

  RoadScene() {
    world = engine.AddSystem<PhysicsWorld>();
    root = GameObject::Create("World");
    for (int i = 0; i < 300; ++i) {
      GameObject* tile = GameObject::Create("Tile" + std::to_string(i), root->transform());
      tile->transform()->set_localPosition({0, -0.25f, 2.f * i});
      tile->AddComponent<BoxCollider>()->set_size({4, 0.5f, 2});
    }
    for (int i = 0; i < 20; ++i) {
      GameObject* car = GameObject::Create("Car" + std::to_string(i), root->transform());
      car->transform()->set_localPosition({i % 2 ? 1.f : -1.f, 0.5f, 30.f * i});
      car->AddComponent<BoxCollider>();
      car->AddComponent<Rigidbody>();
      cars.push_back(car);
    }
    GameObject* finish = GameObject::Create("Finish");
    finish->transform()->set_position({0, 1, 0});
    auto* box = finish->AddComponent<BoxCollider>();
    box->set_size({10, 4, 0.2f});
    box->set_isTrigger(true);
    finish->AddComponent<Rigidbody>()->set_isKinematic(true);
    for (int i = 0; i < bench::Count(50, 5); ++i) Step();  // settle the cars
  }

  // What a game frame does to physics: scroll the world, then one step.
  void Step() {
    Transform* t = root->transform();
    Vector3 p = t->position();
    p.z = p.z < -300.f ? 0.f : p.z - 0.6f;
    t->set_position(p);
    world->FixedStep(0.02f);
  }
};

void BM_PhysicsStepScrollingRoad(benchmark::State& state) {
  RoadScene scene;
  for (auto _ : state) scene.Step();
  state.counters["pairs"] = static_cast<double>(scene.world->contactPairCount());
}
BENCHMARK(BM_PhysicsStepScrollingRoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Count(9))
    ->ReportAggregatesOnly(true);

// A raycast right after the world scrolled: includes pushing the moved tiles into Bullet.
void BM_RaycastAfterScroll(benchmark::State& state) {
  RoadScene scene;
  RaycastHit hit;
  for (auto _ : state) {
    Transform* t = scene.root->transform();
    t->Translate({0, 0, -0.01f}, Space::World);
    benchmark::DoNotOptimize(Physics::Raycast(scene.cars[5]->transform()->position(), {0, -1, 0}, hit, 5.f));
  }
}
BENCHMARK(BM_RaycastAfterScroll)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Count(9))
    ->ReportAggregatesOnly(true);

// Raycasts with nothing moved since the last one, as scripts cast several times a frame:
// the world has nothing to push into Bullet.
void BM_RaycastNothingMoved(benchmark::State& state) {
  RoadScene scene;
  RaycastHit hit;
  const Vector3 from = scene.cars[5]->transform()->position();
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(from, {0, -1, 0}, hit, 5.f));
}
BENCHMARK(BM_RaycastNothingMoved)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Count(9))
    ->ReportAggregatesOnly(true);

}  // namespace
