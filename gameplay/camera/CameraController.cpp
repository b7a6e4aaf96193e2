#include "gameplay/camera/CameraController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"

NL_REGISTER_COMPONENT(game::CameraController, "CameraController");

namespace game {

bool CameraController::fpsMode() const { return false; }
platform::Transform* CameraController::fpsPos() const { return nullptr; }
float CameraController::fieldOfView() const { return 0.f; }
void CameraController::Awake() { SceneSingleton<CameraController>::Awake(); }
void CameraController::Start() {}
void CameraController::Update() {}
void CameraController::init() {}
void CameraController::ChangeCamera(cameraPosition) {}
void CameraController::ResetCamera() {}
void CameraController::SetExtraLookTarget(platform::Transform*) {}
void CameraController::RestExtraLook() {}
void CameraController::CameraHitShake(float, float) {}
void CameraController::NitroShake() {}
void CameraController::CameraNitroShakeFinish() {}
void CameraController::SetIntroStopCamera() {}
void CameraController::GameOver() {}
void CameraController::CameraActive(bool) {}

}  // namespace game
