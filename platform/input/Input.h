#pragma once
// What the player is doing this frame: touches, the pointer and its buttons, keys, named
// axes and the accelerometer. Everything here is a snapshot taken at the start of the
// frame (InputSystem::FrameStart); it never changes while the frame runs.
//
// Coordinates are screen pixels with the origin at the BOTTOM-left corner, y up, for both
// touches and mousePosition. UI code that works top-down converts.
//
// Named axes:
//   "Mouse X", "Mouse Y"     pointer movement since last frame in pixels x 0.1 (so a 10 px
//                            move reads 1.0); the same value raw or smoothed.
//   "Mouse ScrollWheel"      mouseScrollDelta().y x 0.1 (one wheel notch up reads 0.1).
//   "Horizontal"             LeftArrow/A = -1, RightArrow/D = +1 (both: 0).
//   "Vertical"               DownArrow/S = -1, UpArrow/W = +1.
// GetAxisRaw gives the key axes as exactly -1, 0 or 1. GetAxis eases them toward the raw
// value at 3 units per second of real (unscaled) time, and snaps to 0 first when the raw
// value flips sign, so a reversal never crawls through the old direction.
// Unknown axis names read 0 (with one warning per name).
//
// Without an InputSystem in the running engine every query answers "nothing pressed"
// and the device lying flat.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;            // stable while the finger is down; freed ids are reused
  Vector2 position{0, 0};       // pixels, bottom-left origin
  Vector2 deltaPosition{0, 0};  // movement since last frame (0 on Began)
  TouchPhase phase = TouchPhase::Canceled;
  float deltaTime = 0;  // real seconds since the touch last changed (0 on Began)
  int tapCount = 1;     // 2 for the second quick tap at the same spot, ...
};

// Mouse buttons: 0 left, 1 right, 2 middle.
constexpr int kMouseButtonCount = 3;

class Input {
 public:
  // Touches that are down, plus those that ended this frame (phase Ended/Canceled).
  static int touchCount();
  // Index in [0, touchCount()); out of range logs an error and gives a Canceled touch.
  static Touch GetTouch(int index);

  static Vector3 mousePosition();  // z is 0
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector2 mouseScrollDelta();           // wheel notches this frame, +y away from the user

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // true during exactly the frame the key went down
  static bool GetKeyUp(KeyCode key);    // true during exactly the frame the key came up
  // Any key or mouse button held / pressed this frame.
  static bool anyKey();
  static bool anyKeyDown();
  // The device back key; the keyboard's Escape is the same key.
  static bool backKeyPressed() { return GetKeyDown(KeyCode::Escape); }

  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);

  // Gravity and motion in g, device axes: x right, y up the screen, z out of the screen.
  // A device lying flat, screen up, reads (0, 0, -1).
  static Vector3 acceleration();
};

}  // namespace platform
