#pragma once
// Raw input as sources report it, and the interface of a source. The InputSystem turns
// the events of one frame into the snapshot that Input answers from.
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace platform {

struct InputEvent {
  enum class Kind {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    MouseMove,        // position
    MouseButtonDown,  // id = button
    MouseButtonUp,
    Scroll,   // vector.xy = notches
    KeyDown,  // id = KeyCode
    KeyUp,
    Acceleration,  // vector = g
  };
  Kind kind = Kind::MouseMove;
  int id = 0;              // finger id, mouse button or key code
  Vector2 position{0, 0};  // pixels, bottom-left origin
  Vector3 vector{0, 0, 0};

  static InputEvent Touch(Kind k, int fingerId, Vector2 pos) { return {k, fingerId, pos, {}}; }
  static InputEvent MouseMove(Vector2 pos) { return {Kind::MouseMove, 0, pos, {}}; }
  static InputEvent MouseButton(int button, bool down) {
    return {down ? Kind::MouseButtonDown : Kind::MouseButtonUp, button, {}, {}};
  }
  static InputEvent Scroll(Vector2 notches) { return {Kind::Scroll, 0, {}, {notches.x, notches.y, 0}}; }
  static InputEvent Key(KeyCode key, bool down) {
    return {down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(key), {}, {}};
  }
  static InputEvent Acceleration(Vector3 g) { return {Kind::Acceleration, 0, {}, g}; }
};

// The gravity a device lying flat reads after being rolled so that x reads `x` (clamped to
// [-1, 1]): (x, 0, -sqrt(1 - x^2)). Both the tilt keys and scripted "tilt" use it.
inline Vector3 TiltAcceleration(float x) {
  x = std::clamp(x, -1.f, 1.f);
  return {x, 0.f, -std::sqrt(1.f - x * x)};
}

// A producer of input events. Pump is called once at the start of every frame with the
// frame's number (Time::frameCount()) and real delta; it appends what happened since the
// last call.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Pump(std::vector<InputEvent>& out, int frame, float unscaledDeltaTime) = 0;
};

}  // namespace platform
