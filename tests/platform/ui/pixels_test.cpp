// What the player sees of the UI, drawn by the GL backend offscreen (Mesa llvmpipe in CI):
// a half-filled image covers half its rect; a one-glyph text puts its ink inside its rect.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace uitest {
namespace {

using namespace platform;

class UiPixels : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;
  static void SetUpTestSuite() {
    window_ = GameWindow::Offscreen(kSize, kSize).release();
    if (!window_)
      std::fprintf(stderr, "no GL context for the UI pixel tests: %s\n", GameWindow::lastError().c_str());
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) {
      // CI promises a GL context (Mesa llvmpipe): there, a missing one is a fault, not a skip.
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true")
        FAIL() << "no OpenGL 3.3 context could be made under CI: " << GameWindow::lastError();
      GTEST_SKIP() << "no OpenGL 3.3 context could be made: " << GameWindow::lastError();
    }
    window_->SetOffscreenSize(kSize, kSize);
    engine = std::make_unique<Engine>(NL_RESOURCES_DIR);
    ui = engine->AddSystem<UISystem>();
    render = engine->AddSystem<RenderSystem>(std::make_unique<GLBackend>(*window_));
    ASSERT_TRUE(render->backend().ok());
    GameObject* cam = GameObject::Create("Main Camera");
    auto* c = cam->AddComponent<Camera>();
    c->set_clearFlags(CameraClearFlags::SolidColor);
    c->set_backgroundColor(Color::black());
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    engine.reset();
    Screen::Reset();
  }
  // A rect of `size` centred on the screen.
  GameObject* Centred(const std::string& name, Vector2 size) {
    GameObject* go = GameObject::Create(name, canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta(size);
    return go;
  }
  void Frame() {
    engine->RunFrames(1);
    ASSERT_TRUE(render->ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kSize);
  }
  // Top-left pixel coordinates, as the UI lays out.
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * w + x) * 4]; }
  bool Lit(int x, int y) const { return At(x, y)[0] > 128 || At(x, y)[1] > 128 || At(x, y)[2] > 128; }
  // Lit pixels inside and outside a top-left rect.
  void Count(const Rect& r, int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!Lit(x, y)) continue;
        bool in =
            x + 0.5f >= r.x && x + 0.5f <= r.x + r.width && y + 0.5f >= r.y && y + 0.5f <= r.y + r.height;
        (in ? inside : outside)++;
      }
  }

  static GameWindow* window_;
  std::unique_ptr<Engine> engine;
  UISystem* ui = nullptr;
  RenderSystem* render = nullptr;
  GameObject* canvas = nullptr;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
};

GameWindow* UiPixels::window_ = nullptr;

TEST_F(UiPixels, AnImageWithFillAmountHalfCoversHalfItsRect) {
  GameObject* go = Centred("Bar", {120, 60});
  auto* img = go->AddComponent<Image>();
  img->set_type(Image::Type::Filled);
  img->set_fillAmount(0.5f);
  const Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
  ASSERT_EQ(r, (Rect{40, 70, 120, 60}));
  struct Case {
    Image::FillMethod method;
    int origin;
    int litX, darkX;  // a column inside the filled half and one in the empty half
  };
  for (Case c :
       {Case{Image::FillMethod::Horizontal, 0, 60, 140}, Case{Image::FillMethod::Horizontal, 1, 140, 60},
        Case{Image::FillMethod::Radial360, 2, 140, 60}}) {
    img->set_fillMethod(c.method);
    img->set_fillOrigin(c.origin);
    Frame();
    int inside = 0, outside = 0;
    Count(r, inside, outside);
    std::string what =
        "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin);
    EXPECT_NEAR(inside, 120 * 60 / 2, 120 * 60 / 50) << what;
    EXPECT_EQ(outside, 0) << what;
    EXPECT_TRUE(Lit(c.litX, 100)) << what;
    EXPECT_FALSE(Lit(c.darkX, 100)) << what;
  }
}

TEST_F(UiPixels, ATextOfOneGlyphPutsInkInsideItsRect) {
  GameObject* go = Centred("Label", {100, 100});
  auto* text = go->AddComponent<Text>();
  text->set_text("W");
  text->set_fontSize(70);
  text->set_alignment(TextAnchor::MiddleCenter);
  text->set_color({1, 0.2f, 0.2f, 1});
  const Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
  Frame();
  int inside = 0, outside = 0;
  Count(r, inside, outside);
  EXPECT_GT(inside, 400) << "the glyph left too little ink";
  EXPECT_EQ(outside, 0);
  // The ink is the text's colour.
  int reddest = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (At(x, y)[0] > 200 && At(x, y)[1] < 90) ++reddest;
  EXPECT_GT(reddest, 200);
  // A text in a font whose file is missing still shows: as boxes.
  text->SetFont("NoSuchFont", false);
  Frame();
  Count(r, inside, outside);
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace uitest
