#pragma once
// Frame time of the running engine. Inside FixedUpdate and physics hooks, deltaTime is the
// fixed step.
#include <cstdint>

namespace platform {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float dt);
  static float time();          // scaled seconds since start
  static float unscaledTime();  // real seconds since start (advances with the clock)
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup();
  static int frameCount();
  static float timeScale();
  static void set_timeScale(float s);  // clamped to >= 0
  static float maximumDeltaTime();     // cap on one frame's scaled step (1/3 s)
  static bool inFixedTimeStep();
};

}  // namespace platform
