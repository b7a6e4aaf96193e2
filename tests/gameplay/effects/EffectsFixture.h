#pragma once
// The shipped game scene on the test road (see the run fixture) with the effects as they
// ship: the chase camera's motion blur and bloom, the sky dome and its scroller, the bend
// controller and the weather presets of the player database. `memoryMb` is the device
// memory the motion blur sees when the scene starts.
#include <gtest/gtest.h>

#include "../run/RunFixture.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WorldBendController.h"

namespace game::testing_effects {

class EffectsTest : public testing_run::RunTest {
 protected:
  int memoryMb = 2048;

  void SetUp() override {
    platform::Application::set_systemMemorySizeOverride(memoryMb);
    RunTest::SetUp();
  }

  void TearDown() override {
    RunTest::TearDown();
    platform::Application::set_systemMemorySizeOverride(0);
  }

  void ResetStatics() override {
    RunTest::ResetStatics();
    platform::RenderSettings::Reset();
    Manager::glintTemp.reset();
    Manager::glintCurrent.reset();
  }

  platform::NullBackend* Null() {
    auto* render = engine->GetSystem<platform::RenderSystem>();
    return render ? render->backendAs<platform::NullBackend>() : nullptr;
  }

  platform::WorldBendController* Bend() { return manager->BendController(); }

  platform::BloomEffect* Bloom() {
    platform::Camera* cam = platform::Camera::main();
    return cam ? cam->gameObject()->GetComponent<platform::BloomEffect>() : nullptr;
  }

  // Frames until `done` holds, at most `limit`; answers how many ran.
  template <class F>
  int RunUntil(F done, int limit = 5000) {
    int n = 0;
    while (!done() && n < limit) {
      engine->RunFrames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace game::testing_effects
