// The game executable: a window by default, or the fixed-step headless runner.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using platform::Engine;
using platform::Log;

namespace {

int RunHeadless(const app::Options& o) {
  Engine engine(o.resources);
  auto& scenes = engine.scenes();
  if (!scenes.LoadBuildList() || scenes.sceneCountInBuildSettings() == 0) {
    Log::Error("nitrolane: no scenes to run (resources/scenes.json)");
    return 1;
  }
  bool loaded = o.scene.empty() ? scenes.LoadScene(0) : scenes.LoadScene(o.scene);
  if (!loaded) return 1;

  auto start = std::chrono::steady_clock::now();
  long frames = 0;
  if (o.frames) {
    for (int i = 0; i < *o.frames; ++i, ++frames) engine.Frame();
  } else {
    double seconds = o.seconds.value_or(10.0);
    double end = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < end) {
      engine.Frame();
      ++frames;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("frames=%ld sim_seconds=%.3f wall_seconds=%.3f errors=%d\n", frames, engine.time().unscaledTime, wall,
              Log::ErrorCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  std::string error;
  if (!app::ParseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "nitrolane: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (o.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (!o.headless) Log::Info("nitrolane: the window is not built yet; running headless");
  return RunHeadless(o);
}
