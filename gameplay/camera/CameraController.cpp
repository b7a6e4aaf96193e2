/*
 * Drives the camera in two stages: a request picks a view, then each frame eases towards it.
 * ChangeCamera records the state, its flag, a target point and a target field of view. Update then
 * has UpdateOffset ease currentOffset towards that state's offset and adds the result to the
 * bike's position, or to the first-person point. The offsets are world-space distances from the
 * bike, so MeasureOffsets needs the bike to exist; init retries it if Start came too early. init
 * also switches the per-frame work on and GameOver switches it off, except for the finish view.
 */
#include "gameplay/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

NL_REGISTER_COMPONENT(game::CameraController, "CameraController");

namespace game {

namespace math = platform::math;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {

constexpr float kSpeedScale = 250.f;  // the visual speed that counts as full speed
constexpr float kHitYaw = 35.f;

// The clamp means a factor above 1 lands exactly on b and never overshoots. Large settings depend
// on this: slidingLerpSpeed defaults to 7, which acts as 1 and snaps in a single call.
Vector3 Ease(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * math::Clamp01(t);
}
float Ease(float a, float b, float t) {
  return a + (b - a) * math::Clamp01(t);
}
Quaternion Ease(const Quaternion& a, const Quaternion& b, float t) {
  return math::Slerp(a, b, math::Clamp01(t));
}

// Without a database both setting checks answer false, so the camera falls back to the normal
// intro and the close view.
bool QuickPlay() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->settings.QuickPlay;
}

bool HyperCasual() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->settings.HyperCasualMode;
}

}  // namespace

// ---------------------------------------------------------------------------- derived

bool CameraController::fpsMode() const {
  // Multiplayer overrides the first-person setting. Both flags are read on each call, so a change
  // takes effect at once, even between two steps of the same frame.
  return Manager::FpsMode && !Manager::MultiPlayerMode;
}

// Prefers the run manager's visuals and falls back to the component on the player. The lookup is
// repeated on every call rather than cached, so a swapped model is picked up; callers must handle
// null.
VehicleVisualSettingController* CameraController::visuals() const {
  if (manager && manager->motorVisual) return manager->motorVisual.get();
  if (playerManager) return playerManager->GetComponent<VehicleVisualSettingController>();
  return nullptr;
}

Transform* CameraController::fpsPos() const {
  VehicleVisualSettingController* v = visuals();
  return v ? v->VehicleSetting.fpsCameraTransforms.get() : nullptr;
}

float CameraController::fieldOfView() const {
  return mainCamera ? mainCamera->fieldOfView() : 0.f;
}

void CameraController::SetFieldOfView(float fov) {
  if (!mainCamera) return;
  // NaN would pass straight through std::clamp, and because each new view is eased from the
  // current one, it would then stick in every later frame. Dropping the value keeps the last good
  // view.
  if (!std::isfinite(fov)) return;
  mainCamera->set_fieldOfView(std::clamp(fov, 1.f, MaxFieldOfView));
}

void CameraController::ShowRider(bool shown) {
  if (VehicleVisualSettingController* v = visuals()) v->ActivateCharacter(shown);
}

void CameraController::JumpTo(Transform* point) {
  if (!point) return;
  transform()->set_position(point->position());
  transform()->set_rotation(point->rotation());
}

// Returns null for an empty list, in which case callers leave targetpos and the offset as they
// were. The pointer refers into the vector, so it must not be kept across a change to the list.
const CameraController::RampPoint* CameraController::RandomPreset(const std::vector<RampPoint>& list) const {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(platform::UnseededRandom::Range(0, static_cast<int>(list.size())))];
}

// ---------------------------------------------------------------------------- start-up

void CameraController::Awake() {
  SceneSingleton<CameraController>::Awake();
  if (!mainCamera) mainCamera.Reset(gameObject()->GetComponentInChildren<platform::Camera>(true));
}

void CameraController::Start() {
  manager.Reset(Manager::Instance());
  playerManager.Reset(PlayerManager::Instance());
  if (playerManager) player.Reset(playerManager->transform());
  MeasureOffsets();
  if (!middleExtraLookTarget) {
    platform::GameObject* middle = platform::GameObject::Create("Camera_LookTarget-middle");
    middleExtraLookTarget.Reset(middle->transform());
  }
}

void CameraController::MeasureOffsets() {
  // started_ stays false on this path, which is what lets init measure again once the bike exists.
  if (!player) {
    platform::Log::Error("CameraController: no local bike to measure the camera positions from");
    return;
  }
  started_ = true;
  refrancePlayerPos = player->position();
  // A plain difference of world positions, not turned with the bike: a point at (0, 3, -6) with
  // the bike at (0, 1, 0) gives (0, 2, -6). A point that was not authored gives zero, which would
  // put the camera on the bike itself.
  auto offsetOf = [this](const platform::Ref<Transform>& t) {
    return t ? t->position() - refrancePlayerPos : Vector3(0.f);
  };
  longPosOffset = offsetOf(longCameraPos);
  closePosOffset = offsetOf(closeCameraPos);
  TopPosOffset = offsetOf(TopCameraPos);
  introStopPosOffset = offsetOf(introStopCameraPos);
  // Overwrites any authored offset in these four lists. The hit lists are left out on purpose,
  // since their offsets are used as authored.
  for (auto* list : {&rampCameraPoints, &checkPointCameras, &slidingCameraPoint, &jumpCameraPos})
    for (RampPoint& p : *list) p.offset = offsetOf(p.cameraPoint);
}

// ---------------------------------------------------------------------------- operations

void CameraController::init() {
  if (!manager) manager.Reset(Manager::Instance());
  if (!playerManager) {
    playerManager.Reset(PlayerManager::Instance());
    if (playerManager) player.Reset(playerManager->transform());
  }
  if (!started_) MeasureOffsets();

  allowUpdate = true;
  longCameraState = false;
  ShowRider(!fpsMode());
  if (fpsMode()) {
    targetpos.Reset(fpsPos());
    ChangeCamera(cameraPosition::closeCamera);
    ResetCamera();
  } else {
    // Set before ChangeCamera because startCamera only moves the camera and leaves targetpos and
    // currentOffset alone. With these in place the camera eases from the random start point into
    // the close view; startCameraStop replaces both.
    targetpos = closeCameraPos;
    currentOffset = closePosOffset;
    ChangeCamera(QuickPlay() ? cameraPosition::startCameraStop : cameraPosition::startCamera);
  }
  if (shakeAnimator) {
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerHit), 0.f);
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerNitro), 0.f);
  }

  // The first-person hit views ride on the first-person point of this run's model.
  if (fpsPosHitR) platform::Destroy(fpsPosHitR->gameObject());
  if (fpsPosHitL) platform::Destroy(fpsPosHitL->gameObject());
  fpsPosHitR.Reset();
  fpsPosHitL.Reset();
  // The two views are children of the first-person point, so they follow it and differ only by a
  // yaw of 35 degrees to either side. They are rebuilt on each init because the model, and with it
  // the parent, may have changed.
  if (Transform* fps = fpsPos()) {
    auto make = [fps](const char* name, float yaw) {
      platform::GameObject* go = platform::GameObject::Create(name, fps);
      go->transform()->set_localPosition(Vector3(0.f));
      go->transform()->set_localRotation(math::Euler(0.f, yaw, 0.f));
      return go->transform();
    };
    fpsPosHitR.Reset(make("fpsPosHitR", kHitYaw));
    fpsPosHitL.Reset(make("fpsPosHitL", -kHitYaw));
  }
}

void CameraController::ChangeCamera(cameraPosition position) {
  // The state is recorded and the flags are cleared even when the check below returns early, while
  // targetpos, targetFOV and the offsets keep their old values. That check also stops
  // slidingCamera and checkPoint requests, so their preset is drawn only if the request comes
  // before the player's own flag is raised.
  currentState = position;
  longCameraState = rampCameraState = jumpingCameraState = slidingCameraState = checkpointCameraState = false;
  hitActionEnemy = false;

  // A slide or a toll owns the camera until it ends.
  if (playerManager && (playerManager->slidingstate || playerManager->checkPoint)) return;

  const bool heli = manager && manager->helicoopterActivated;
  switch (position) {
    case cameraPosition::startCamera:
      if (!cameraStartPoint.empty()) {
        const auto& p = cameraStartPoint[static_cast<size_t>(
            platform::UnseededRandom::Range(0, static_cast<int>(cameraStartPoint.size())))];
        JumpTo(p.get());
      }
      break;
    case cameraPosition::startCameraStop:
      targetFOV = 0.f;
      targetpos = introStopCameraPos;
      JumpTo(introStopCameraPos.get());
      currentOffset = introStopPosOffset;
      break;
    case cameraPosition::longCamera:
      longCameraState = true;
      targetpos = heli ? longHeliCameraPos : longCameraPos;
      targetFOV = 0.f;
      break;
    case cameraPosition::closeCamera:
      targetpos = heli ? closeHeliCameraPos : closeCameraPos;
      targetFOV = 0.f;
      break;
    case cameraPosition::slidingCamera:
      if (const RampPoint* p = RandomPreset(slidingCameraPoint)) {
        targetpos = p->cameraPoint;
        targetFOV = p->focusZoom;
        slidingPosOffset = p->offset;
      }
      slidingCameraState = true;
      break;
    case cameraPosition::checkPoint:
      if (const RampPoint* p = RandomPreset(checkPointCameras)) {
        targetpos = p->cameraPoint;
        targetFOV = p->focusZoom;
        checkPointPosOffset = p->offset;
      }
      checkpointCameraState = true;
      ShowRider(true);
      break;
    case cameraPosition::ramp: {
      const RampPoint* chosen = nullptr;
      const Vector3 bike = player ? player->position() : Vector3(0.f);
      // Tries up to six random presets and takes the first whose camera position lies on the road
      // at the bike's present place. If none passes, the last draw is used anyway, so the loop
      // always ends with a preset unless the list is empty. Draws may repeat.
      for (int draw = 0; draw < 6; ++draw) {
        chosen = RandomPreset(rampCameraPoints);
        if (!chosen || (manager && manager->CheckInTheRoad(bike + chosen->offset))) break;
      }
      if (chosen) {
        targetpos = chosen->cameraPoint;
        targetFOV = chosen->focusZoom;
        rampPointOffset = chosen->offset;
      }
      rampCameraState = true;
      lerpFPSPositionTarget = 0.5f;
      lerpFPSRotationTarget = 0.2f;
      ShowRider(true);
      break;
    }
    case cameraPosition::jumpingNormal:
      targetFOV = 0.f;
      if (const RampPoint* p = RandomPreset(jumpCameraPos)) {
        targetpos = p->cameraPoint;
        jumpPointOffset = p->offset;
      }
      jumpingCameraState = true;
      break;
    case cameraPosition::HitActionEnemyR:
    case cameraPosition::HitActionEnemyL: {
      const bool right = position == cameraPosition::HitActionEnemyR;
      const RampPoint* p = RandomPreset(right ? hitRightCameraPoints : hitLeftCameraPoints);
      // In first person only targetpos changes and rampCameraState stays false, so Update keeps
      // its first-person branch and turns towards the side view. In third person the hit borrows
      // the ramp's offset and flag, so UpdateOffset handles it exactly like a ramp.
      if (Manager::FpsMode) {
        targetpos = right ? fpsPosHitR : fpsPosHitL;
      } else {
        if (p) {
          targetpos = p->cameraPoint;
          rampPointOffset = p->offset;
          targetFOV = p->focusZoom;
        }
        rampCameraState = true;
      }
      lerpFPSPositionTarget = 0.5f;
      lerpFPSRotationTarget = 0.2f;
      ShowRider(true);
      break;
    }
    case cameraPosition::Top:
      targetpos = TopCameraPos;
      targetFOV = 0.f;
      break;
  }

  // First person overrides the point chosen above for every position except tolls, ramps and hits,
  // which are allowed to leave the rider's eyes. The state flags survive, so jumps and slides
  // still shape the first-person motion in UpdateOffset.
  if (fpsMode() && position != cameraPosition::checkPoint && position != cameraPosition::ramp &&
      position != cameraPosition::HitActionEnemyR && position != cameraPosition::HitActionEnemyL) {
    targetpos.Reset(fpsPos());
    ResetCamera();
  }
}

void CameraController::ResetCamera() {
  // The first-person branch of Update adds currentOffset to targetpos, so an offset left over from
  // a third-person view would hold the camera away from the rider's head.
  currentOffset = Vector3(0.f);
  if (fpsMode())
    targetpos.Reset(fpsPos());
  else
    targetpos = closeCameraPos;
  JumpTo(targetpos.get());
}

void CameraController::SetExtraLookTarget(Transform* target) {
  if (target) {
    // Remembers the target in use before the first of a series of changes; later targets do not
    // overwrite it. With A set, then B, a null call returns to A. A first target is stored as its
    // own fallback, so it takes two null calls to clear it, or one RestExtraLook.
    if (!lasteExtraLookTarget) lasteExtraLookTarget.Reset(extraLookTarget ? extraLookTarget.get() : target);
    extraLookTarget.Reset(target);
  } else {
    extraLookTarget = lasteExtraLookTarget;
    lasteExtraLookTarget.Reset();
  }
}

void CameraController::RestExtraLook() {
  extraLookTarget.Reset();
  lasteExtraLookTarget.Reset();
}

void CameraController::CameraHitShake(float power, float time) {
  // A shake in progress is neither restarted nor lengthened, so a burst of hits plays as one
  // shake.
  if (Hit || nitro) return;
  hitTimer = time;
  hitPower = power;
  Hit = true;
}

void CameraController::NitroShake() {
  if (!shakeAnimator || !manager) return;
  const float gvs = manager->gameVisualSpeed();
  // Counts how far the bike is above its top speed, reaching 1 at 20 over. At visual speed 250 and
  // 10 over, the weight is 1 * (0.5 + 0.5) = 1; at or below top speed it is 0.5. The weight holds
  // until the next call or CameraNitroShakeFinish.
  const float over = math::Clamp01((manager->getRealSpeed() - manager->getRealPlayerMaxSpeed()) / 20.f);
  shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerNitro), gvs / kSpeedScale * (over + 0.5f));
}

void CameraController::CameraNitroShakeFinish() {
  if (shakeAnimator) shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerNitro), 0.f);
}

void CameraController::SetIntroStopCamera() {
  JumpTo(introStopCameraPos.get());
}

void CameraController::GameOver() {
  // Update returns early from now on, so the layer weights set below stay put and leave a faint
  // 0.1 speed sway.
  allowUpdate = false;
  ShowRider(true);
  if (shakeAnimator) {
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerHit), 0.f);
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerNitro), 0.f);
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerSpeed), 0.1f);
  }
}

void CameraController::CameraActive(bool active) {
  if (mainCamera) mainCamera->gameObject()->SetActive(active);
}

// ---------------------------------------------------------------------------- every frame

void CameraController::UpdateOffset(float dt) {
  // Must match the test in Update, which decides whether currentOffset is added to the bike or to
  // the first-person point. Tolls and ramps count as third person even in first-person mode.
  const bool thirdPerson = !fpsMode() || checkpointCameraState || rampCameraState;
  if (thirdPerson) {
    const bool sliding = playerManager && playerManager->slidingstate;
    const bool toll = playerManager && playerManager->checkPoint;
    // The order of the branches is the priority: slide, toll, ramp, jump, long, close. Slides and
    // tolls are read from the player, not from the camera's flags. The factors are fractions per
    // call, so a lerpSpeedPos of 0.1 closes a tenth of the remaining gap each frame.
    if (sliding) {
      currentOffset = Ease(currentOffset, slidingPosOffset, slidingLerpSpeed);
    } else if (toll) {
      currentOffset = Ease(currentOffset, checkPointPosOffset, checkPointLerpSpeed);
      // Makes the return to first person immediate: at a dt of 0.016 the factor there is 16, which
      // clamps to 1 and drops the third-person offset in one frame.
      lerpFPSPositionTarget = 1000.f;
    } else if (rampCameraState) {
      currentOffset = Ease(currentOffset, rampPointOffset, rampLerpSpeed);
      lerpFPSPositionTarget = 1000.f;
    } else if (jumpingCameraState) {
      currentOffset = Ease(currentOffset, jumpPointOffset, slidingLerpSpeed * 0.25f);
    } else if (longCameraState || HyperCasual()) {
      currentOffset = Ease(currentOffset, longPosOffset, lerpSpeedPos * 0.5f);
    } else {
      currentOffset = Ease(currentOffset, closePosOffset, lerpSpeedPos);
    }
    return;
  }
  // In the air the eye rises towards half a unit and the view slowly levels to the identity
  // rotation. The two target values are starting points for after the landing, when the last
  // branch eases them back to normal.
  if (jumpingCameraState) {
    currentOffset = Ease(currentOffset, Vector3(0.f, 0.5f, 0.f), 2.f * dt);
    FPSrotation = math::Identity();
    lerpFPSRotationTarget = 0.f;
    lerpFPSRotation = 0.02f;
    lerpFPSPositionTarget = 4.f;
    return;
  }
  if (targetpos) FPSrotation = targetpos->rotation();
  if (slidingCameraState) {
    lerpFPSRotation = 0.2f;
    currentOffset = Ease(currentOffset, Vector3(0.f, -0.5f, 0.f), dt);
    lerpFPSPositionTarget = 1.f;
    lerpFPSRotationTarget = 0.5f;
  } else {
    // Settles after a jump or slide. The return speed itself grows towards 10 and the rotation
    // factor moves towards 0.2, so the view recovers gently at first and then tightens.
    currentOffset = Ease(currentOffset, Vector3(0.f), dt * lerpFPSPositionTarget);
    lerpFPSPositionTarget = Ease(lerpFPSPositionTarget, 10.f, dt);
    lerpFPSRotationTarget = Ease(lerpFPSRotationTarget, 0.2f, dt);
    lerpFPSRotation = lerpFPSRotationTarget;
  }
}

void CameraController::UpdateThirdPerson(float dt, float unscaledDt) {
  Transform* t = transform();
  const float minZoom = minAndMaxZoom.x, maxZoom = minAndMaxZoom.y;

  if (extraLookTarget && extraLookTarget->gameObject()->activeInHierarchy()) {
    const Vector3 target = extraLookTarget->position();
    // This is the target's world z, not its distance from the bike. At 3 or less the target is
    // given up through the null call, which may bring back the earlier one.
    if (target.z > 3.f) {
      Vector3 ahead = t->position() + Vector3(0.f, 0.f, 10.f);
      if (targetpos) ahead = targetpos->position() + targetpos->forward() * 10.f;
      // Looks halfway between the target and a point 10 units ahead of the preset, so the road
      // stays in view along with the rival.
      const Vector3 lookPoint = (target + ahead) * 0.5f;
      if (middleExtraLookTarget) middleExtraLookTarget->set_position(lookPoint);
      const Vector3 dir = lookPoint - t->position();
      // A zero direction has no rotation, and the division by d below would fail.
      if (glm::length(dir) > 1e-4f) {
        extraLookTargetRotaion = math::LookRotation(dir, Vector3(0.f, 1.f, 0.f));
        t->set_rotation(Ease(t->rotation(), extraLookTargetRotaion, lerpRotation));
        if (target.z < 20.f) {
          const float d = glm::length(dir);
          const float cosA = std::clamp(glm::dot(Vector3(0.f, 0.f, 1.f), dir / d), -1.f, 1.f);
          const float a = glm::degrees(std::acos(cosA));
          // Widens the view with distance and with the angle off the z axis. At d = 10 and a = 9
          // degrees the goal is 10 * 4 * 9 / 45 + 90 = 98 with the default maxZoom.
          SetFieldOfView(Ease(fieldOfView(), d * 4.f * a / 45.f + maxZoom, dt));
        }
      }
    } else {
      SetExtraLookTarget(nullptr);
    }
  }

  // With the default lerpSpeed of 1 the camera is locked to the bike plus currentOffset, so the
  // visible smoothing comes from UpdateOffset.
  if (player) t->set_position(Ease(t->position(), player->position() + currentOffset, lerpSpeed));
  // Runs after the extra look and pulls back towards the preset's rotation, so the final view is a
  // blend of the two.
  if (targetpos) t->set_rotation(Ease(t->rotation(), targetpos->rotation(), lerpRotation));

  const bool presetZoom = (rampCameraState || jumpingCameraState || slidingCameraState) && targetFOV > 0.f;
  if (presetZoom) {
    // Zoom uses unscaled time so that it keeps its pace when game time is slowed.
    SetFieldOfView(Ease(fieldOfView(), targetFOV, unscaledDt * lerpZoom));
    return;
  }
  const float gvs = manager ? manager->gameVisualSpeed() : 0.f;
  const bool nitroOn = playerManager && playerManager->nitroState;
  float topZoom = maxZoom;
  if (nitroOn && !playerManager->jumpingState)
    topZoom += nitroExtraMaxZoom *
               std::pow(math::Clamp01(static_cast<float>(playerManager->nitroCounter) / 5.f), 0.7f);
  // During nitro the square root widens the view earlier: at visual speed 62.5, s is 0.5 instead
  // of 0.25. With nitroCounter at 5 and no jump, topZoom is 90 + 110 = 200, so the goal is 55 +
  // 145 * 0.5 = 127.5. The cap matters near full speed, where 200 would exceed MaxFieldOfView.
  const float s = nitroOn ? std::sqrt(std::max(0.f, gvs / kSpeedScale)) : gvs / kSpeedScale;
  const float target = std::min(minZoom + (topZoom - minZoom) * math::Clamp01(s), MaxFieldOfView);
  SetFieldOfView(Ease(fieldOfView(), target, math::Clamp01(unscaledDt * lerpZoom * 1.5f)));
}

void CameraController::UpdateShakes(float dt) {
  const float gvs = manager ? manager->gameVisualSpeed() : 0.f;
  if (Hit) {
    hitTimer -= dt;
    if (hitTimer <= 0.f) {
      Hit = false;
      if (shakeAnimator) shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerHit), 0.f);
    } else if (shakeAnimator) {
      // The remaining time is also a factor, so the shake fades to nothing as it ends, and a
      // longer time starts stronger. Power 1 at speed 125 with 0.5 s left gives 0.25.
      shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerHit), hitPower * gvs / kSpeedScale * hitTimer);
    }
  }
  if (shakeAnimator) {
    shakeAnimator->SetLayerWeight(static_cast<int>(ShakeLayerSpeed), gvs / kSpeedScale);
    // Squared so that the sway calms quickly at low speed: at 125 the weight is 0.5 but the
    // playback speed only 0.25.
    shakeAnimator->set_speed((gvs / kSpeedScale) * (gvs / kSpeedScale));
  }
}

void CameraController::Update() {
  const float dt = platform::Time::deltaTime();
  const float unscaledDt = platform::Time::unscaledDeltaTime();
  Transform* t = transform();

  // Comes before the allowUpdate test so that the finish zoom and the top view go on after
  // GameOver has stopped everything else.
  if (manager && manager->finishedGame) {
    SetFieldOfView(Ease(fieldOfView(), minAndMaxZoom.x, dt));
    if (currentState == cameraPosition::Top) {
      currentOffset = Ease(currentOffset, TopPosOffset, lerpSpeedPos);
      if (player) t->set_position(Ease(t->position(), player->position() + currentOffset, lerpSpeed * 0.5f));
      if (targetpos) t->set_rotation(Ease(t->rotation(), targetpos->rotation(), lerpRotation));
    }
    return;
  }
  if (!allowUpdate || TimeManager::pauseGame) return;

  // Has to run before the branches below, which read currentOffset, FPSrotation and
  // lerpFPSRotation for this same frame.
  UpdateOffset(dt);
  const bool started = manager && manager->gameStart;
  const bool thirdPerson = !fpsMode() || checkpointCameraState || rampCameraState;
  if (started && thirdPerson) {
    UpdateThirdPerson(dt, unscaledDt);
  } else if (started) {
    SetFieldOfView(fpsZoom);
    // Position is set directly, without easing, so the eye never lags behind the bike; only the
    // rotation is smoothed.
    if (targetpos) t->set_position(targetpos->position() + currentOffset);
    t->set_rotation(Ease(t->rotation(), FPSrotation, lerpFPSRotation));
  } else if (manager && manager->RaceGame) {
    ChangeCamera(cameraPosition::checkPoint);
    SetFieldOfView(Ease(fieldOfView(), minAndMaxZoom.x, 4.f * dt));
  } else {
    // An online race stopped by the match server: the camera drifts up and back.
    ShowRider(true);
    SetFieldOfView(fieldOfView() + (30.f - fieldOfView()) * 0.08f);
    if (deadCameraPos) {
      const Vector3 p = t->position();
      // Keeps the camera's own x, so it moves only in height and depth, covering 8 percent of the
      // gap each frame.
      const Vector3 goal(p.x, 2.f * deadCameraPos->position().y, 2.f * deadCameraPos->position().z);
      t->set_position(p + (goal - p) * 0.08f);
      t->set_rotation(Ease(t->rotation(), deadCameraPos->rotation(), 0.08f));
    }
  }
  UpdateShakes(dt);
}

}  // namespace game
