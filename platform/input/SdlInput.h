#pragma once
// The window's input: SDL2 events mapped onto touches, the pointer, keys and the
// accelerometer. The app's window loop calls HandleEvent for every polled event; the
// events take effect at the next frame start (InputSystem pumps this source).
//
// Mapping:
// - The left mouse button is a single touch (fingerId 0 unless a finger holds it): down
//   begins it, motion while held moves it, up ends it. The mouse is also the pointer.
// - SDL_FINGER* events are real touches (their own fingerIds, lowest free first). The
//   pointer events SDL makes up from them move the pointer but make no second touch.
// - Keys map by key symbol; Escape and the device back key (AC_Back) are both Escape.
// - LeftArrow/RightArrow, besides being keys, tilt the accelerometer: its x moves toward
//   -0.5 / +0.5 (back to 0 when neither or both are held) at kTiltRate per real second,
//   reading (x, 0, -sqrt(1 - x^2)).
// - Losing keyboard focus releases every key and button and cancels the mouse touch, so
//   nothing stays stuck down.
// Positions become pixels from the bottom-left corner of the window the event names
// (window points are scaled to the drawable's pixels); events that name no window use the
// size given to set_screenSize.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

class SdlInput : public InputSource {
 public:
  static constexpr float kTiltTarget = 0.5f;
  static constexpr float kTiltRate = 2.5f;  // full tilt in 0.2 s

  SdlInput() = default;
  void set_screenSize(int widthPx, int heightPx) {
    screenW_ = widthPx;
    screenH_ = heightPx;
  }

  void HandleEvent(const SDL_Event& e);
  void Pump(std::vector<InputEvent>& out, int frame, float unscaledDeltaTime) override;

  float tilt() const { return tilt_; }

 private:
  struct Mapping {
    float scaleX = 1, scaleY = 1;
    float heightPx = 0, widthPx = 0;
  };
  Mapping MappingFor(uint32_t windowID) const;
  Vector2 FromWindowPoints(uint32_t windowID, float x, float y) const;
  int AllocateFinger();
  void ReleaseAll();

  std::vector<InputEvent> pending_;
  int screenW_ = 0, screenH_ = 0;
  std::set<int> usedFingers_;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our fingerId
  int mouseTouch_ = -1;             // fingerId of the mouse touch, -1 when up
  Vector2 lastMouse_{0, 0};
  std::set<int> heldKeys_;  // KeyCode values
  std::set<int> heldButtons_;
  bool leftHeld_ = false, rightHeld_ = false;
  float tilt_ = 0;
};

}  // namespace platform
