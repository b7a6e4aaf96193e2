// One rendered frame of a scene with 500 meshes and a screen full of UI quads, drawn
// offscreen by the GL backend (Mesa llvmpipe without a GPU), and the same frame on the
// null backend (the cost of gathering and sorting alone). Report the median.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kMeshes = 500;

void BuildScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->set_position({0, 4, -8});
  cam->transform()->set_eulerAngles({10, 0, 0});
  cam->AddComponent<Camera>()->set_clearFlags(CameraClearFlags::SolidColor);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  RenderSettings::set_fog(true);
  RenderSettings::set_fogStartDistance(50);
  RenderSettings::set_fogEndDistance(300);
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 10; ++i) {
    auto m = std::make_shared<Material>("Standard");
    m->set_color({0.1f * i, 0.5f, 1.f - 0.1f * i, 1});
    mats.push_back(m);
  }
  const char* shapes[] = {"box", "cylinder", "sphere"};
  for (int i = 0; i < kMeshes; ++i) {
    GameObject* go = GameObject::Create("Mesh");
    // Rows along a road ahead of the camera, as traffic and roadside props would stand.
    go->transform()->set_position({static_cast<float>((i % 10) - 5) * 2.5f, 0.5f, 2.f + (i / 10) * 4.f});
    auto* r = go->AddComponent<MeshRenderer>();
    MeshDescriptor d;
    d.shape = shapes[i % 3];
    d.size = {1.5f, 1, 3};
    r->set_meshDescriptor(d);
    r->set_sharedMaterial(mats[static_cast<size_t>(i) % mats.size()]);
  }
}

// A full-screen UI stand-in: a background panel, rows of buttons and glyph-sized quads.
void FillOverlay(DrawList2D& list, const std::shared_ptr<Texture2D>& atlas) {
  list.AddRect({0, 0, kWidth, kHeight}, {0, 0, 0, 0.25f});
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 4; ++col) {
      Rect r{20.f + col * 175.f, 20.f + row * 78.f, 160, 64};
      list.AddRect(r, {0.2f, 0.4f, 0.8f, 0.8f});
      for (int g = 0; g < 8; ++g) {
        Quad2D q;
        float x = r.x + 12 + g * 17.f, y = r.y + 20;
        q.corners[0] = {x, y};
        q.corners[1] = {x + 14, y};
        q.corners[2] = {x + 14, y + 24};
        q.corners[3] = {x, y + 24};
        q.texture = atlas;
        q.alphaMask = true;
        q.color = Color::white();
        list.Add(q);
      }
    }
}

void RunFrames(benchmark::State& state, Engine& engine, RenderSystem& render) {
  auto atlas = std::make_shared<Texture2D>(64, 64, "atlas");
  atlas->Fill({1, 1, 1, 0.8f});
  for (auto _ : state) {
    FillOverlay(render.overlay(), atlas);
    engine.Frame();
    render.backend().Finish();
  }
  state.counters["draws"] = render.stats().drawCalls;
  state.counters["quads"] = render.stats().overlayQuads;
}

void BM_RenderFrameGL(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = GameWindow::Offscreen(kWidth, kHeight);
  if (!window) {
    state.SkipWithError(("no GL context: " + GameWindow::lastError()).c_str());
    return;
  }
  {
    Engine engine;
    auto* render = engine.AddSystem<RenderSystem>(std::make_unique<GLBackend>(*window));
    BuildScene();
    engine.Frame();  // uploads happen once, outside the measurement
    RunFrames(state, engine, *render);
  }
  RenderSettings::Reset();
}
BENCHMARK(BM_RenderFrameGL)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFrameNull(benchmark::State& state) {
  Screen::SetSize(kWidth, kHeight);
  {
    Engine engine;
    auto* render = engine.AddSystem<RenderSystem>(std::make_unique<NullBackend>());
    BuildScene();
    engine.Frame();
    RunFrames(state, engine, *render);
  }
  RenderSettings::Reset();
}
BENCHMARK(BM_RenderFrameNull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
