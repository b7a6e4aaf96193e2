/*
 * Steers one bike per frame: Update hands dirValue to Movement, which eases lean, sideways speed
 * and ride height, then writes position and rotation. For a mirror, a bike whose status is
 * Network, Movement skips the sideways translation and FollowRemote moves predictTransform, which
 * the SmoothMovement component takes as its target, and sets dirValue for the next frame. Awake
 * has to fill tr and status_ before the other steps read them, and Init sets the ramp rate and
 * road height.
 */
#include "gameplay/player/PlayerControllerSmooth.h"

#include <algorithm>
#include <cmath>

#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackController.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "multiplayer/sync/SmoothMovement.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldBendController.h"

NL_REGISTER_COMPONENT(game::PlayerControllerSmooth, "PlayerControllerSmooth");

namespace game {

using platform::math::Clamp01;

using platform::Time;
using platform::Vector3;

namespace {

// The prediction period of a remote rider's distance, from its network face.
float ReferenceDelayFrameOf(const platform::GameObject& go) {
  const MultiplayerPlayersController* face = MultiplayerPlayersController::Of(go);
  return face ? static_cast<float>(face->ReferenceDelayFrame) : 0.f;
}
}  // namespace

void PlayerControllerSmooth::Awake() {
  tr.Reset(transform());
  status_ = MultiplayerPlayersController::StatusOf(*gameObject());
  // Only a bike with status Player claims the static instance, so creating a mirror leaves it
  // alone.
  if (status_ == PlayerStatus::Player) {
    instance.Reset(this);
  }
}

void PlayerControllerSmooth::OnDestroy() {
  // The check keeps a late destroy from clearing an instance that another bike has since claimed.
  if (instance.get() == this) instance.Reset();
}

void PlayerControllerSmooth::Start() {
  if (!isMirror()) return;
  // The predicted transform shares the bike's parent because FollowRemote writes it as a local
  // position.
  platform::GameObject* predict = platform::GameObject::Create("predictTransform", tr->parent());
  predict->transform()->SetPositionAndRotation(tr->position(), tr->rotation());
  predictTransform.Reset(predict->transform());
  if (SmoothMovement* mover = GetComponent<SmoothMovement>()) mover->target.Reset(predictTransform.get());
}

PlayerManager* PlayerControllerSmooth::bike() const {
  // Looked up on first use and kept; while the component is absent, each call searches again and
  // returns null, so callers check the result.
  if (!bike_) bike_.Reset(GetComponent<PlayerManager>());
  return bike_.get();
}

bool PlayerControllerSmooth::isMirror() const {
  return status_ == PlayerStatus::Network;
}

float PlayerControllerSmooth::sideMoveLimited() const {
  const Manager* m = Manager::Instance();
  return m ? m->sideMoveLimit : 5.4f;
}

float PlayerControllerSmooth::sideMoveOffset() const {
  const Manager* m = Manager::Instance();
  return m ? m->sideMoveOffset : 0.f;
}

float PlayerControllerSmooth::zRotation() const {
  const platform::WorldBendController* bend = Manager::curve.get();
  return bend ? std::clamp(bend->horizontalBend(), -3.f, 3.f) : 0.f;
}

// ---------------------------------------------------------------- HUD buttons

void PlayerControllerSmooth::LeftMove(bool value) {
  if (value) {
    // The last button pressed wins: pressing right while left is held sets 1, and releasing left
    // then changes nothing because dirValue is no longer -1.
    dirValue = -1.f;
  } else if (dirValue == -1.f) {
    dirValue = 0.f;
  }
}

void PlayerControllerSmooth::RightMove(bool value) {
  if (value) {
    dirValue = 1.f;
  } else if (dirValue == 1.f) {
    dirValue = 0.f;
  }
}

// ---------------------------------------------------------------- a run

void PlayerControllerSmooth::Init() {
  lockMoveMent = false;
  const PlayerManager* b = bike();
  const float top = b ? b->playerMaxSpeed : 0.f;
  // With the default constant of 10, a top speed of 180 gives 15, while 60 gives 5 and is raised
  // to 10.
  rampUpLerpSpeed = std::clamp(top / 120.f * rampUpLerpSpeedConst, 10.f, 30.f);
  setXRotation = 0.f;
  if (const Manager* m = Manager::Instance())
    if (const RoadPackController* piece = m->currentPlayingRoadPack.get())
      setOffsetHeight = piece->heightFromFloor;
}

void PlayerControllerSmooth::Update() {
  if (Manager::MultiPlayerMode && !Manager::MultiPlayerGameReady) return;
  const Manager* m = Manager::Instance();
  if (!m) return;  // steering rides only inside a run
  if (m->finishedGame) {
    // After the finish, steering stops and the height is set directly, without easing.
    Vector3 p = tr->position();
    p.y = playerDefaultPos.y + m->previousRoadPackParam.z;
    tr->set_position(p);
    return;
  }
  const float dt = Time::deltaTime();
  Movement(dirValue);
  if (backWheel) {
    const PlayerManager* local = PlayerManager::Instance();
    // A game speed of 120 turns the wheels 1000 degrees per second. The speed comes from
    // PlayerManager::Instance(), not from bike().
    const float degrees = 1000.f * ((local ? local->gameSpeed : 0.f) / 120.f) * dt;
    for (platform::Transform* wheel : {frontWheel.get(), backWheel.get()})
      if (wheel) wheel->Rotate(Vector3(degrees, 0.f, 0.f), platform::Space::Self);
  }
  // Runs down past zero; an unforced StopBrakeParticle takes effect only once it is no longer
  // positive.
  brakeParticleTimer -= dt;
}

void PlayerControllerSmooth::Movement(float input) {
  platform::Transform* t = tr.get();
  if (!t) return;
  if (lockMoveMent) {
    t->set_rotation(platform::math::Identity());
    return;
  }
  // Pressing into the side a collision blocks freezes the bike for this frame.
  if (static_cast<float>(SideLock) * input > 0.f) return;

  const float dt = Time::deltaTime();
  const PlayerManager* b = bike();
  const float speed = b ? b->gameSpeed : 0.f;
  const float top = b ? b->playerMaxSpeed : 0.f;
  const Manager* m = Manager::Instance();
  const bool tilt = m && m->GyroController;

  const float yaw = input == 0.f ? 0.f : rotateMaxDegree * input * (FourWheel ? 2.f : 1.f);

  // At half of top speed the lean is 7.5 degrees; standing still, or with no top speed known, it
  // is the minimum of 5.
  const float lean = FourWheel ? 0.f : std::clamp(15.f * Clamp01(top > 0.f ? speed / top : 0.f), 5.f, 15.f);
  const float leanTarget = input == 0.f ? 0.f : -lean * input;
  // Clamp01 prevents overshoot on a long frame: a rate of 5 over 0.3 s gives 1.5, which becomes 1
  // and lands on the target. The other easing steps rely on the same form.
  setZRotation += (leanTarget - setZRotation) * Clamp01(speedSideLerp * dt);

  zRotatationOffsetFromRoad = zRotation() * zFactor;

  // Has to run before the target speed is computed, which uses its multiplier, and before lastDir
  // is overwritten at the end.
  SideSpeedUp(input, tilt);

  const float x = t->position().x;
  const float offset = sideMoveOffset();
  const float limit = sideMoveLimited();
  if (PlayerManager* rider = bike()) {
    // Turning is animated only more than 1 unit inside the band: offset 0 and limit 5.4 leave -4.4
    // to 4.4.
    const bool inside = x > offset - limit + 1.f && x < offset + limit - 1.f;
    rider->TurnAnimate(inside ? input : 0.f);
  }

  xFactor = std::fabs(input) == 1.f ? 1.f : 2.f;

  const float drift = Drift(input, dt);

  if (!isMirror()) {
    const float side = b ? b->speedSideCurrent : 0.f;
    const float target = side * input * decreasSideMoveSpeed +
                         drift * std::cos((physicalBiasCounter - physicalBiasEnterTime) * 0.5f);
    const float rate = input != 0.f ? speedSideLerp : 10.f;
    realSideSpeed += (target - realSideSpeed) * Clamp01(rate * dt);
    t->Translate(Vector3(realSideSpeed * dt, 0.f, 0.f), platform::Space::World);
  }

  // The road height is approached faster at speed: 80 gives a rate of 10 per second, and at 0 it
  // does not change. The ride height below is eased a second time towards this result.
  setOffsetHeightLerp += (setOffsetHeight - setOffsetHeightLerp) * Clamp01(dt * speed * 0.125f);
  Vector3 p = t->position();
  p.y += (playerDefaultPos.y + setOffsetHeightLerp - p.y) * Clamp01(rampUpLerpSpeed * dt);

  if (isMirror()) {
    FollowRemote(p, dt);
    t->set_position(Vector3(p.x, p.y, p.z));
  } else {
    // The local bike is held inside the lateral band and at a fixed depth; the mirror branch
    // applies neither limit.
    t->set_position(Vector3(std::clamp(p.x, offset - limit, offset + limit), p.y, playerDefaultPos.z));
  }

  const platform::Quaternion goal =
      platform::math::Euler(setXRotation, yaw, setZRotation + zRotatationOffsetFromRoad);
  t->set_rotation(platform::math::Slerp(t->rotation(), goal,
                                        Clamp01(dt * xFactor * speedRotationLerp * sideSpeedToRotate)));
  // The cast drops fractions, so a partial tilt of 0.7 is stored as 0; SideSpeedUp compares
  // against this on the next frame.
  lastDir = static_cast<int>(input);
}

// Holding one direction slides the bike sideways faster, up to double over 10 s.
void PlayerControllerSmooth::SideSpeedUp(float input, bool tilt) {
  const float dt = Time::deltaTime();
  const int whole = static_cast<int>(input);
  if (whole != lastDir || input == 0.f || tilt) {
    decreasSideMoveSpeed = 1.f;
    StopBrakeParticle(false);
  } else {
    // At the default factor of 0.1 per second, the multiplier passes 1.5 after about 5 s of
    // holding, and the skid starts.
    decreasSideMoveSpeed = std::clamp(decreasSideMoveSpeed + IncreasSideSpeedFactor * dt, 1.f, 2.f);
    if (decreasSideMoveSpeed > 1.5f) PlayBrakeParticle(true, 0.5f, 0.f);
  }
}

// With no input for a while the bike drifts a little, as a real one would.
float PlayerControllerSmooth::Drift(float input, float dt) {
  float drift = 0.f;
  if (input != 0.f) {
    physicalBiasCounter = 0.f;
  } else {
    physicalBiasCounter += dt;
    if (physicalBiasCounter > physicalBiasEnterTime) drift = 0.6f;
  }
  physicalBiasFactor = drift;
  return drift;
}

// A mirror predicts the remote rider's distance between updates and leans like a ridden bike.
void PlayerControllerSmooth::FollowRemote(const Vector3& p, float dt) {
  const PlayerManager* b = bike();
  // Only a distance greater than the last accepted one counts as an update and restarts the
  // prediction. An equal or smaller value leaves the counter running on at the cached speed.
  if (zOffset > zOffsetCache) {
    zOffsetValidateCounter = 0;
    zOffsetCache = zOffset;
    MultiPlayerSpeedCache = MultiPlayerSpeed;
    predictDistanceNext =
        b ? bike()->SpeedProccesDistancePeriod(MultiPlayerSpeed, ReferenceDelayFrameOf(*gameObject())) : 0.f;
    zOffsetCounter = zOffset + predictDistanceNext;
  } else {
    zOffsetCounter += MultiPlayerSpeedCache * dt;
    zOffsetValidateCounter += 1;
    // After 50 frames without a greater distance, or once finished, the cached speed fades towards
    // zero, so the mirror coasts to a halt instead of riding on.
    if (Finished || zOffsetValidateCounter >= 50) {
      MultiPlayerSpeedCache += (0.f - MultiPlayerSpeedCache) * Clamp01(3.f * dt);
    } else if (b) {
      MultiPlayerSpeedCache = bike()->SpeedProccesPredict(MultiPlayerSpeedCache);
    }
  }
  zOffsetLerp += (zOffsetCounter - zOffsetLerp) * Clamp01(zCounterLerpSpeed * dt);
  xCounter = p.x + (xPosition - p.x) * Clamp01(xCounterLerpSpeed * dt);
  const float gap = std::fabs(xCounter - p.x);
  // The gap is this frame's eased step, not the full distance: 0.5 units off at dt 0.02 and rate 6
  // gives 0.06, hence a steering value of 0.48. Steps under 0.01 count as straight ahead.
  dirValue = gap < 0.01f ? 0.f : std::min(8.f * gap, 1.f) * (p.x > xPosition ? -1.f : 1.f);
  if (platform::Transform* predict = predictTransform.get())
    predict->set_localPosition(Vector3(xCounter, p.y, playerDefaultPos.z + zOffsetLerp));
}

// ---------------------------------------------------------------- skid particle

void PlayerControllerSmooth::SetBackWheel(platform::Transform* wheel) {
  backWheel.Reset(wheel);
  if (!wheel || brakeParticleTemplate.empty()) return;
  // The previous skid object is destroyed before its replacement is made, so changing wheels does
  // not pile up effects.
  if (auto* old = brakeParticle.get()) platform::Destroy(old->gameObject());
  platform::GameObject* skid = platform::Resources::Instantiate(brakeParticleTemplate, wheel);
  if (!skid) return;  // the loader has logged why
  skid->SetActive(true);
  brakeParticle.Reset(skid->GetComponentInChildren<platform::ParticleSystem>(true));
  if (!brakeParticle)
    platform::Log::Error("PlayerControllerSmooth: the skid template has no particle system");
}

void PlayerControllerSmooth::PlayBrakeParticle(bool backWheelIsParent, float duration, float delayStart) {
  // A running timer is not extended by repeated calls, such as those SideSpeedUp makes each frame.
  if (brakeParticleTimer <= 0.f) brakeParticleTimer = duration;
  platform::ParticleSystem* skid = brakeParticle.get();
  platform::Transform* back = backWheel.get();
  // A skid already playing keeps its settings and place.
  if (!skid || !back || skid->isPlaying()) return;
  if (duration > 0.f) {
    skid->set_duration(duration);
    skid->set_loop(false);
  } else {
    skid->set_loop(true);
  }
  skid->set_startDelay(delayStart);
  skid->gameObject()->SetActive(true);
  platform::Transform* st = skid->transform();
  // Attached to the wheel's parent rather than the wheel, so the effect does not spin with it.
  st->SetParent(back->parent(), true);
  platform::Transform* wheel = backWheelIsParent ? back : frontWheel.get();
  // Without a front wheel, the effect falls back to the back wheel's position.
  if (!wheel) wheel = back;
  st->set_position(wheel->position());
  st->set_localRotation(platform::math::Identity());
  if (backWheelIsParent) st->Translate(Vector3(0.f, 0.f, 0.5f), platform::Space::Self);
  skid->Play();
}

void PlayerControllerSmooth::StopBrakeParticle(bool force) {
  platform::ParticleSystem* skid = brakeParticle.get();
  // Force ends the skid at once; otherwise it lasts until the timer has run out.
  if (skid && (force || brakeParticleTimer <= 0.f)) skid->Stop();
}

}  // namespace game
