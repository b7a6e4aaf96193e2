// The time trial seen through the chase camera on the GL backend (offscreen): the bike and
// its rider stand in the lower middle of the picture. NL_VISUALS_PNG=<file> saves it.
#include <cstdlib>
#include <string>

#include "VisualsFixture.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/run/HeadlessRun.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/GLBackend.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/OffscreenGL.h"
#include "support/ShippedGame.h"

namespace game::testing_visuals {
namespace {

class ChaseCameraPicture : public testsupport::OffscreenGLFixture<VisualsTest, 270, 480> {
 protected:
  bool UseTestRoad() const override { return false; }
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

// The game as it starts (boot scene, menu, then a time trial from it) drawn by the GL
// backend: on a device that is not high quality the frame has no bloom pass, and on a
// software rasteriser the motion blur takes its cheapest tier whatever the memory.
TEST(TimeTrialFramePicture, NoBloomWithoutHighQualityAndTheCheapestBlurInSoftware) {
  std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Offscreen(180, 320);
  NL_REQUIRE_GL_WINDOW(window);
  platform::Application::set_systemMemorySizeOverride(8192);  // the top blur tier by memory
  {
    platform::StandardSystemsOptions o;
    o.renderer = std::make_unique<platform::GLBackend>(*window);
    testsupport::ShippedGame game(1, std::move(o));
    platform::Engine& engine = *game.engine;
    platform::StandardSystems& sys = game.systems;
    sys.render->set_drawing(false);  // the boot and the menu are not looked at
    HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = 0;
    options.standInSpeed = 120.f;
    ASSERT_TRUE(game.Start(options));
    ASSERT_TRUE(engine.RunUntil([] { return GetHeadlessRunState() == HeadlessRunState::Running; }, 1200));
    sys.render->set_drawing(true);
    engine.RunFrames(30);
    Manager* manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->highQualityDevice);
    EXPECT_EQ(sys.render->stats().blooms, 0) << "a bloom pass was drawn";
    EXPECT_GT(sys.render->stats().drawCalls, 10) << "the road was drawn";
    VelocitySmear* blur = VelocitySmear::Instance();
    ASSERT_NE(blur, nullptr);
    if (sys.render->backend().softwareRasterizer()) {
      EXPECT_EQ(blur->FastFilter, 4);
      EXPECT_EQ(blur->SampleCount, VelocitySmear::SampleType::Six);
      EXPECT_FALSE(blur->maskObjectRender);
      ASSERT_NE(blur->motionBlurMaterial, nullptr);
      EXPECT_EQ(blur->motionBlurMaterial->GetRenderTexture("_MaskTex"), nullptr)
          << "no mask is drawn, so the blur reads none";
    } else {
      EXPECT_EQ(blur->FastFilter, 2);
    }
    if (const char* out = std::getenv("NL_VISUALS_PNG")) sys.render->SaveScreenshot(out);
  }
  platform::Application::set_systemMemorySizeOverride(0);
}

}  // namespace
}  // namespace game::testing_visuals
