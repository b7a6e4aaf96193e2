/*
 * Carries riders over a ramp, from the slope through the air to the landing. OnTriggerEnter opens
 * a record, OnTriggerStay raises the rider with the slope, OnTriggerExit marks the record as left
 * and sets the flight length, and Update flies the rider, lands it and lets the record go. Height
 * and pitch go out as offsets, to PlayerControllerSmooth for bikes and to EnemyController for
 * rivals; no position is set here. OnEnable has to size the records first, since entry does
 * nothing on an empty list. getAngel and jumpingTimeFactor belong to the ramp, not to one rider.
 */
#include "gameplay/player/RampController.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

NL_REGISTER_COMPONENT(game::RampController, "RampController");

namespace game {

using platform::Vector3;

namespace {

// False without a Manager too, so climbs and bike flights stand still outside a running race.
bool RunOn() {
  Manager* manager = Manager::Instance();
  return manager && manager->gameStart && !manager->finishedGame;
}

// The null test comes first: without it a missing bike would match a missing local player.
bool IsLocal(const PlayerManager* bike) {
  return bike && bike == PlayerManager::Instance();
}

// Other riders' jumps come through here as well and must not move the local view.
void Camera(const PlayerManager* bike, CameraController::cameraPosition view) {
  if (!IsLocal(bike)) return;
  if (CameraController* cam = CameraController::Instance()) cam->ChangeCamera(view);
}

// How high the bike rides above its road height. The bike's world height includes the ride
// height itself, and taken as a lift it would throw the bike clear of the ramp at once.
float LiftOf(const PlayerManager* bike, const platform::GameObject* go) {
  const float y = go->transform()->position().y;
  const PlayerControllerSmooth* steering = bike ? bike->controllerSmooth.get() : nullptr;
  // With y at 1.4 and a ride height of 0.4 the lift is 1.0. A bike without steering has no ride
  // height to take off, so its plain y is used.
  return steering ? y - steering->playerDefaultPos.y : y;
}

void Shout(const PlayerManager* bike, bool air) {
  const PlayerManager* local = PlayerManager::Instance();
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !bike) return;
  // The voice follows the local player's gender even when another bike jumps, and is male when
  // there is no local player. The sound still plays at the jumping bike.
  const bool male = local ? local->maleGender : true;
  audiodata::ClipList& table =
      air ? (male ? audio->SFX.PlayerJumpingAirMale : audio->SFX.PlayerJumpingAirFemale)
          : (male ? audio->SFX.PlayerJumpingLandMale : audio->SFX.PlayerJumpingLandFemale);
  if (AudioClipPlayer* clip = audiodata::RandomEntry(table)) clip->Play(bike->transform());
}

}  // namespace

float RampController::BikeJumpTime(float exitOffset, float speed) {
  return exitOffset / 6.f + 0.5f * std::sqrt(std::max(0.f, speed) / 250.f);
}

// Update multiplies the frame time by this, so a larger factor shortens the flight: at speed 60 it
// is 360 / 180 = 2, and a jump of 0.8 on the jump clock lasts 0.4 s.
float RampController::JumpingTimeFactor(float localSpeed) {
  return std::clamp(360.f / (localSpeed + 120.f), 1.f, 3.f);
}

void RampController::DisableIn(platform::GameObject* go) {
  if (!go) return;
  for (RampController* ramp : go->GetComponentsInChildren<RampController>(true)) ramp->set_enabled(false);
}

// Taken from the road piece the ramp sits under; a ramp outside any piece answers 0.
float RampController::GetGroundHeightOutput() const {
  if (auto* piece = gameObject()->GetComponentInParent<RoadPackController>(true))
    return piece->heightFromFloor;
  return 0.f;
}

// Brings the pitch into the range above -180 up to 180, so that an upward slope stored as 350
// becomes -10. The climb divides this angle by 15 and needs the signed value; 350 would give a
// huge height.
float RampController::RampAngle() const {
  float x = transform()->eulerAngles().x;
  x = std::fmod(x, 360.f);
  if (x < 0.f) x += 360.f;
  return x > 180.f ? x - 360.f : x;
}

void RampController::OnEnable() {
  // Room for the rivals plus one. Without a race the ramp keeps the capacity it was given.
  if (GameRaceGroup* race = GameRaceGroup::Instance.get()) rampCapacity = race->currentMatch.enemyCount + 1;
  // At least one record must exist, or the clamp in OnTriggerEnter would get an upper bound of -1.
  rampCapacity = std::max(1, rampCapacity);
  entranceInformation.assign(static_cast<size_t>(rampCapacity), EntranceInformation{});
  entranceCounter = 0;
}

void RampController::OnDisable() {
  // A record without its riderObject is passed over by the climb, the flight and the lookup, so
  // passages under way are dropped without a landing.
  for (auto& record : entranceInformation) record.riderObject.Reset();
}

// Finds the passage still on the slope. Once exit is set the record no longer matches, even though
// its rider may still be in the air.
RampController::EntranceInformation* RampController::OpenRecordOf(const platform::GameObject* rider) {
  for (auto& record : entranceInformation)
    if (record.riderObject && record.riderObject.get() == rider && !record.exit) return &record;
  return nullptr;
}

void RampController::OnTriggerEnter(platform::Collider& other) {
  if (entranceInformation.empty()) return;
  // Bikes past the capacity share the last record; rivals past it are not carried, so they
  // are tested against the count before it is clamped.
  const bool full = entranceCounter >= rampCapacity;
  // The counter may stand one past the end after the last slot was filled: with capacity 3 it
  // reaches 3, and the clamp turns that into index 2.
  entranceCounter = std::clamp(entranceCounter, 0, rampCapacity - 1);
  platform::GameObject* go = other.gameObject();
  // A rider already climbing keeps its record; a second one would restart the climb from the
  // present height.
  if (OpenRecordOf(go)) return;
  getAngel = RampAngle();
  const float z = transform()->position().z;

  if (go->CompareTag(PlayerManager::PLAYERTAG)) {
    PlayerManager* bike = go->GetComponentInParent<PlayerManager>();
    if (!bike) return;
    bike->jumpingState = false;
    if (bike->rampState) return;  // still on another ramp
    // Update flies a bike only from the ramp named here, so the latest ramp entered takes over
    // from one whose jump is still running.
    if (Manager* manager = Manager::Instance()) manager->currentPlayingRamp.Reset(this);
    EntranceInformation& record = entranceInformation[static_cast<size_t>(entranceCounter)];
    record = EntranceInformation{};
    record.start = z;
    record.riderObject.Reset(go);
    record.startPlayerHeight = LiftOf(bike, go);
    record.name = go->name;
    record.player.Reset(bike);
    record.speed = bike->gameSpeed;
    if (PlayerControllerSmooth* steering = bike->controllerSmooth.get()) {
      // Starting from the present lift avoids a drop to road height before the first climb step.
      steering->setOffsetHeight = record.startPlayerHeight;
      steering->setXRotation = rotateFactor * getAngel;
      steering->StopBrakeParticle(false);
    }
    entranceCounter += 1;
    if (IsLocal(bike))
      if (Manager* manager = Manager::Instance()) manager->JumpCount();
    bike->rampState = true;
    return;
  }

  if (go->CompareTag(PlayerManager::ENEMYTAG) && !full) {
    EnemyController* rival = EnemyController::Of(go);
    if (!rival) return;
    EntranceInformation& record = entranceInformation[static_cast<size_t>(entranceCounter)];
    record = EntranceInformation{};
    record.start = z;
    record.riderObject.Reset(go);
    record.enemy.Reset(rival);
    // Rivals keep their lift in their own field, so no ride height has to be taken off.
    record.startPlayerHeight = rival->setOffsetHeight;
    record.name = go->name;
    record.speed = rival->moveSpeed;
    rival->jumpingState = true;
    rival->setXRotation = getAngel;
    entranceCounter += 1;
    rival->JumpAnimate();
  }
}

void RampController::OnTriggerStay(platform::Collider&) {
  if (!RunOn()) return;
  // An upward slope has a negative angle, hence the sign change: -15 gives a rise of about 0.27
  // per unit travelled.
  const float s = std::tan(-getAngel * platform::math::kDeg2Rad);
  const float z = transform()->position().z;
  for (auto& record : entranceInformation) {
    if (record.exit || !record.riderObject) continue;
    // The road scrolls, so the way travelled is how far the ramp's z has dropped since entry.
    // Heights are worked out afresh from it, not added up, so several calls in one frame do no
    // harm.
    distance = record.start - z;
    if (PlayerManager* bike = record.player.get()) {
      // The last term lifts the bike by part of its own height, growing with the slope: at -15 it
      // adds half of playerHeight, on a flat ramp nothing.
      const float h = record.startPlayerHeight + distance * s - getAngel / 15.f * (bike->playerHeight * 0.5f);
      record.exitOffset = h;
      if (PlayerControllerSmooth* steering = bike->controllerSmooth.get()) steering->setOffsetHeight = h;
    } else if (EnemyController* rival = record.enemy.get()) {
      const float h = record.startPlayerHeight + distance * s + rival->bodyPosHeight * 0.5f;
      record.exitOffset = h;
      rival->setOffsetHeight = h;
    }
  }
}

void RampController::OnTriggerExit(platform::Collider& other) {
  platform::GameObject* go = other.gameObject();
  EntranceInformation* record = OpenRecordOf(go);
  if (!record) return;
  record->exit = true;
  PlayerManager* bike = record->player.get();
  // A rival's lift is its own offset field (the climb kept it current).
  if (bike)
    record->exitOffset = LiftOf(bike, go);
  else if (const EnemyController* rival = record->enemy.get())
    record->exitOffset = rival->setOffsetHeight;

  Manager* manager = Manager::Instance();
  if (bike && RunOn()) {
    // The speed is the one stored at entry; braking on the slope does not shorten the jump.
    record->MinJumpTime = BikeJumpTime(record->exitOffset, record->speed);
    bike->jumpingState = true;
    bike->rampState = false;
    const bool local = IsLocal(bike);
    const float height = record->exitOffset;
    // The cool-down is asked last: asking starts it.
    const bool acrobatic = !Manager::MultiPlayerMode && height > 3.f &&
                           bike->gameSpeed > MinSpeedSpecialMovement &&
                           platform::UnseededRandom::value() < slowMotionChance && bike->CanDoSlow();
    // Needs single player, a height above 3, a speed above 90, an even chance and a finished
    // cool-down. Slow motion and the ramp camera also ask for nitro.
    if (acrobatic) {
      if (bike) bike->SpecialJumpAnimate(true);
      if (manager) manager->AcrobaticsMovement(true);
      Shout(bike, true);
      PlayerManager* localBike = PlayerManager::Instance();
      if (localBike && localBike->nitroState) {
        Camera(bike, CameraController::cameraPosition::ramp);
        if (Manager* m = Manager::Instance()) m->SlowMoation(0.17f, 1.3f, 0.1f, false);
        if (bike) bike->SlowMoationSFX(true);
      }
    } else {
      if (bike) bike->SimpleJumpAnimate(true);
      if (local && height > 2.f) Camera(bike, CameraController::cameraPosition::jumpingNormal);
    }
    if (local) {
      bike->AddRampSlidingCombo();
      if (forceAddAcrobaticCombo && manager) manager->AcrobaticsMovement(true);
    }
  } else if (EnemyController* rival = record->enemy.get()) {
    rival->JumpAnimate();
    // Rivals' flights ignore height: speed 125 gives 1.5.
    record->MinJumpTime = record->speed / 250.f + 1.f;
  }
  const PlayerManager* localBike = PlayerManager::Instance();
  // Every flight on this ramp runs on the local bike's clock, and each exit sets it anew, also for
  // those already in the air.
  jumpingTimeFactor = JumpingTimeFactor(localBike ? localBike->gameSpeed : 0.f);
}

void RampController::Update() {
  const float dt = platform::Time::deltaTime();
  Manager* manager = Manager::Instance();
  for (auto& record : entranceInformation) {
    if (!record.exit || !record.riderObject) continue;
    record.timer += jumpingTimeFactor * dt;
    // A bike that left while no run was on has MinJumpTime 0; it skips the flight and its record
    // closes at once.
    const float t = record.MinJumpTime > 0.f ? record.timer / record.MinJumpTime : 1.f;
    PlayerManager* bike = record.player.get();
    EnemyController* rival = record.enemy.get();

    if (record.timer < record.MinJumpTime) {
      if (bike && RunOn()) {
        if (bike->rampState &&
            platform::math::Distance(bike->transform()->position(), transform()->position()) > 10.f)
          bike->rampState = false;
        // This bike is now another ramp's: that ramp flies it, and only this record waits.
        if (manager && manager->currentPlayingRamp.get() != this) continue;
        if (PlayerControllerSmooth* steering = bike->controllerSmooth.get()) {
          // The exit height fades out linearly while the curve adds the arc. Halfway from height 4
          // the first part is 2; at speed 125, with curve and jumpFactor both 1, the second adds
          // 5, making 7.
          steering->setOffsetHeight = (1.f - t) * record.exitOffset + bike->jumpingCurve.Evaluate(t) *
                                                                          bike->jumpFactor * record.speed /
                                                                          250.f * 10.f;
          steering->setXRotation = -20.f;
        }
        if (t > 0.8f) Camera(bike, CameraController::cameraPosition::closeCamera);
      } else if (rival) {
        rival->setXRotation = -30.f;
        rival->setOffsetHeight =
            record.exitOffset * (1.f - t) + rival->jumpingCurve.Evaluate(t) * record.speed / 250.f * 5.f;
        rival->jumpingState = true;
      }
      continue;
    }
    if (record.finish) continue;
    if (bike && RunOn()) {
      bike->IdleAnimate();
      if (bike) bike->SimpleJumpAnimate(false);
      if (PlayerControllerSmooth* steering = bike->controllerSmooth.get()) {
        steering->PlayBrakeParticle(true, 0.5f, 0.25f);
        steering->setOffsetHeight = 0.f;
        steering->setXRotation = 0.f;
      }
      if (bike) bike->SlowMoationSFX(false);
      bike->jumpingState = false;
      Shout(bike, false);
    } else if (rival) {
      rival->IdleAnimate();
      rival->setOffsetHeight = 0.f;
      rival->setXRotation = 0.f;
      rival->jumpingState = false;
    }
    record.finish = true;
    // Releasing the rider ends the passage. entranceCounter is not wound back here; OnEnable does
    // that.
    record.riderObject.Reset();
  }
}

}  // namespace game
