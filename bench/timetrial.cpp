// One frame of a time trial at full traffic: the shipped game scene and road, the bike held
// at a steady speed, the run at its top difficulty (the curve's end) with every piece on
// the road populated at it, on the headless engine (null renderer and audio, physics on).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nitrolane-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// range(0): location; range(1): 1 rides the real bike (throttle held, its speed model,
// steering, physics body and contact checks running, kept in the continue's ghost mode so
// it rides through traffic instead of dying), 0 holds the stand-in at a steady speed.
void BM_TimeTrialFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  const std::string dir = MakeTempDir();
  platform::PlayerPrefs::Open(dir);
  {
    auto engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::StandardSystems systems = platform::AddStandardSystems(*engine);
    engine->scenes().LoadBuildList();
    engine->scenes().LoadScene("Scenes/Game");
    game::HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = static_cast<int>(state.range(0));
    const bool realBike = state.range(1) != 0;
    options.standInSpeed = realBike ? 0.f : 150.f;
    if (!game::StartHeadlessRun(options)) {
      state.SkipWithError("the time trial did not start");
      return;
    }
    engine->RunFrames(10);
    game::Manager* manager = game::Manager::Instance();
    if (!manager || manager->finishedGame) {
      state.SkipWithError("no time trial runs");
      return;
    }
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
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TimeTrialFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
