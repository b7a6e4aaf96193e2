/*
 * Puts riders into their sliding pose while they are inside the bar's trigger and takes them out
 * again when they leave. Entry and exit are a pair: what OnTriggerEnter switches on, such as the
 * sliding state and the sound effects, OnTriggerExit switches off. Between them playertSliding
 * tells Update to keep the brake sound going. Update also resizes the bar from the speed of the
 * bike in player.
 */
#include "gameplay/player/SlidingController.h"

#include <algorithm>

#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

NL_REGISTER_COMPONENT(game::SlidingController, "SlidingController");

namespace game {

void SlidingController::Start() {
  // Gives Update a speed to work with before any bike has reached the bar. Without a local bike
  // the reference stays empty and the bar keeps its size.
  player.Reset(PlayerManager::Instance());
}

void SlidingController::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject* go = other.gameObject();
  if (go->CompareTag(PlayerManager::PLAYERTAG)) {
    PlayerManager* bike = go->GetComponentInParent<PlayerManager>();
    if (!bike) return;
    player.Reset(bike);
    if (bike) bike->SlidingAnimate(true);
    bike->SetPlayerSliding(true);
    PlayerManager* local = PlayerManager::Instance();
    // The cool-downs are asked last: asking starts them.
    if (platform::UnseededRandom::value() < slowMotionChance && bike->CanDoSlow() &&
        (bike == local || (local && local->CanDoSlow()))) {
      if (Manager* m = Manager::Instance()) m->SlowMoation(0.1f, 0.4f, 0.07f, false);
      if (bike) bike->SlowMoationSFX(true);
    }
    if (local && local->controllerSmooth) local->controllerSmooth->PlayBrakeParticle(true, 1.f, 0.f);
    playertSliding = true;
    return;
  }
  if (go->CompareTag(PlayerManager::ENEMYTAG)) {
    if (EnemyController* rival = EnemyController::Of(go))
      if (!rival->dead()) rival->slidingAnimate();
  }
}

void SlidingController::OnTriggerExit(platform::Collider& other) {
  platform::GameObject* go = other.gameObject();
  if (go->CompareTag(PlayerManager::PLAYERTAG)) {
    PlayerManager* bike = go->GetComponentInParent<PlayerManager>();
    if (!bike) return;
    bike->SetPlayerSliding(false);
    if (bike) bike->SlidingAnimate(false);
    bike->SetRandomAnimForIdle();
    bike->DecreaseSpeed(platform::UnseededRandom::Range(0.85f, 0.95f));
    bike->AddRampSlidingCombo();
    if (bike) bike->SlowMoationSFX(false);
    PlayerManager* local = PlayerManager::Instance();
    if (bike == local)
      if (CameraController* cam = CameraController::Instance())
        cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
    if (Manager* manager = Manager::Instance()) manager->AcrobaticsMovement(false);
    // Has to be cleared before the brake sound is stopped for good, since Update would start it
    // again on the next frame.
    playertSliding = false;
    if (local) local->FastBrakeSFX(false);
    return;
  }
  if (go->CompareTag(PlayerManager::ENEMYTAG)) {
    if (EnemyController* rival = EnemyController::Of(go)) rival->IdleAnimate();
  }
}

void SlidingController::Update() {
  // Once every 60 frames is enough for a slow change, and bars at z 0 or below keep the size they
  // have.
  if (platform::Time::frameCount() % 60 == 0 && transform()->position().z > 0.f && player) {
    // Up to speed 120 the scale is 1, at 180 it is 1.5 and from 240 it stays 2. It is set
    // outright, so repeated passes do not add up.
    const float s = std::clamp(player->gameSpeed / 120.f, 1.f, 2.f);
    transform()->set_localScale(platform::Vector3(s));
  }
  if (playertSliding)
    if (PlayerManager* local = PlayerManager::Instance()) local->FastBrakeSFX(true);
}

}  // namespace game
