// One time-trial frame with the run's effects on (motion blur at its top tier with the
// sharp mask, bend changes and their easing, the sky scroller, the weather) beside the
// same frame with them off: the shipped game scene on the headless engine (null renderer
// and audio), the stand-in bike at a steady speed, on the mountain road that bends most.
#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/WorldEffects.h"
#include "platform/core/Application.h"
#include "platform/render/WorldBendController.h"

namespace {

// range(0): 1 effects on, 0 off.
void BM_TimeTrialEffects(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  // The top blur tier, so the mask pass is measured too.
  platform::Application::set_systemMemorySizeOverride(effects ? 4096 : 1024);
  bench::ScratchPrefs prefs;
  {
    bench::TimeTrialRun run(state, 2, 150.f);
    game::Manager* manager = run.manager;
    if (!manager) return;
    platform::Engine* engine = run.engine.get();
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
    engine->RunFrames(bench::Count(600, 60));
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
  platform::Application::set_systemMemorySizeOverride(0);
}
BENCHMARK(BM_TimeTrialEffects)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::Count(1000, 5))
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
