// The motorbike store drawn on the GL backend (offscreen) in both editions: the bike on the
// stand in the middle of the picture under the store's buttons. NL_GARAGE_PNG=<prefix>
// saves <prefix>_fa.png and <prefix>_en.png.
#include <cstdlib>

#include "GarageFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace game::testing_garage {
namespace {

class GaragePicture : public GLGarageFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GaragePicture, ShowsTheMotorbikeOnTheStand) {
  const bool english = GetParam();
  db->settings.language = english ? Settings::Language::English : Settings::Language::Farsi;
  VehicleStorePage* store = OpenGarage();
  ASSERT_NE(store, nullptr);
  CameraGarageController* cam = CameraGarageController::Instance();
  ASSERT_NE(cam, nullptr);
  engine->RunUntil([&] { return cam->camArriveTarget; }, 600);
  engine->RunFrames(2);
  auto* render = engine->GetSystem<platform::RenderSystem>();
  ASSERT_NE(render, nullptr);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(render->ReadPixels(px, w, h));
  if (const char* out = std::getenv("NL_GARAGE_PNG"))
    render->SaveScreenshot(std::string(out) + (english ? "_en.png" : "_fa.png"));

  ASSERT_TRUE(store->objTempShow) << "a motorbike on the stand";
  platform::Camera* camera = cam->gameObject()->GetComponent<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  const platform::Vector3 p = camera->WorldToScreenPoint(store->objTempShow->transform()->position());
  EXPECT_GT(p.z, 0.f);
  EXPECT_GT(p.x, w * 0.25f);
  EXPECT_LT(p.x, w * 0.75f);
  EXPECT_GT(p.y, h * 0.2f);
  EXPECT_LT(p.y, h * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Editions, GaragePicture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Persian"; });

}  // namespace
}  // namespace game::testing_garage
