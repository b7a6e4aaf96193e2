#pragma once
// Size of the surface the game draws into, in pixels. The window (or the offscreen surface)
// sets it; without one it stays at the portrait phone size the game is laid out for.
namespace platform {

class Screen {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;
  static constexpr float kDefaultDpi = 160.f;

  static int width();
  static int height();
  static float dpi();

  // Sizes below 1 pixel are raised to 1.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);  // ignored unless positive
  static void Reset();            // the defaults above
};

}  // namespace platform
