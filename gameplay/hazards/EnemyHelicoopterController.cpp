/*
 * Flies a helicopter around a point set relative to the bike. Each Update moves it towards newPos,
 * refreshes that point at intervals, advances the bombing cycle and then checks whether its stay
 * is over. state goes from intro to Hover, swings between Hover and Bombing, and ends in Exit,
 * which nothing here leaves. Bombs are handed to EnemyDroppedObstacle::Drop.
 */
#include "gameplay/hazards/EnemyHelicoopterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/hazards/EnemyDroppedObstacle.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

NL_REGISTER_COMPONENT(game::EnemyHelicoopterController, "EnemyHelicoopterController");

namespace game {

using platform::Vector3;

namespace {
PlayerManager* Bike() {
  Manager* manager = Manager::Instance();
  return manager ? manager->player.get() : nullptr;
}
}  // namespace

void EnemyHelicoopterController::Setup(float ai, float stay, float bombingDuration, float rate) {
  if (ai > 0.f) AI = ai;
  if (stay > 0.f) existTime = stay;
  if (bombingDuration > 0.f) bombinDutration = bombingDuration;
  if (rate > 0.f) bombingRate = rate;
}

void EnemyHelicoopterController::ForceExit() {
  Exit();
}

void EnemyHelicoopterController::Exit() {
  // Must be set before GetNewPos, which picks the far departure point by state. Calling Exit again
  // is harmless to the state and just refreshes the point, as Update does each frame after the
  // stay has run out.
  state = State::Exit;
  newPos = GetNewPos();
  // Leaving, by order or on its own: the camera frames the road without it again.
  if (Manager* manager = Manager::Instance()) manager->helicoopterActivated = false;
}

Vector3 EnemyHelicoopterController::GetNewPos() const {
  const PlayerManager* bike = Bike();
  const Vector3 at = bike ? bike->transform()->position() : Vector3(0.f);
  // With the default height 10 and distance 50 the departure point is 140 to the side, 100 up and
  // 200 ahead of the bike, against 10 up and 50 ahead while hovering.
  if (state == State::Exit) return at + Vector3(140.f, 10.f * height, 4.f * distancOfPlayer);
  return at + Vector3(0.f, height, distancOfPlayer);
}

void EnemyHelicoopterController::Start() {
  newPos = GetNewPos();
}

void EnemyHelicoopterController::Update() {
  const float dt = platform::Time::deltaTime();
  Move(dt);
  // Move may just have destroyed the helicopter at the end of its exit, so nothing more is done
  // for it.
  if (destroyRequested() || gameObject()->destroyRequested()) return;

  timerForNewPos += dt;
  // A higher AI re-aims more often: every 0.15 s at 0.5, every 0.025 s at 1.
  if (timerForNewPos > (1.1f - AI) * 0.25f) {
    newPos = GetNewPos();
    timerForNewPos = 0.f;
  }

  Bombing(dt);

  timerForExit += dt;
  if (timerForExit > existTime) Exit();

  if (state != State::Exit && platform::Time::frameCount() % 30 == 0) TunnelCheck();
}

void EnemyHelicoopterController::Move(float dt) {
  platform::Transform* t = transform();
  const float time = platform::Time::time();  // scaled, so slow motion slows the sway too
  const float k = AI + 1.f;
  // The sway is added to the aim, not to the position, so the follow step smooths it. A higher AI
  // also makes it quicker through k.
  Vector3 aim = newPos + Vector3(2.f * std::sin(2.f * time * k), 6.f * std::cos(time * k),
                                 10.f * std::sin(2.f * time * k));
  const int frame = platform::Time::frameCount();
  switch (state) {
    case State::intro:
      t->set_position(platform::math::Lerp(t->position(), aim, std::clamp(speedIntro * dt, 0.f, 1.f)));
      if (frame % 30 == 0 && platform::math::Distance(t->position(), aim) < 20.f) state = State::Hover;
      break;
    case State::Hover:
    case State::Bombing: {
      const PlayerManager* bike = Bike();
      const bool nitro = bike && bike->nitroState;
      // During nitro the aim drops to z 0 instead of the point ahead of the bike, and the follow
      // rate falls to a quarter.
      if (nitro) aim.z = 0.f;
      const float follow = std::clamp(speedHover * dt * k * (nitro ? 0.25f : 1.f), 0.f, 1.f);
      t->set_position(platform::math::Lerp(t->position(), aim, follow));
      t->set_localEulerAngles(Vector3(2.f * std::sin(0.5f * time), 0.f, 6.f * std::cos(time)));
      break;
    }
    case State::Exit:
      t->set_position(platform::math::MoveTowards(t->position(), aim, speedIntro * dt * 100.f));
      t->set_rotation(platform::math::Slerp(t->rotation(), platform::math::Euler(Vector3(10.f, 60.f, -20.f)),
                                            speedIntro * dt * 2.f));
      // Tested every 60 frames within 50 units, so the swaying aim need not be reached exactly.
      if (frame % 60 == 0 && platform::math::Distance(t->position(), aim) < 50.f)
        platform::Destroy(gameObject());
      break;
  }
}

void EnemyHelicoopterController::Bombing(float dt) {
  // The cycle stands still during the intro, so the first pause starts with the hover.
  if (state != State::Hover && state != State::Bombing) return;
  timerForBombing += dt;
  if (timerForBombing > bombingGapTime) {
    state = State::Bombing;
    timerForBombingRate += dt;
    // At the default rate of 1.5 the delay is 2.625 s, so the first run of 4 s drops one bomb. The
    // remaining 1.375 s or so is kept, and the next run's first bomb comes about 1.25 s in.
    if (timerForBombingRate > bombingRateDelay()) {
      EnemyDroppedObstacle::Drop(bombTemplates, transform()->position());
      timerForBombingRate = 0.f;
    }
  }
  if (timerForBombing > bombingGapTime + bombinDutration) {
    state = State::Hover;
    timerForBombing = 0.f;
  }
}

void EnemyHelicoopterController::TunnelCheck() {
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(transform()->position(), Vector3(0.f, 0.f, 1.f), hit)) return;
  // Matches part of the object's name, so the spelling here has to agree with the names of the
  // tunnel objects.
  if (hit.collider && hit.collider->gameObject()->name.find("Tunnle") != std::string::npos) ForceExit();
}

}  // namespace game
