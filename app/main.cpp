// The game executable: a window by default, the fixed-step headless runner with
// --headless, or an offscreen render with --screenshot.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "multiplayer/transport/ClientListener.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/runtime/WindowLifecycle.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "services/backend/ServerManager.h"

using namespace platform;

namespace {

enum class RunKind { Window, Headless, Screenshot };

// Loads the build list and the first scene (or the one named by --scene).
bool LoadStartScene(Engine& engine, const app::Options& o) {
  auto& scenes = engine.scenes();
  if (!scenes.LoadBuildList() || scenes.sceneCountInBuildSettings() == 0) {
    Log::Error("nitrolane: no scenes to run (resources/scenes.json)");
    return false;
  }
  return o.scene.empty() ? scenes.LoadScene(0) : scenes.LoadScene(o.scene);
}

// SDL drivers that give a window nobody can see.
bool NoDisplayDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// Holds a fixed-step run to the wall clock: the step stays fixed (so the frames are the same
// whatever the machine), but the simulated time never runs ahead of the real time since the
// start. A machine that falls behind runs on without waiting until it has caught up.
class RealTimePacer {
 public:
  explicit RealTimePacer(const Engine& engine)
      : engine_(engine),
        wallStart_(std::chrono::steady_clock::now()),
        simStart_(engine.time().unscaledTime) {}
  void AfterFrame() const {
    const std::chrono::duration<double> sim(engine_.time().unscaledTime - simStart_);
    const auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(sim);
    if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
  }

 private:
  const Engine& engine_;
  std::chrono::steady_clock::time_point wallStart_;
  double simStart_;
};

// Runs frames until the frame or time limit of the options (10 s by default), or, for a
// --mode run, until its run is over (the frame that ends it is the last one). An online run
// is paced to real time: a network race cannot run faster than the peers it races, and the
// server's waits and the riders' states are in real seconds.
long RunFixed(Engine& engine, const app::Options& o) {
  const bool modeRun = !o.mode.empty();
  std::optional<RealTimePacer> pacer;
  if (o.mode == "online") pacer.emplace(engine);
  auto over = [&] { return Application::quitRequested() || (modeRun && game::HeadlessRunOver()); };
  auto frame = [&] {
    engine.Frame();
    if (pacer) pacer->AfterFrame();
  };
  long frames = 0;
  if (o.frames) {
    for (int i = 0; i < *o.frames && !over(); ++i, ++frames) frame();
  } else {
    double end = engine.time().unscaledTime + o.seconds.value_or(10.0) - 1e-9;
    while (engine.time().unscaledTime < end && !over()) {
      frame();
      ++frames;
    }
  }
  return frames;
}

// Why a finished --mode run has failed, or empty when it has not.
std::string ModeRunFailure() {
  switch (game::GetHeadlessRunState()) {
    case game::HeadlessRunState::Failed:
      return "no run opened: " + game::HeadlessRunFailure();
    case game::HeadlessRunState::None:
    case game::HeadlessRunState::Opening:
      return "no run opened before the frame or time limit";
    case game::HeadlessRunState::Running:
    case game::HeadlessRunState::Ended:
      break;
  }
  if (Log::ErrorCount() > 0) return std::to_string(Log::ErrorCount()) + " error(s) logged during the run";
  return "";
}

int Run(const app::Options& o, RunKind kind) {
  // Before anything can draw: with a seed, both generators start from it.
  if (o.seed) platform::SeedRun(*o.seed);
  if (kind == RunKind::Window && NoDisplayDriver(std::getenv("SDL_VIDEODRIVER"))) {
    std::fprintf(stderr, "nitrolane: no display (SDL_VIDEODRIVER=%s); use --headless or --screenshot\n",
                 std::getenv("SDL_VIDEODRIVER"));
    return 2;
  }
  if (!o.dataDir.empty()) AppPaths::SetDataDirOverride(o.dataDir);
  if (!o.resources.empty()) AppPaths::SetResourcesDirOverride(o.resources);
  game::ServerManager::SetBaseAddress(o.backend);
  // The data directory is always a folder; a --data-dir that cannot be one is refused, and
  // whatever the path names is left as it is.
  std::string dataDirError;
  if (!AppPaths::CreateDataDir(dataDirError) && !o.dataDir.empty()) {
    std::fprintf(stderr, "nitrolane: --data-dir: %s\n", dataDirError.c_str());
    return 2;
  }
  if (o.notifications) {
    // The device's schedule as the last run of the game left it.
    const std::vector<std::string> lines = sdk::LocalNotifications::ListLines();
    if (lines.empty()) std::printf("no notifications scheduled\n");
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return 0;
  }
  // Held until the process ends: a second game on this folder would write back stale totals.
  DataDirLock dataLock;
  std::string lockWhy;
  switch (dataLock.Acquire(AppPaths::DataDir(), lockWhy)) {
    case DataDirLock::Result::Taken:
      std::fprintf(stderr, "nitrolane: %s; only one game can use it at a time\n", lockWhy.c_str());
      return 2;
    case DataDirLock::Result::Unlocked:
      Log::Warning("nitrolane: cannot lock the data directory (" + lockWhy + ")");
      break;
    case DataDirLock::Result::Held:
      break;
  }
  PlayerPrefs::Open(AppPaths::DataDir());
  if (!o.matchServerHost.empty())
    game::ClientListener::SetServerOverride(o.matchServerHost, o.matchServerPort);

  // The window (or offscreen surface) must outlive the engine's render system.
  std::unique_ptr<GameWindow> window;
  if (kind == RunKind::Window) {
    window = GameWindow::Open(o.width, o.height, o.fullscreen, "nitrolane");
    if (!window) {
      Log::Warning("nitrolane: no window could be opened (" + GameWindow::lastError() +
                   "); running headless");
      kind = RunKind::Headless;
    } else if (const char* driver = SDL_GetCurrentVideoDriver(); NoDisplayDriver(driver)) {
      // Without a display SDL falls back to a driver whose window nobody sees, and the game
      // would run there until killed.
      std::fprintf(stderr,
                   "nitrolane: no display (SDL video driver \"%s\"); use --headless or --screenshot\n",
                   driver);
      window.reset();
      PlayerPrefs::Close();
      return 2;
    }
  } else if (kind == RunKind::Screenshot) {
    window = GameWindow::Offscreen(o.width, o.height);
    if (!window) {
      Log::Error("nitrolane: cannot render offscreen: " + GameWindow::lastError());
      return 1;
    }
  }

  int exitCode = 0;
  {
    Engine engine(AppPaths::ResourcesDir());
    StandardSystemsOptions so;
    so.audioDevice = kind == RunKind::Window;
    if (window) so.renderer = std::make_unique<GLBackend>(*window);
    StandardSystems sys = AddStandardSystems(engine, std::move(so));

    SdlInput* sdlInput = nullptr;
    if (kind == RunKind::Window) sdlInput = sys.input->AddSource<SdlInput>();
    // No one sees a headless run's frames: not building them keeps long runs (an online
    // race of minutes) fast. The simulation does not read them, so the run is the same.
    if (kind == RunKind::Headless) sys.render->set_drawing(false);
    if (!o.inputFile.empty()) {
      auto* script = sys.input->AddSource<ScriptedInput>();
      if (!script->LoadFile(o.inputFile)) {
        std::fprintf(stderr, "nitrolane: --input %s: not a usable input script (see above)\n",
                     o.inputFile.c_str());
        return 2;
      }
    }
    if (!LoadStartScene(engine, o)) return 1;
    if (kind != RunKind::Window) game::InstallStateHash();
    // The player database builds itself from its content on first use; the game touches
    // it at start-up, so a damaged catalogue shows at once.
    game::DatabaseManager* db = game::DatabaseManager::Instance();
    if (!o.mode.empty()) {
      game::HeadlessRunOptions ro;
      ro.mode = o.mode;
      ro.location = o.location.value_or(0);
      ro.level = o.level;
      // Headless without a script: a rider at a steady speed stands in for the player.
      // With a window or an input script the bike is ridden.
      if (kind == RunKind::Window || !o.inputFile.empty()) ro.standInSpeed = 0.f;
      ro.ghost = o.ghost && kind == RunKind::Headless;
      ro.acknowledgeResults = kind != RunKind::Window;
      ro.closeDialogs = kind != RunKind::Window;
      if (!game::StartHeadlessRun(ro)) return 2;
    } else if (o.scene.empty()) {
      // The game itself: the game scene comes up under the boot scenes and opens the menu.
      game::StartGameScene();
    }

    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    if (kind == RunKind::Window) {
      engine.SetClock(std::make_unique<RealClock>());
      WindowLifecycle lifecycle;
      window->SetEventHandler([&](const SDL_Event& e) {
        if (sdlInput) sdlInput->HandleEvent(e);
        if (e.type == SDL_TEXTINPUT && sys.ui) sys.ui->SendText(e.text.text);
        if (e.type == SDL_KEYDOWN && sys.ui) {
          if (e.key.keysym.sym == SDLK_BACKSPACE) sys.ui->SendKey(UISystem::Key::Backspace);
          if (e.key.keysym.sym == SDLK_RETURN) sys.ui->SendKey(UISystem::Key::Return);
        }
        lifecycle.Handle(engine, e);
      });
      SDL_StartTextInput();
      while (!window->quitRequested() && !Application::quitRequested()) {
        auto frameStart = std::chrono::steady_clock::now();
        window->PollEvents();
        engine.Frame();
        ++frames;
        int fps = Application::targetFrameRate();
        if (fps > 0) {
          auto budget = std::chrono::duration<double>(1.0 / fps);
          auto spent = std::chrono::steady_clock::now() - frameStart;
          if (spent < budget)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
        }
      }
      engine.SendApplicationQuit();
    } else {
      frames = RunFixed(engine, o);
      if (kind == RunKind::Screenshot && !sys.render->SaveScreenshot(o.screenshot)) exitCode = 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (kind != RunKind::Window) {
      char head[160];
      std::snprintf(head, sizeof head, "frames=%ld sim_seconds=%.3f wall_seconds=%.3f", frames,
                    engine.time().unscaledTime, wall);
      std::string line = head;
      line += " scenes=" + std::to_string(engine.scenes().sceneCount());
      line += " new_user=" + std::to_string(db && db->newUser ? 1 : 0);
      line += " content_errors=" + std::to_string(db ? static_cast<int>(db->contentErrors.size()) : -1);
      if (!o.mode.empty()) game::AppendRunSummary(line);
      game::AppendStateHash(line);
      line += " errors=" + std::to_string(Log::ErrorCount());
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      if (!o.mode.empty()) {
        if (std::string failure = ModeRunFailure(); !failure.empty()) {
          std::fprintf(stderr, "nitrolane: the --mode run failed: %s\n", failure.c_str());
          exitCode = 1;
        }
      }
    }
  }
  window.reset();
  PlayerPrefs::Close();
  return exitCode;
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
  RunKind kind = RunKind::Window;
  if (!o.screenshot.empty()) {
    kind = RunKind::Screenshot;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  } else if (o.headless || o.notifications) {
    kind = RunKind::Headless;
  }
  if (kind != RunKind::Window) setenv("SDL_AUDIODRIVER", "dummy", 0);
  return Run(o, kind);
}
