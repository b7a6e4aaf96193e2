/*
 * Builds small scenes and provides two test bases for them, one that runs without drawing and one
 * that reads back real pixels. Each test gets a new Engine, while the GL surface lives for a whole
 * suite and is only resized between tests. Screen, RenderSettings and the shader globals are
 * shared state outside the engine, so the fixtures reset them around its life. A pixel test builds
 * its objects, calls Frame and then reads colours with At or Centre.
 */
#pragma once
// Shared set-up of the rendering tests: an engine with the render system on the null
// backend, or on the GL backend drawing into one offscreen surface shared by the suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GLBackend.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"

namespace rendertest {

using namespace platform;

// True when the tests run under CI (CI=true), where a GL context must be available.
inline bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// The background is cleared to solid black, so a pixel that is not black comes from something the
// test put in the scene.
inline GameObject* MakeCamera(const Vector3& pos, const Vector3& euler = {0, 0, 0}, float fov = 60.f) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->set_position(pos);
  go->transform()->set_eulerAngles(euler);
  auto* cam = go->AddComponent<Camera>();
  cam->set_fieldOfView(fov);
  cam->set_clearFlags(CameraClearFlags::SolidColor);
  cam->set_backgroundColor(Color::black());
  return go;
}

inline GameObject* MakeBox(const std::string& name, const Vector3& pos, const Color& color,
                           const std::string& shader = "Unlit/Color", Vector3 size = {1, 1, 1}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(pos);
  auto* r = go->AddComponent<MeshRenderer>();
  MeshDescriptor d;
  d.shape = "box";
  d.size = size;
  r->set_meshDescriptor(d);
  // Each box gets a material of its own, so changing one box's colour cannot change another's.
  auto m = std::make_shared<Material>(shader);
  m->name = name + "Material";
  m->set_color(color);
  r->set_sharedMaterial(m);
  return go;
}

inline GameObject* MakeSun(const Vector3& euler = {0, 0, 0}, float intensity = 1.f) {
  GameObject* go = GameObject::Create("Sun");
  go->transform()->set_eulerAngles(euler);
  auto* l = go->AddComponent<Light>();
  l->set_type(LightType::Directional);
  l->set_intensity(intensity);
  return go;
}

class NullRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
    engine = std::make_unique<Engine>(NL_RESOURCES_DIR);
    render = engine->AddSystem<RenderSystem>(std::make_unique<NullBackend>());
    null = render->backendAs<NullBackend>();
  }
  void TearDown() override {
    // The engine goes before the resets, so nothing it does while shutting down can write to
    // settings that were already reset.
    engine.reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
  }
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  NullBackend* null = nullptr;
};

class GLRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 160;
  static void SetUpTestSuite() {
    // The static pointer owns the window from here until TearDownTestSuite deletes it. On failure
    // it stays null, and SetUp decides for each test what that means.
    window_ = GameWindow::Offscreen(kWidth, kHeight).release();
    if (!window_)
      std::fprintf(stderr, "no GL context for the pixel tests: %s\n", GameWindow::lastError().c_str());
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    // FAIL and GTEST_SKIP both return from SetUp, and gtest then leaves out the test body but
    // still runs TearDown, which copes with an engine that was never made.
    if (!window_) {
      // CI promises a GL context (Mesa llvmpipe): there, a missing one is a fault, not a skip.
      if (OnCi()) FAIL() << "no OpenGL 3.3 context could be made under CI: " << GameWindow::lastError();
      GTEST_SKIP() << "no OpenGL 3.3 context could be made: " << GameWindow::lastError();
    }
    // An earlier test may have resized the shared surface, so each test starts again from 96 by
    // 160.
    window_->SetOffscreenSize(kWidth, kHeight);
    RenderSettings::Reset();
    Shader::ClearGlobals();
    engine = std::make_unique<Engine>(NL_RESOURCES_DIR);
    render = engine->AddSystem<RenderSystem>(std::make_unique<GLBackend>(*window_));
    ASSERT_TRUE(render->backend().ok());
  }
  void TearDown() override {
    engine.reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
    Screen::Reset();
  }
  // Renders one frame and keeps its pixels.
  void Frame() {
    engine->RunFrames(1);
    ASSERT_TRUE(render->ReadPixels(pixels, w, h));
  }
  // (x, y) with the origin at the bottom left, like screen points.
  Color At(int x, int y) const {
    // Pixel rows are stored top row first with four bytes per pixel, so y is flipped. At 96 by
    // 160, At(0, 0) reads row 159, starting at byte 159 * 96 * 4 = 61056. Nothing checks the
    // range: pixels must have been read first, with x below w and y below h. Alpha is always given
    // as 1.
    int row = h - 1 - y;
    size_t i = (static_cast<size_t>(row) * w + x) * 4;
    return {pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f, 1.f};
  }
  Color Centre() const { return At(w / 2, h / 2); }
  // The weights add up to 1, so white gives 1 and black gives 0.
  static float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

  // Since this is not inline, exactly one source file linked with the header must define it.
  static GameWindow* window_;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
};

}  // namespace rendertest
