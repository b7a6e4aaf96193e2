/*
 * Moves the garage camera once per frame in LateUpdate, according to the state chosen by indexNow.
 * A plain state eases to its camPoint and then rests until the state is set again. An orbit state
 * smooths in two stages: drag changes the target angles in orbitVelocity, posNow eases towards
 * them, and the transform eases towards the resulting place. Changing state through set_IndexNow
 * resets the values these stages share.
 */
#include "ui/garage/CameraGarageController.h"

#include <algorithm>
#include <cmath>

#include "foundation/tween/Tween.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

NL_REGISTER_COMPONENT(game::CameraGarageController, "CameraGarageController");

namespace game {

namespace math = platform::math;
using platform::Input;
using platform::Quaternion;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

void CameraGarageController::Awake() {
  SceneSingleton<CameraGarageController>::Awake();
  indexNow = indexStarter;
}

void CameraGarageController::Start() {
  touchSupport = false;
  // These are target angles in degrees, yaw then pitch, not speeds. Pitch is still clamped when an
  // orbit state runs: with the default Ylimit of -5 to 5, 18 becomes 5.
  orbitVelocity = Vector2(-4.f, 18.f);
}

void CameraGarageController::set_IndexNow(int32_t value) {
  // The item's next spin then starts from yaw 0, matching the rest pose it is turned back to
  // below.
  accOrbitValue = 0.f;
  // A spun item goes back to rest when its orbit state is left.
  if (indexNow >= 0 && indexNow < static_cast<int>(States.size())) {
    const StateDataClass& leaving = States[static_cast<size_t>(indexNow)];
    if (leaving.orbitMode && leaving.OrbitData.orbitRoot) {
      // Stops an earlier reset first, so that two tweens do not turn items at once.
      Tween::StopTween(resetOrbitRoot_);
      resetOrbitRoot_ = Tween::RotateTo(leaving.OrbitData.orbitRoot, math::Identity(), resetOrbitRootSpeed,
                                        true, false, false);
    }
  }
  // PlainMovement does nothing while this is set, so without the reset the camera would stay at
  // the old viewpoint.
  camArriveTarget = false;
  orbitVelocity = Vector2(0.f, 0.f);
  indexNow = value;
  // Only distanceNow jumps to the default. distanceTarget keeps the earlier zoom: with a default
  // of 12 and a target of 14, the view eases from 12 to 14.
  if (indexNow >= 0 && indexNow < static_cast<int>(States.size()))
    distanceNow = States[static_cast<size_t>(indexNow)].OrbitData.defaultDistance;
}

void CameraGarageController::SelectIndex(int index) {
  // A bad index selects the current state again, which still runs the resets of set_IndexNow.
  if (index < 0 || index >= static_cast<int>(States.size())) index = indexNow;
  set_IndexNow(index);
}

void CameraGarageController::Init() {
  camArriveTarget = false;
  indexNow = indexStarter;
  // Both distances are set here, so the view starts without a zoom drift.
  if (indexNow >= 0 && indexNow < static_cast<int>(States.size()))
    distanceNow = distanceTarget = States[static_cast<size_t>(indexNow)].OrbitData.defaultDistance;
}

bool CameraGarageController::orbit() const {
  // A second finger ends the drag.
  if (touchSupport) return Input::touchCount() == 1;
  return Input::GetMouseButton(0);
}

float CameraGarageController::ClampAngle(float angle, float min, float max) {
  // Folds by one turn at most, then clamps: with limits -5 to 5, 363 becomes 3 and 370 becomes 10,
  // then 5. min must not exceed max, as std::clamp requires.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return std::clamp(angle, min, max);
}

void CameraGarageController::LateUpdate() {
  if (indexNow < 0 || indexNow >= static_cast<int>(States.size())) return;
  // Both movement modes dereference camPoint without a test of their own.
  if (!States[static_cast<size_t>(indexNow)].camPoint) return;
  Movement();
  // Comes after the movement because blending two rotations can bring in roll.
  ZeroRoll();
}

void CameraGarageController::OnDisable() {
  ZeroRoll();
}

void CameraGarageController::ZeroRoll() {
  Transform* tr = transform();
  Vector3 e = tr->eulerAngles();
  tr->set_eulerAngles(Vector3(e.x, e.y, 0.f));
}

void CameraGarageController::Movement() {
  const float dt = platform::Time::unscaledDeltaTime();
  StateDataClass& state = States[static_cast<size_t>(indexNow)];
  if (state.orbitMode)
    OrbitMovement(state, dt);
  else
    PlainMovement(state, dt);
}

void CameraGarageController::PlainMovement(const StateDataClass& state, float dt) {
  // After arrival the camera no longer follows camPoint, even if that point moves.
  if (camArriveTarget) return;
  Transform* tr = transform();
  Transform* point = state.camPoint.get();
  const Vector3 target = point->position();
  // Covers a share of the remaining gap: speed 3 and a 0.02 s frame give 6 percent. The clamp
  // makes a long frame land on the target instead of passing it.
  tr->set_position(tr->position() + (target - tr->position()) * math::Clamp01(transitionMoveSpeed * dt));
  tr->set_rotation(math::Lerp(tr->rotation(), point->rotation(), math::Clamp01(transitionAngularSpeed * dt)));

  // Euler angles live in [0, 360): 359.9 and 0.1 are 0.2 apart, not 359.8.
  const Vector3 a = tr->eulerAngles();
  const Vector3 b = point->eulerAngles();
  const Vector3 angleGap(math::DeltaAngle(a.x, b.x), math::DeltaAngle(a.y, b.y), math::DeltaAngle(a.z, b.z));
  // One threshold serves both tests, in world units for the position and in degrees for the
  // angles.
  if (math::Distance(tr->position(), target) < targetAwareness && glm::length(angleGap) < targetAwareness)
    camArriveTarget = true;
}

void CameraGarageController::OrbitMovement(StateDataClass& state, float dt) {
  OrbitDataClass& data = state.OrbitData;
  if (AllowOrbit() && orbit()) {
    if (touchSupport) {
      if (Input::touchCount() > 0) {
        platform::Touch t = Input::GetTouch(0);
        if (t.phase == platform::TouchPhase::Moved) {
          // The clamp limits yaw per frame: with speed 5, a 10 pixel move counts as 0.75 and adds
          // 3.75 degrees. Pitch has no such cap here and is held by Ylimit below.
          orbitVelocity.x += std::clamp(t.deltaPosition.x, -ClampOrbitSpeed, ClampOrbitSpeed) * data.speed.x;
          orbitVelocity.y -= t.deltaPosition.y * data.speed.y;
        }
      }
    } else {
      orbitVelocity.x +=
          std::clamp(Input::GetAxis(MouseXAxis), -ClampOrbitSpeed, ClampOrbitSpeed) * data.speed.x;
      orbitVelocity.y -= Input::GetAxis(MouseYAxis) * data.speed.y;
    }
  }

  if (data.orbitRoot) {
    // The item eases with dt alone, without cameraAcc, so at the default of 3 it follows three
    // times more slowly than the camera would.
    accOrbitValue += (orbitVelocity.x - accOrbitValue) * math::Clamp01(dt);
    Vector3 e = data.orbitRoot->eulerAngles();
    data.orbitRoot->set_eulerAngles(Vector3(e.x, accOrbitValue, e.z));
  } else {
    // Yaw is never wrapped, so easing from 350 to 370 goes on by 20 degrees instead of turning
    // back.
    posNow.x += (orbitVelocity.x - posNow.x) * math::Clamp01(cameraAcc * dt);
  }

  // The target itself is clamped, so dragging past the limit stores up nothing to undo.
  orbitVelocity.y = ClampAngle(orbitVelocity.y, data.Ylimit.x, data.Ylimit.y);
  posNow.y += (orbitVelocity.y - posNow.y) * math::Clamp01(cameraAcc * dt);

  const Quaternion rotation = math::Euler(posNow.y, posNow.x, 0.f);

  // The clamp comes before the wheel, so one frame's wheel may overshoot until the next.
  distanceTarget = std::clamp(distanceTarget, data.distanceRange.x, data.distanceRange.y);
  distanceTarget -= Input::GetAxis(MouseScrollWheelAxis) * data.zoomMultiplier;
  distanceNow += (distanceTarget - distanceNow) * math::Clamp01(cameraAcc * dt);

  Transform* tr = transform();
  // In orbit states camPoint is the centre looked at, not the viewpoint: the camera is set back
  // from it by distanceNow along its own view axis.
  const Vector3 wanted = state.camPoint->position() + rotation * Vector3(0.f, 0.f, -distanceNow);
  tr->set_position(tr->position() + (wanted - tr->position()) * math::Clamp01(transitionMoveSpeed * dt));
  tr->set_rotation(math::Lerp(tr->rotation(), rotation, math::Clamp01(transitionAngularSpeed * dt)));
}

}  // namespace game
