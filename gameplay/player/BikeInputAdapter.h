#pragma once
// Stands in for the HUD's controls until the HUD exists: maps the platform's input to the
// fields the HUD writes on the local bike. Sits on the bike's object, before the bike, so
// the bike reads this frame's input.
//   Up arrow held            throttle (`inputAcceleration`)
//   Down arrow pressed       the special brake, when the HUD would offer it (at 90 % of the
//                            top speed or more, no brake running)
//   Left / right arrows      the HUD's left and right buttons (`LeftMove` / `RightMove`)
//   A touch held             throttle; dragging it sideways steers (`dirValue`, a full
//                            lock at `dragFullLock` of the screen width)
// The tilt controller needs nothing here: under it the bike reads the accelerometer itself.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

class BikeInputAdapter : public platform::Behaviour {
 public:
  float dragFullLock = 0.15f;  // share of the screen width that steers fully

  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("dragFullLock", dragFullLock);
  }

 private:
  int touchId_ = -1;
  platform::Vector2 touchStart_{0.f, 0.f};
  bool touchSteering_ = false;
  bool touchThrottle_ = false;
};

}  // namespace game
