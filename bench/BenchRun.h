#pragma once
// What the run benchmarks share: a scratch data folder for the preference store and the
// shipped game (boot scene, then the game scene) on the headless engine (null renderer and
// audio) with a time trial opened from its main menu and its first frames run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSmoke.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"

namespace bench {

inline std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nitrolane-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Opens the preference store in a scratch folder for its lifetime.
class ScratchPrefs {
 public:
  ScratchPrefs() : dir_(MakeTempDir()) { platform::PlayerPrefs::Open(dir_); }
  ~ScratchPrefs() {
    platform::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchPrefs(const ScratchPrefs&) = delete;
  ScratchPrefs& operator=(const ScratchPrefs&) = delete;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// The game scene with a time trial at `location`; the stand-in bike holds `standInSpeed`
// (0 rides the real bike). `manager` is null, and the benchmark marked skipped, when the
// run could not be opened.
struct TimeTrialRun {
  std::unique_ptr<platform::Engine> engine;
  platform::StandardSystems systems;
  game::Manager* manager = nullptr;

  TimeTrialRun(benchmark::State& state, int location, float standInSpeed) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    systems = platform::AddStandardSystems(*engine);
    // The first scene of the build list, as the game starts: the boot scene brings up the
    // game scene and its main menu, from which the run opens.
    if (!engine->scenes().LoadBuildList() || !engine->scenes().LoadScene(0)) {
      state.SkipWithError("the boot scene did not load");
      return;
    }
    game::HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = location;
    options.standInSpeed = standInSpeed;
    if (!game::StartHeadlessRun(options)) {
      state.SkipWithError("the time trial did not start");
      return;
    }
    engine->RunUntil([] { return game::GetHeadlessRunState() != game::HeadlessRunState::Opening; }, 600);
    engine->RunFrames(10);
    game::Manager* m = game::Manager::Instance();
    if (game::GetHeadlessRunState() != game::HeadlessRunState::Running || !m || m->finishedGame) {
      state.SkipWithError(("no time trial runs: " + game::HeadlessRunFailure()).c_str());
      return;
    }
    manager = m;
  }
};

}  // namespace bench
