#pragma once
// The shipped game as it starts (the boot scene first) on the test engine, with a fresh
// preference store in a temp folder and the run statics reset: what the tests that ride a
// real run through the headless runner share. The engine goes before the store closes.
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/run/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "support/SeededLaunch.h"

namespace testsupport {

struct ShippedGame {
  SeededLaunch launch;  // first in, last out: the store outlives the engine
  std::unique_ptr<platform::Engine> engine;
  platform::StandardSystems systems;

  explicit ShippedGame(int seed, platform::StandardSystemsOptions options = {}) : launch(seed) {
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
    systems = platform::AddStandardSystems(*engine, std::move(options));
  }
  ~ShippedGame() { engine.reset(); }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  // Loads the boot scene, as the game starts.
  bool Boot() { return engine->scenes().LoadBuildList() && engine->scenes().LoadScene(0); }
  // Boots and arranges the run (it opens over the next frames).
  bool Start(const game::HeadlessRunOptions& options) { return Boot() && game::StartHeadlessRun(options); }
};

}  // namespace testsupport
