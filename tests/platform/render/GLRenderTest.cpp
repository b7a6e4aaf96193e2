// Pixel tests of the GL backend, drawn offscreen (Mesa llvmpipe in CI).
#include "RenderFixture.h"

namespace rendertest {

GameWindow* GLRenderTest::window_ = nullptr;

TEST_F(GLRenderTest, RedBoxInFrontOfTheCameraCoversTheCentre) {
  MakeCamera({0, 0, -5});
  MakeSun();  // shines along +Z, onto the box's front
  MakeBox("Red", {0, 0, 0}, Color::red(), "Standard");
  Frame();
  Color c = Centre();
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);
  EXPECT_LT(c.b, 0.1f);
  // The corner shows the background.
  Color corner = At(1, 1);
  EXPECT_LT(corner.r, 0.05f);
}

}  // namespace rendertest
