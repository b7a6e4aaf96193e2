// One frame of a time trial at full traffic: the shipped game scene and road, the bike held
// at a steady speed, the run at its top difficulty (the curve's end) with every piece on
// the road populated at it, on the headless engine (null renderer and audio, physics on).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nitrolane-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

void BM_TimeTrialFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  const std::string dir = MakeTempDir();
  platform::PlayerPrefs::Open(dir);
  {
    auto engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    engine->scenes().LoadBuildList();
    engine->scenes().LoadScene("Scenes/Game");
    game::HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = static_cast<int>(state.range(0));
    options.standInSpeed = 150.f;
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
    // Top difficulty from here on; then the road ahead is renewed at it.
    manager->gameTime = manager->maxDifficultyTime * 60.f;
    engine->RunFor(30.0);

    for (auto _ : state) engine->RunFrames(1);

    state.counters["live_pieces"] =
        static_cast<double>(game::RoadPackManager::piecesSpawned - game::RoadPackManager::piecesRemoved);
    state.counters["live_cars"] =
        static_cast<double>(game::RoadPackManager::carsSpawned - game::RoadPackManager::carsDestroyed);
  }
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TimeTrialFrame)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
