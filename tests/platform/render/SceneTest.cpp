// The committed test scene: loads cleanly and shows what it is made of.
#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rendertest {

// The separate class makes a separate gtest suite, so SetUpTestSuite runs again for it and it
// draws into a surface of its own.
class RenderTestScene : public GLRenderTest {};

TEST_F(RenderTestScene, LoadsWithoutErrorsAndShowsSkyGroundCarBoxesAndText) {
  window_->SetOffscreenSize(360, 640);
  // Capturing starts before the load, so messages logged while loading count as well as those from
  // the two frames.
  LogCapture cap;
  engine->scenes().SetBuildList({"Scenes/RenderTest"});
  ASSERT_TRUE(engine->scenes().LoadScene(0));
  engine->RunFrames(2);
  ASSERT_TRUE(render->ReadPixels(pixels, w, h));
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
  ASSERT_EQ(w, 360);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Color sky = At(w / 2, h - 3);
  EXPECT_GT(sky.b, sky.r + 0.1f) << "blue sky at the top";
  Color road = At(w / 2, 3);
  EXPECT_LT(std::fabs(road.r - road.b), 0.1f) << "grey road at the bottom";
  // Projects the object's position to the screen and tests the one pixel there, so the object must
  // be in view and not covered at that point. A name that is not found gives false and fails the
  // expectation.
  auto seen = [&](const char* name, auto test) {
    GameObject* go = engine->Find(name);
    if (!go) return false;
    Vector3 s = cam->WorldToScreenPoint(go->transform()->position());
    return test(At(static_cast<int>(s.x), static_cast<int>(s.y)));
  };
  EXPECT_TRUE(seen("Car Red", [](const Color& c) { return c.r > 2 * c.g && c.r > 0.3f; }));
  EXPECT_TRUE(seen("Box Yellow", [](const Color& c) { return c.r > 0.4f && c.g > 0.3f && c.b < 0.2f; }));
  EXPECT_TRUE(seen("Box Blue", [](const Color& c) { return c.b > c.r + 0.2f; }));
  int ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = At(x, y);
      // The comparison adds 0 or 1. A channel above 0.97 means a byte of at least 248, so only
      // almost pure white pixels count.
      ink += c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
    }
  EXPECT_GT(ink, 15) << "the white label";
  // The picture is written only when this variable names an output path.
  if (const char* out = std::getenv("NL_RENDER_SCENE_PNG")) render->SaveScreenshot(out);
}

}  // namespace rendertest
