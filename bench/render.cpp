// One rendered frame of a scene with 500 meshes under a full-screen menu of UI widgets
// (canvas, images, texts, buttons), drawn offscreen by the GL backend (Mesa llvmpipe without
// a GPU), and the same frame on the null backend (the cost of gathering, layout and sorting
// alone). Report the median.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSmoke.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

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

// A full-screen menu of real widgets on one canvas laid out by anchors: a stretched
// backdrop, a title, a HUD line that changes every frame (as the timer and score do), and a
// grid of buttons, each an image with a sprite, an icon filled part-way and a label.
struct Menu {
  Text* timer = nullptr;
  int buttons = 0;
};

RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->set_anchorMin(anchorMin);
  rt->set_anchorMax(anchorMax);
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(pos);
  return rt;
}

Text* AddText(GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 pos,
              Vector2 box) {
  GameObject* go = GameObject::Create(name, parent->transform());
  Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
  auto* t = go->AddComponent<Text>();
  t->set_text(text);
  t->set_fontSize(size);
  t->set_alignment(TextAnchor::MiddleCenter);
  t->set_color(Color::white());
  return t;
}

Menu BuildMenu() {
  Menu menu;
  auto atlas = std::make_shared<Texture2D>(64, 64, "atlas");
  atlas->Fill({1, 1, 1, 0.9f});
  Sprite panel = Sprite::FromTexture(atlas);
  Sprite icon = Sprite::FromTexture(atlas, Rect{0, 0, 32, 32});

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GameObject* backdrop = GameObject::Create("Backdrop", canvas->transform());
  Place(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  backdrop->AddComponent<Image>()->set_color({0, 0, 0, 0.25f});
  AddText(canvas, "Title", "Garage", 48, {0, 580}, {600, 70});
  menu.timer = AddText(canvas, "Timer", "00:00.00", 32, {0, 510}, {400, 50});
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 4; ++col) {
      GameObject* b =
          GameObject::Create("Button" + std::to_string(row) + "_" + std::to_string(col), canvas->transform());
      Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {-262.5f + col * 175.f, 440.f - row * 78.f}, {160, 64});
      auto* img = b->AddComponent<Image>();
      img->set_sprite(panel);
      img->set_color({0.2f, 0.4f, 0.8f, 0.8f});
      b->AddComponent<Button>();
      GameObject* ic = GameObject::Create("Icon", b->transform());
      Place(ic, {0, 0.5f}, {0, 0.5f}, {24, 0}, {32, 32});
      auto* icImg = ic->AddComponent<Image>();
      icImg->set_sprite(icon);
      icImg->set_type(Image::Type::Filled);
      icImg->set_fillMethod(Image::FillMethod::Radial360);
      icImg->set_fillAmount(0.25f + 0.05f * static_cast<float>(col + row % 4));
      AddText(b, "Label", "Item " + std::to_string(row * 4 + col), 22, {20, 0}, {110, 40});
      ++menu.buttons;
    }
  return menu;
}

void RunFrames(benchmark::State& state, Engine& engine, RenderSystem& render, const Menu& menu) {
  int frame = 0;
  char line[32];
  for (auto _ : state) {
    ++frame;
    std::snprintf(line, sizeof line, "%02d:%02d.%02d", frame / 3600 % 60, frame / 60 % 60, frame % 60);
    menu.timer->set_text(line);
    engine.Frame();
    render.backend().Finish();
  }
  state.counters["draws"] = render.stats().drawCalls;
  state.counters["quads"] = render.stats().overlayQuads;
  state.counters["buttons"] = menu.buttons;
}

void BM_RenderFrameGL(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = GameWindow::Offscreen(kWidth, kHeight);
  if (!window) {
    // The smoke run needs a context only where CI promises one (Mesa llvmpipe).
    const char* ci = std::getenv("CI");
    if (bench::Smoke() && !(ci && std::string(ci) == "true")) {
      for (auto _ : state) {
      }
      return;
    }
    state.SkipWithError(("no GL context: " + GameWindow::lastError()).c_str());
    return;
  }
  {
    Engine engine(NL_RESOURCES_DIR);
    engine.AddSystem<UISystem>();
    auto* render = engine.AddSystem<RenderSystem>(std::make_unique<GLBackend>(*window));
    BuildScene();
    Menu menu = BuildMenu();
    engine.Frame();  // uploads happen once, outside the measurement
    RunFrames(state, engine, *render, menu);
  }
  RenderSettings::Reset();
}
BENCHMARK(BM_RenderFrameGL)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

void BM_RenderFrameNull(benchmark::State& state) {
  Screen::SetSize(kWidth, kHeight);
  {
    Engine engine(NL_RESOURCES_DIR);
    engine.AddSystem<UISystem>();
    auto* render = engine.AddSystem<RenderSystem>(std::make_unique<NullBackend>());
    BuildScene();
    Menu menu = BuildMenu();
    engine.Frame();
    RunFrames(state, engine, *render, menu);
  }
  RenderSettings::Reset();
}
BENCHMARK(BM_RenderFrameNull)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
