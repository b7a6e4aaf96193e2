// One frame of a time trial at full traffic: the shipped game scene and road, the bike held
// at a steady speed, the run at its top difficulty (the curve's end) with every piece on
// the road populated at it, on the headless engine (null renderer and audio, physics on).
#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/input/InputSystem.h"

namespace {

// range(0): location; range(1): 1 rides the real bike (throttle held, its speed model,
// steering, physics body and contact checks running, kept in the continue's ghost mode so
// it rides through traffic instead of dying), 0 holds the stand-in at a steady speed.
void BM_TimeTrialFrame(benchmark::State& state) {
  bench::ScratchPrefs prefs;
  {
    const bool realBike = state.range(1) != 0;
    bench::TimeTrialRun run(state, static_cast<int>(state.range(0)), realBike ? 0.f : 150.f);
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
        1800);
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

    state.counters["live_pieces"] =
        static_cast<double>(game::RoadPackManager::piecesSpawned - game::RoadPackManager::piecesRemoved);
    state.counters["live_cars"] =
        static_cast<double>(game::RoadPackManager::carsSpawned - game::RoadPackManager::carsDestroyed);
  }
}
BENCHMARK(BM_TimeTrialFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
