// One time-trial frame with the run's effects on (motion blur at its top tier with the
// sharp mask, bend changes and their easing, the sky scroller, the weather) beside the
// same frame with them off: the shipped game scene on the headless engine (null renderer
// and audio), the stand-in bike at a steady speed, on the mountain road that bends most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/WorldEffects.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/WorldBendController.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nitrolane-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// range(0): 1 effects on, 0 off.
void BM_TimeTrialEffects(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  const bool effects = state.range(0) != 0;
  // The top blur tier, so the mask pass is measured too.
  platform::Application::set_systemMemorySizeOverride(effects ? 4096 : 1024);
  const std::string dir = MakeTempDir();
  platform::PlayerPrefs::Open(dir);
  {
    auto engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    platform::AddStandardSystems(*engine);
    engine->scenes().LoadBuildList();
    engine->scenes().LoadScene("Scenes/Game");
    game::HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = 2;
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
    manager->gameTime = manager->maxDifficultyTime * 60.f;  // strongest bends
    if (!effects) {
      if (game::VelocitySmear* blur = game::VelocitySmear::Instance()) platform::Destroy(blur);
      for (auto* sky : platform::FindObjectsOfType<game::Sky_Curve_UVoffset>()) sky->set_enabled(false);
      manager->canChangeRoadRotation = false;
      if (platform::WorldBendController* bend = manager->BendController())
        bend->set_bendVector(platform::Vector3(0.f));
    } else {
      manager->curveChangeRate = 0.f;  // bends change back to back
    }
    engine->RunFrames(600);
    if (manager->finishedGame) {
      state.SkipWithError("the run ended before the measurement");
      return;
    }
    for (auto _ : state) {
      if (effects && manager->canChangeRoadRotation) manager->ChangeRoadCurve();
      engine->RunFrames(1);
    }
    if (platform::WorldBendController* bend = manager->BendController())
      state.counters["bend_y"] = bend->horizontalBend();
  }
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
  platform::Application::set_systemMemorySizeOverride(0);
}
BENCHMARK(BM_TimeTrialEffects)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
