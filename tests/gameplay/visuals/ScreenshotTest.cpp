// The time trial seen through the chase camera on the GL backend (offscreen): the bike and
// its rider stand in the lower middle of the picture. NL_VISUALS_PNG=<file> saves it.
#include <cstdlib>
#include <string>

#include "VisualsFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/OffscreenGL.h"

namespace game::testing_visuals {
namespace {

class ChaseCameraPicture : public VisualsTest {
 protected:
  static inline platform::GameWindow* window_ = nullptr;
  static void SetUpTestSuite() { window_ = platform::GameWindow::Offscreen(270, 480).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  bool UseTestRoad() const override { return false; }
  platform::StandardSystemsOptions Options() override {
    platform::StandardSystemsOptions o;
    if (window_) o.renderer = std::make_unique<platform::GLBackend>(*window_);
    return o;
  }
  void SetUp() override {
    NL_REQUIRE_GL_WINDOW(window_);
    VisualsTest::SetUp();
  }
};

TEST_F(ChaseCameraPicture, ShowsTheBikeAndRiderFromBehind) {
  OpenTimeTrial();
  engine->RunFor(3.0);
  auto* render = engine->GetSystem<platform::RenderSystem>();
  ASSERT_NE(render, nullptr);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  engine->RunFrames(1);
  ASSERT_TRUE(render->ReadPixels(px, w, h));
  if (const char* out = std::getenv("NL_VISUALS_PNG")) render->SaveScreenshot(out);

  platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(visuals->CharacterMainSetting.characterHead);
  const Vector3 head = cam->WorldToScreenPoint(visuals->CharacterMainSetting.characterHead->position());
  const Vector3 wheel = cam->WorldToScreenPoint(visuals->VehicleSetting.backWheel->position());
  // Both in view, the head above the wheel, in the lower half and near the middle.
  for (const Vector3& p : {head, wheel}) {
    EXPECT_GT(p.z, 0.f);
    EXPECT_GT(p.x, w * 0.2f);
    EXPECT_LT(p.x, w * 0.8f);
    EXPECT_LT(p.y, h * 0.6f);
    EXPECT_GT(p.y, 0.f);
  }
  EXPECT_GT(head.y, wheel.y + 10.f);
}

}  // namespace
}  // namespace game::testing_visuals
