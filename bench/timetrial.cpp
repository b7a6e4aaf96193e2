// One frame of a time trial at full traffic: the shipped game scene and road, the bike held
// at a steady speed, the run at its top difficulty (the curve's end) with every piece on
// the road populated at it, on the headless engine (null renderer and audio, physics on).
#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"

namespace {

// range(0): location; range(1): 1 rides the real bike (throttle held, its speed model,
// steering, physics body and contact checks running, kept in the continue's ghost mode so
// it rides through traffic instead of dying), 0 holds the stand-in at a steady speed;
// range(2): 1 draws each frame on the null backend (the HUD laid out and drawn, the
// cameras' passes recorded), 0 draws nothing, as a headless run (sim_s_per_s is its
// throughput: simulated seconds per second).
void BM_TimeTrialFrame(benchmark::State& state) {
  bench::ScratchPrefs prefs;
  // The same traffic in every repetition and every build, so builds compare frame for frame.
  platform::SeedRun(2);
  {
    const bool realBike = state.range(1) != 0;
    bench::TimeTrialRun run(state, static_cast<int>(state.range(0)), realBike ? 0.f : 150.f);
    run.systems.render->set_drawing(state.range(2) != 0);
    game::Manager* manager = run.manager;
    if (!manager) return;
    platform::Engine* engine = run.engine.get();
    platform::StandardSystems& systems = run.systems;
    game::PlayerManager* bike = game::PlayerManager::Instance();
    auto keepRiding = [&] {
      if (!realBike || !bike) return;
      bike->GhostMode = true;
      bike->playerHealth = 100.f;
    };
    // Top difficulty from here on; then the road ahead is renewed at it.
    manager->gameTime = manager->maxDifficultyTime * 60.f;
    // The throttle is held the way a player holds it: the Up key, through the HUD.
    if (realBike) systems.input->Queue(platform::InputEvent::Key(platform::KeyCode::UpArrow, true));
    keepRiding();
    engine->RunUntil(
        [&] {
          keepRiding();
          return false;
        },
        bench::Count(1800, 120));
    if (manager->finishedGame) {
      state.SkipWithError("the run ended before the measurement");
      return;
    }
    for (auto _ : state) {
      keepRiding();
      engine->RunFrames(1);
    }
    if (realBike && bike) {
      state.counters["bike_speed"] = bike->gameSpeed;
      state.counters["bike_top"] = bike->playerMaxSpeed;
      state.counters["throttle"] = bike->inputAcceleration ? 1 : 0;
    }

    state.counters["sim_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    state.counters["live_pieces"] =
        static_cast<double>(game::RoadPackManager::piecesSpawned - game::RoadPackManager::piecesRemoved);
    state.counters["live_cars"] =
        static_cast<double>(game::RoadPackManager::carsSpawned - game::RoadPackManager::carsDestroyed);
  }
}
BENCHMARK(BM_TimeTrialFrame)
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::Count(2000, 5))
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
