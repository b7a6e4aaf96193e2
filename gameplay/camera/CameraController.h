#pragma once
// The chase camera: follows the local bike from one of a set of named positions (close,
// long, top, start and intro views, and randomly chosen presets for ramps, jumps, slides
// and toll check points), eases its offset, rotation and field of view, widens the view
// with speed and nitro, frames a rival or the boss through an extra look target, offers a
// first-person view, and drives three shake layers of an animator (1 hits, 2 nitro,
// 3 speed). The bike, the ramps and slides, the mode controllers and the run manager ask
// for the positions; the HUD shows and hides the camera object.
//
// Easing a towards b by t means a += (b - a) * clamp(t, 0, 1) (rotations: a spherical
// blend). The camera never asks for a field of view of 179 degrees or more.
#include <vector>

#include "foundation/utility/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
class Animator;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class Manager;
class VehicleVisualSettingController;

class CameraController : public SceneSingleton<CameraController> {
 public:
  enum class cameraPosition : int {
    startCamera = 0,
    startCameraStop = 1,
    longCamera = 2,
    closeCamera = 3,
    slidingCamera = 4,
    checkPoint = 5,
    ramp = 6,
    jumpingNormal = 7,
    HitActionEnemyR = 8,
    HitActionEnemyL = 9,
    Top = 10
  };

  // A preset: where the camera stands, its offset from the bike (measured at the first
  // frame for every list but the hit lists, which are authored) and its field of view
  // (0 or less keeps the speed zoom).
  struct RampPoint {
    platform::Ref<platform::Transform> cameraPoint;
    platform::Vector3 offset{0.f, 0.f, 0.f};
    float focusZoom = 0.f;

    template <class V>
    void Fields(V& v) {
      v("cameraPoint", cameraPoint);
      v("offset", offset);
      v("focusZoom", focusZoom);
    }
  };

  // The widest view the camera asks for (the platform clamps at 179).
  static constexpr float MaxFieldOfView = 178.f;
  static constexpr float ShakeLayerHit = 1, ShakeLayerNitro = 2, ShakeLayerSpeed = 3;

  using SceneSingleton<CameraController>::instance;

  // ---------------------------------------------------------------- authored rig
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Animator> shakeAnimator;
  platform::Ref<platform::Transform> longCameraPos, longHeliCameraPos, closeCameraPos, closeHeliCameraPos,
      TopCameraPos, deadCameraPos, introStopCameraPos;
  std::vector<RampPoint> rampCameraPoints, checkPointCameras, slidingCameraPoint, jumpCameraPos,
      hitRightCameraPoints, hitLeftCameraPoints;
  std::vector<platform::Ref<platform::Transform>> cameraStartPoint;

  // ---------------------------------------------------------------- state
  bool allowUpdate = false;
  platform::Ref<platform::Transform> player;
  platform::Ref<PlayerManager> playerManager;
  platform::Ref<Manager> manager;
  platform::Vector3 refrancePlayerPos{0.f, 0.f, 0.f};
  cameraPosition currentState = cameraPosition::startCamera;
  platform::Ref<platform::Transform> targetpos;
  bool longCameraState = false, rampCameraState = false, jumpingCameraState = false,
       slidingCameraState = false, checkpointCameraState = false;
  bool hitActionEnemy = false;  // cleared by every position change; nothing sets it
  platform::Vector3 closePosOffset{0.f, 0.f, 0.f}, longPosOffset{0.f, 0.f, 0.f}, TopPosOffset{0.f, 0.f, 0.f},
      introStopPosOffset{0.f, 0.f, 0.f};
  platform::Vector3 slidingPosOffset{0.f, 0.f, 0.f}, checkPointPosOffset{0.f, 0.f, 0.f},
      rampPointOffset{0.f, 0.f, 0.f}, jumpPointOffset{0.f, 0.f, 0.f};
  platform::Vector3 currentOffset{0.f, 0.f, 0.f};
  float targetFOV = 0.f;
  platform::Ref<platform::Transform> extraLookTarget, lasteExtraLookTarget;
  platform::Ref<platform::Transform> middleExtraLookTarget;  // "Camera_LookTarget-middle"
  platform::Quaternion extraLookTargetRotaion{1.f, 0.f, 0.f, 0.f};
  float fpsZoom = 90.f;
  platform::Vector2 minAndMaxZoom{55.f, 90.f};
  float nitroExtraMaxZoom = 110.f;
  float lerpSpeed = 1.f;
  float lerpSpeedPos = 0.1f;
  float lerpRotation = 0.1f;
  float lerpZoom = 2.f;
  float rampLerpSpeed = 0.05f;
  float slidingLerpSpeed = 7.f;
  float checkPointLerpSpeed = 15.f;
  float lerpFPSRotation = 1.f, lerpFPSPositionTarget = 0.f, lerpFPSRotationTarget = 0.f;
  platform::Quaternion FPSrotation{1.f, 0.f, 0.f, 0.f};
  platform::Ref<platform::Transform> fpsPosHitR, fpsPosHitL;
  float zoomOutFactor = 1.f;  // carried by the record; nothing reads it
  float hitTimer = 0.f, hitPower = 0.f;
  bool Hit = false;
  bool nitro = false;  // blocks hit shakes when set; nothing sets it

  // ---------------------------------------------------------------- derived
  bool fpsMode() const;
  platform::Transform* fpsPos() const;  // the current bike visuals' first-person point
  float fieldOfView() const;

  // ---------------------------------------------------------------- operations
  void Awake() override;
  void Start() override;
  void Update() override;

  void init();
  void ChangeCamera(cameraPosition position);
  void ResetCamera();
  void SetExtraLookTarget(platform::Transform* target);
  void RestExtraLook();
  void CameraHitShake(float power, float time);
  void NitroShake();
  void CameraNitroShakeFinish();
  void SetIntroStopCamera();
  void GameOver();
  void CameraActive(bool active);

  template <class V>
  void Fields(V& v) {
    v("mainCamera", mainCamera);
    v("shakeAnimator", shakeAnimator);
    v("longCameraPos", longCameraPos);
    v("longHeliCameraPos", longHeliCameraPos);
    v("closeCameraPos", closeCameraPos);
    v("closeHeliCameraPos", closeHeliCameraPos);
    v("TopCameraPos", TopCameraPos);
    v("deadCameraPos", deadCameraPos);
    v("introStopCameraPos", introStopCameraPos);
    v("rampCameraPoints", rampCameraPoints);
    v("checkPointCameras", checkPointCameras);
    v("slidingCameraPoint", slidingCameraPoint);
    v("jumpCameraPos", jumpCameraPos);
    v("hitRightCameraPoints", hitRightCameraPoints);
    v("hitLeftCameraPoints", hitLeftCameraPoints);
    v("cameraStartPoint", cameraStartPoint);
    v("fpsZoom", fpsZoom);
    v("minAndMaxZoom", minAndMaxZoom);
    v("nitroExtraMaxZoom", nitroExtraMaxZoom);
    v("lerpSpeed", lerpSpeed);
    v("lerpSpeedPos", lerpSpeedPos);
    v("lerpRotation", lerpRotation);
    v("lerpZoom", lerpZoom);
    v("rampLerpSpeed", rampLerpSpeed);
    v("slidingLerpSpeed", slidingLerpSpeed);
    v("checkPointLerpSpeed", checkPointLerpSpeed);
    v("lerpFPSRotation", lerpFPSRotation);
    v("lerpFPSPositionTarget", lerpFPSPositionTarget);
    v("lerpFPSRotationTarget", lerpFPSRotationTarget);
    v("zoomOutFactor", zoomOutFactor);
  }

 private:
  void MeasureOffsets();
  void JumpTo(platform::Transform* point);
  void SetFieldOfView(float fov);
  void ShowRider(bool shown);
  const RampPoint* RandomPreset(const std::vector<RampPoint>& list) const;
  void UpdateOffset(float dt);
  void UpdateThirdPerson(float dt, float unscaledDt);
  void UpdateShakes(float dt);
  VehicleVisualSettingController* visuals() const;
  bool started_ = false;
};

}  // namespace game
