// The rider's animator: the bike sets its triggers, booleans and integers by name. One
// animator drives the bike model and the rider (the visuals hand it over).
#include <algorithm>

#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/sync/SyncActions.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::UnseededRandom;

// Sets the playback speed even when the run is over, but raises the trigger only while it is not.
// At gameSpeed 270 the speed is 1 + 150 / 120 * 0.4 = 1.5.
void PlayerManager::AnimatePlayer(const std::string& StateName) {
  platform::Animator* a = animator.get();
  if (!a) return;
  // Normal speed up to 120, double at 420 and above.
  a->set_speed(std::clamp((gameSpeed - 120.f) / 120.f * 0.4f + 1.f, 1.f, 2.f));
  if (!RunFinished()) a->SetTrigger(StateName);
}

void PlayerManager::IdleAnimate() {
  AnimatePlayer("Idle");
}

// Compares exactly: any dir other than -1 or 1, such as 0 or 0.5, clears both booleans and brings
// the bike out of the turn.
void PlayerManager::TurnAnimate(float dir) {
  platform::Animator* a = animator.get();
  if (!a || RunFinished()) return;
  a->SetBool("TurnLeft", dir == -1.f);
  a->SetBool("TurnRight", dir == 1.f);
}

// Starting picks one of two poses at even odds. Ending raises no trigger and only switches the
// sound off.
void PlayerManager::NitroAnimate(bool nitro) {
  if (nitro) {
    AnimatePlayer(UnseededRandom::value() > 0.5f ? "Nitro_A" : "Nitro_B");
    NitroSFX(true);
  } else {
    NitroSFX(false);
  }
}

// While nitro is on no trigger is raised, so the nitro pose is not replaced.
void PlayerManager::ShieldAnimate() {
  if (!nitroState) AnimatePlayer("Shield");
}

void PlayerManager::EvectCatchAnimate() {
  if (!nitroState) AnimatePlayer("Event");
}

// The sound gets isBraking as it stands now, so a caller that changes the flag must do so before
// calling.
void PlayerManager::FastBrakeAnimate() {
  AnimatePlayer("Brake");
  FastBrakeSFX(isBraking);
}

// Mind the trigger names: this one raises "FastBrake", while FastBrakeAnimate raises "Brake".
// Damage calls it for head-on hits taken without a shield.
void PlayerManager::HeavyBrakeAnimate() {
  if (auto* steering = controllerSmooth.get()) steering->PlayBrakeParticle(false, 1.f, 0.f);
  AnimatePlayer("FastBrake");
  FastBrakeSFX(isBraking);
}

// The action is sent before the local checks, so the other devices hear of the hit even when nitro
// or a hit action holds back the pose here.
void PlayerManager::DamageAnimate() {
  if (SendsActions())
    if (SyncActions* actions = SyncActions::Instance.get())
      actions->SendAction(MultiPlayer::Data::Act::HitAnimate);
  if (nitroState || hitActionState) return;
  // With a palyerSpeedMaxConst of 200, only a head-on hit above 180 plays "Damage"; a side hit or
  // a slower one plays "Shake". hitSign is the side OnCollisionEnter last stored.
  const bool hard = gameSpeed > 0.9f * palyerSpeedMaxConst && hitSign == 0;
  AnimatePlayer(hard ? "Damage" : "Shake");
  NormalOrMaxAccAudioPlay(0.2f);
}

// The index is set before the trigger, so the transition it fires finds the new pose number.
void PlayerManager::SetInGameVictoryAnimate() {
  platform::Animator* a = animator.get();
  if (!a) return;
  // Straight on the animator: the pose also plays after the run has finished.
  a->SetInteger("INGAMEVICTORYID", UnseededRandom::Range(0, 7));
  a->SetTrigger("INGAMEVICTORY");
}

void PlayerManager::SimpleJumpAnimate(bool Jump) {
  if (Jump) AnimatePlayer("Simple_jump");
  JumpSFX(Jump);
}

// The index is drawn even when Jump is false or the special move is not allowed; only the trigger
// depends on both. The sound follows Jump alone.
void PlayerManager::SpecialJumpAnimate(bool Jump) {
  if (platform::Animator* a = animator.get())
    a->SetInteger("Special_Jump_Index", UnseededRandom::Range(0, 8));
  if (Jump && CanDoSpecialMovement()) AnimatePlayer("Special_Jump");
  JumpSFX(Jump);
}

// Switching on goes through a coroutine, because the animator has to stay disabled for a moment
// before it is rebound.
void PlayerManager::GarageIdleAnimate(bool value) {
  platform::Animator* a = animator.get();
  if (!a) return;
  if (value) {
    StartCoroutine(GarageIdleRoutine());
  } else {
    a->set_updateMode(platform::AnimatorUpdateMode::Normal);
  }
}

platform::Routine PlayerManager::GarageIdleRoutine() {
  if (platform::Animator* a = animator.get()) {
    a->set_updateMode(platform::AnimatorUpdateMode::AnimatePhysics);
    a->set_enabled(false);
  }
  // Counts real time, since a wait in game time would not end while the game is paused. The
  // animator is fetched again afterwards, as it may have been replaced meanwhile.
  co_await platform::WaitForSecondsRealtime(0.1f);
  // The garage pauses the game: the pose runs in real time.
  if (platform::Animator* a = animator.get()) {
    a->set_updateMode(platform::AnimatorUpdateMode::UnscaledTime);
    // Rebinding comes before the trigger, so that "GarageIdle" is raised on the freshly bound
    // animator.
    a->Rebind();
    a->set_enabled(true);
    a->SetTrigger("GarageIdle");
  }
}

// Sets booleans straight on the animator, so the RunFinished() test in AnimatePlayer cannot hold
// the death pose back.
void PlayerManager::DeathFrontAnimate() {
  if (platform::Animator* a = animator.get()) {
    a->SetBool("Dead_Front", true);
    a->SetBool("IsDead", true);
  }
  // Overwrites the bike's heading. FrontDead therefore makes its step back along the bike's own
  // axis before calling this.
  tr->set_rotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
  FrontDeathSFX();
}

void PlayerManager::DeathSideAnimate(bool leftSide) {
  if (platform::Animator* a = animator.get()) {
    a->SetBool("Dead_Side", true);
    a->SetBool("IsDead", true);
  }
  // The fall is animated to one side; the other is its mirror image.
  if (!leftSide) {
    // The scale is negated, not set, so a second call for the same side would turn the mirror
    // image back.
    platform::Vector3 s = tr->localScale();
    s.x = -s.x;
    tr->set_localScale(s);
  }
  tr->set_rotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
  SideDeathSFX();
}

// "Broken" goes through AnimatePlayer and is lost if the run already counts as finished; OilDeath
// calls this ahead of GameOver().
void PlayerManager::OilDeathAnimate() {
  if (platform::Animator* a = animator.get()) a->SetBool("IsDead", true);
  AnimatePlayer("Broken");
  OilEmptySFX();
}

// The random index is set before the trigger that uses it. checkPoint stays true until TollRoutine
// clears it after its wait.
void PlayerManager::TollAnimate() {
  platform::Animator* a = animator.get();
  if (a) a->SetInteger("CheckPoint_Index", UnseededRandom::Range(0, 8));
  AnimatePlayer("CheckPoint");
  bike_camera::CheckPointView(*this);
  checkPoint = true;
  StartCoroutine(TollRoutine());
}

platform::Routine PlayerManager::TollRoutine() {
  if (auto* steering = controllerSmooth.get()) steering->lockMoveMent = true;
  // One second more than the clips playing on the base layer now (normally 2 s).
  float wait = 1.f;
  // size() is the number of clips, not their length: one clip gives 2 s, two blended clips 3 s,
  // and no animator or no layer leaves 1 s.
  if (platform::Animator* a = animator.get(); a && a->layerCount() > 0)
    wait += static_cast<float>(a->GetCurrentAnimatorClipInfo(0).size());
  co_await platform::WaitForSeconds(wait);
  checkPoint = false;
  bike_camera::CloseView(*this);
  // Steering is locked for the whole wait and handed back only after the view has been told to
  // change.
  if (auto* steering = controllerSmooth.get()) steering->lockMoveMent = false;
  co_await platform::WaitForSeconds(2.f);
}

// Works out first whether this race completes a chapter, since that chooses the range of end
// poses; with no manager or no race it counts as not complete. Both animator values are in place
// before "EndStop" is raised.
void PlayerManager::EndRace() {
  Manager* manager = Manager::Instance();
  GameRaceGroup* race = manager ? manager->RaceGame.get() : nullptr;
  const bool chapter = race && race->CheckCompleteChapter();
  if (platform::Animator* a = animator.get()) {
    a->SetBool("EndChapter", chapter);
    a->SetInteger("EndPoint_Index", chapter ? UnseededRandom::Range(0, 3) : UnseededRandom::Range(0, 4));
  }
  AnimatePlayer("EndStop");
  // With its capsule off, the stopped bike takes no further contacts through it.
  if (auto* capsule = capsuleCollider.get()) capsule->set_enabled(false);
  RaceEndStop = true;
  if (auto* go = nitroVisualEffect.get()) go->SetActive(false);
  NitroParticle(false);
  ShieldActive(false);
  MixerSnapshot("Accident", 2.f);
  if (auto* steering = controllerSmooth.get()) steering->lockMoveMent = true;
  if (Manager* manager = Manager::Instance())
    if (VehicleVisualSettingController* visuals = manager->motorVisual.get()) visuals->ActivateShadow(false);
}

void PlayerManager::SetEndRace(bool value) {
  platform::Animator* a = animator.get();
  if (!a) return;
  a->SetBool("Success", value);
  // Undoes the speed-up AnimatePlayer may have left, which can be as much as double.
  a->set_speed(1.f);
}

// The boolean lasts as long as the slide, while the trigger only picks its side at the start.
// Ending a slide does not change the camera here.
void PlayerManager::SlidingAnimate(bool Sliding) {
  if (platform::Animator* a = animator.get()) a->SetBool("Sliding", Sliding);
  if (Sliding) {
    AnimatePlayer(UnseededRandom::value() > 0.5f ? "SlideLeft" : "SlideRight");
    bike_camera::SlidingView(*this);
  }
  SlidingSFX(Sliding);
}

void PlayerManager::SetRandomAnimForIdle() {
  if (auto* a = animator.get()) a->SetInteger("IdleRand", UnseededRandom::Range(0, 2));
}

}  // namespace game
