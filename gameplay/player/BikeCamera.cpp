/*
 * Passes the bike's camera requests to the one CameraController, looked up afresh on each call;
 * without a controller they do nothing. The hit shake, the check-point and sliding views and both
 * nitro calls drop a mirror's request first. The look-target calls and the close and death views
 * act for whichever bike is passed, so there the caller decides.
 */
#include "gameplay/player/BikeCamera.h"

#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerManager.h"

namespace game::bike_camera {

namespace {
CameraController* Camera() {
  return CameraController::Instance();
}
}  // namespace

void HitShake(const PlayerManager& bike, float power, float time) {
  // A remote rider's knocks are not felt on this device.
  if (bike.isMirror()) return;
  if (CameraController* cam = Camera()) cam->CameraHitShake(power, time);
}

void SetExtraLookTarget(const PlayerManager&, platform::Transform* target) {
  if (CameraController* cam = Camera()) cam->SetExtraLookTarget(target);
}

void RestExtraLook(const PlayerManager&) {
  if (CameraController* cam = Camera()) cam->RestExtraLook();
}

// Has no mirror test of its own; FrontDead and SideDeath return for a mirror before they get here.
void DeathView(const PlayerManager& bike) {
  CameraController* cam = Camera();
  if (!cam) return;
  cam->SetExtraLookTarget(bike.transform());
  cam->ChangeCamera(CameraController::cameraPosition::Top);
}

// TollRoutine calls this once its wait is over, to leave the view that CheckPointView chose.
void CloseView(const PlayerManager&) {
  if (CameraController* cam = Camera()) cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
}

void CheckPointView(const PlayerManager& bike) {
  if (bike.isMirror()) return;
  if (CameraController* cam = Camera()) cam->ChangeCamera(CameraController::cameraPosition::checkPoint);
}

void SlidingView(const PlayerManager& bike) {
  if (bike.isMirror()) return;
  if (CameraController* cam = Camera()) cam->ChangeCamera(CameraController::cameraPosition::slidingCamera);
}

void NitroShake(const PlayerManager& bike) {
  // A remote rider's nitro does not shake this player's camera, nor end its shake.
  if (bike.isMirror()) return;
  if (CameraController* cam = Camera()) cam->NitroShake();
}

void NitroShakeFinish(const PlayerManager& bike) {
  if (bike.isMirror()) return;
  if (CameraController* cam = Camera()) cam->CameraNitroShakeFinish();
}

}  // namespace game::bike_camera
