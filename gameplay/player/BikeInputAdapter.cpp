/*
 * Turns keys and one finger into the local bike's throttle, brake and steering once per frame.
 * Touches are read first, because the throttle depends on whether the driving finger is still
 * down; the brake and the arrow keys follow. The touch fields carry the driving finger and what it
 * set from one frame to the next, so that releasing it undoes just that.
 */
#include "gameplay/player/BikeInputAdapter.h"

#include <algorithm>

#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

NL_REGISTER_COMPONENT(game::BikeInputAdapter, "BikeInputAdapter");

namespace game {

using platform::Input;
using platform::KeyCode;

void BikeInputAdapter::Update() {
  PlayerManager* bike = GetComponent<PlayerManager>();
  if (!bike || bike->isMirror()) return;
  PlayerControllerSmooth* steering = bike->controllerSmooth.get();

  // Touches: the first finger down drives; others are ignored.
  bool touchHeld = false;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const platform::Touch t = Input::GetTouch(i);
    // An id of -1 means no finger is driving, so only then can a new touch take over.
    if (touchId_ == -1 && t.phase == platform::TouchPhase::Began) {
      touchId_ = t.fingerId;
      touchStart_ = t.position;
    }
    if (t.fingerId != touchId_) continue;
    if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled) {
      touchId_ = -1;
      // Steering is centred only if this finger had steered; a plain tap leaves the arrow keys'
      // direction alone.
      if (touchSteering_ && steering) steering->dirValue = 0.f;
      touchSteering_ = false;
      continue;
    }
    touchHeld = true;
    // On a screen 1000 wide with dragFullLock 0.15, full lock takes 150 units and a drag of 75
    // gives 0.5. The two minimums keep the divisor above zero.
    const float width =
        static_cast<float>(std::max(platform::Screen::width(), 1)) * std::max(dragFullLock, 1e-3f);
    const float drag = (t.position.x - touchStart_.x) / width;
    if (steering && (touchSteering_ || drag != 0.f)) {
      steering->dirValue = std::clamp(drag, -1.f, 1.f);
      touchSteering_ = true;
    }
  }

  // The throttle is held while either the key or a finger is; releasing both lets go.
  const bool keyThrottle = Input::GetKey(KeyCode::UpArrow);
  if (keyThrottle || touchHeld) {
    bike->inputAcceleration = true;
    touchThrottle_ = true;
  } else if (touchThrottle_) {
    // Written once on release, not every idle frame, so other writers of the field are not
    // overruled.
    bike->inputAcceleration = false;
    touchThrottle_ = false;
  }

  // Without the check for a positive top speed, a bike with both speeds at 0 would pass the 90 %
  // test.
  if (Input::GetKeyDown(KeyCode::DownArrow) && !bike->isBraking &&
      bike->gameSpeed >= 0.9f * bike->playerMaxSpeed && bike->playerMaxSpeed > 0.f)
    bike->Brake();

  if (steering) {
    if (Input::GetKeyDown(KeyCode::LeftArrow)) steering->LeftMove(true);
    if (Input::GetKeyUp(KeyCode::LeftArrow)) steering->LeftMove(false);
    if (Input::GetKeyDown(KeyCode::RightArrow)) steering->RightMove(true);
    if (Input::GetKeyUp(KeyCode::RightArrow)) steering->RightMove(false);
  }
}

}  // namespace game
