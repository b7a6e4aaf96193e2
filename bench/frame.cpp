// One frame of the runtime with 10,000 active behaviours and 1,000 routines waiting.
#include <benchmark/benchmark.h>

#include "BenchSmoke.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Spinner : Behaviour {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

// The loop keeps the routine from finishing, so the 1,000 stay alive however many frames the
// benchmark runs.
Routine Waiter() {
  while (true) co_await WaitForSeconds(1000.f);
}

void BM_Frame(benchmark::State& state) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  for (int i = 0; i < 10000; ++i) GameObject::Create("B", root->transform())->AddComponent<Spinner>();
  // The routines need a behaviour to start them, so the host carries a Spinner too, making 10,001
  // in all.
  auto* host = GameObject::Create("Host")->AddComponent<Spinner>();
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(Waiter());
  // These frames run before the timed loop, which keeps first-frame work out of the result.
  engine.RunFrames(2);
  for (auto _ : state) engine.Frame();
  state.counters["behaviours"] = static_cast<double>(engine.activeBehaviourCount());
  state.counters["routines"] = static_cast<double>(engine.liveRoutineCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Count(5))->ReportAggregatesOnly(true);

}  // namespace
