// A computer rider's fights: the target scan and the melee hit, contacts, deaths and the
// revive, the finish, the head turn and the boss's cycle of drops.
#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/hazards/EnemyDroppedObstacle.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace game {

using platform::Time;
using platform::Vector3;

namespace {

using platform::math::Clamp01;

// Runs a rider's fights. A periodic scan picks the nearer of the closest rival and the bike, and
// that choice feeds both the melee hit and the head turn. A flag on the race group keeps a second
// hit from starting while one is under way. Melee hits and contacts take health and, when lethal,
// lead to a fall; a rider's own fall runs once until its revive clears the guard. The boss also
// goes through timed states of delay, shooting and rest.
Health* HealthOn(platform::GameObject* go) {
  return go ? go->GetComponentInParent<Health>(true) : nullptr;
}

void PlayRandom(audiodata::ClipList AudioManager::SFXDataClass::*list, float volume) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.*list)) clip->PlayOneShot(volume);
}

}  // namespace

// ---------------------------------------------------------------- target scan and melee

void EnemyController::FindClosestTarget() {
  const Vector3 p = transform()->position();
  EnemyController* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  if (GameRaceGroup* race = gameRaceGroup.get()) {
    for (const auto& other : race->raceCurrentEnemies) {
      EnemyController* rider = other.get();
      if (!rider || rider == this) continue;
      const float d = platform::math::Distance(rider->transform()->position(), p);
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = rider;
      }
    }
  }
  const float bikeDistance =
      playerTr ? platform::math::Distance(playerTr->position(), p) : std::numeric_limits<float>::infinity();
  // A tie goes to the bike. The player is not an EnemyController, so the flag, not an empty
  // hitTarget_, tells that the bike was chosen.
  if (playerTr && bikeDistance <= nearestDistance) {
    hitTargetIsPlayer_ = true;
    hitTarget_.Reset();
    closestDistance = bikeDistance;
    lookaAtTarget = playerTr;
  } else {
    hitTargetIsPlayer_ = false;
    hitTarget_.Reset(nearest);
    closestDistance = nearestDistance;
    lookaAtTarget.Reset(nearest ? nearest->transform() : nullptr);
  }
  GameRaceGroup* race = gameRaceGroup.get();
  // The 3-unit limit also rejects the infinite distance left when nothing was found. Without a
  // race group there is no flag to take, so no hit starts.
  if (race && !race->ememyIsHitting && closestDistance < 3.f) StartCoroutine(HitAction());
}

// Seconds before the blow, shorter as difficulty rises: 50 gives 50 / 100 * 2 = 1 s, while 95
// gives 0.1 and is raised to the 0.2 floor.
float EnemyController::HitWindUp(int startGameDifficulity) {
  return std::clamp((100.f - static_cast<float>(startGameDifficulity)) / 100.f * 2.f, 0.2f, 2.f);
}

platform::Routine EnemyController::HitAction() {
  // The group is kept locally so that the flag is lowered on the one that raised it, whatever
  // gameRaceGroup holds after the waits.
  platform::Ref<GameRaceGroup> race = gameRaceGroup;
  if (!race) co_return;
  race->ememyIsHitting = true;
  co_await platform::WaitForSeconds(HitWindUp(race->currentMatch.startGameDifficulity));

  // A rider that fell or a race that ended during the wind-up strikes nothing.
  auto called = [this] {
    Manager* manager = Manager::Instance();
    return (manager && manager->finishedGame) || dead();
  };
  // Calling the blow off skips only this block. Control must still reach the last line, or the
  // flag would stay up and block later hits in the race.
  if (!called()) {
    platform::Transform* target = hitTargetIsPlayer_ ? playerTr.get()
                                  : hitTarget_       ? hitTarget_->transform()
                                                     : nullptr;
    const Vector3 p = transform()->position();
    const bool targetLeft = target && target->position().x < p.x;
    if (enemyAnim) {
      enemyAnim->SetTrigger(HitActionTrigger);
      enemyAnim->SetBool(HitActionLeftSide, targetLeft);
      enemyAnim->SetInteger(HitActionIndex, 2);
    }
    // Volume drops with distance and again with the lead over the bike: 30 units away and 15 ahead
    // gives 0.5 * 0.5 = 0.25.
    const float toBike = playerTr ? platform::math::Distance(playerTr->position(), p) : 1000.f;
    PlayRandom(&AudioManager::SFXDataClass::EnemyHitAction,
               std::clamp((50.f - toBike) / 40.f, 0.1f, 1.f) * Clamp01((30.f - Z()) / 30.f));
    co_await platform::WaitForSeconds(0.5f);

    // Half a second has passed, so the target is resolved again and its present position decides.
    // Reach is weaponRaduis sideways and 2 units along the road.
    target = hitTargetIsPlayer_ ? playerTr.get() : hitTarget_ ? hitTarget_->transform() : nullptr;
    if (!Boss && weapon && target && !called()) {
      const Vector3 d = target->position() - transform()->position();
      if (std::fabs(d.x) <= weapon->weaponRaduis && std::fabs(d.z) <= 2.f) {
        if (hitTargetIsPlayer_) {
          if (PlayerManager* bike = player.get(); bike && !bike->isDead()) {
            bike->HealthCalculate(static_cast<float>(weapon->weaponPower) * (bike->shieldState ? 0.5f : 1.f));
            // A bike left without hit points falls, as under any other blow.
            if (bike->isDead()) bike->SideDeath(gameObject());
          }
        } else if (EnemyController* rider = hitTarget_.get(); rider && !seenZone && !rider->dead()) {
          if (rider->health) {
            // A rival loses a fiftieth of weaponPower, so a power of 20 costs it 0.4. This happens
            // only while the striker is outside seenZone.
            rider->health->health -= static_cast<float>(weapon->weaponPower) / 50.f;
            if (rider->health->health <= 0.f)
              rider->SideDead(rider->transform()->position().x < transform()->position().x);
          }
        }
      }
    }
  }
  if (race) race->ememyIsHitting = false;
}

// ---------------------------------------------------------------- contacts

void EnemyController::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.collider) return;
  Manager* manager = Manager::Instance();
  const float z = Z();
  if (!(Boss || seenZone) || z < 0.f || z > 150.f || !manager || !manager->gameStart) return;
  platform::GameObject* other = collision.collider->gameObject();
  Health* otherHealth = HealthOn(other);
  if (!otherHealth || !health || dead()) return;

  // Read before the car is damaged below, so the cost reflects its health at impact: 100 gives 4
  // for a rider and, after the division by 10, 0.4 for the boss. For the player's bike,
  // motorBodyPower replaces it.
  float a = otherHealth->health / 25.f;
  // The tag may sit on the collider's object or on the one holding Health. A shield doubles the
  // damage done to the car, from 50 to 100.
  if (other->CompareTag(PlayerManager::TRAFFICCAR) ||
      otherHealth->gameObject()->CompareTag(PlayerManager::TRAFFICCAR)) {
    otherHealth->Damage((shield ? 100.f : 50.f) * (Boss ? R().Range(1.f, 2.5f) : 1.f), false);
  } else if (other->CompareTag(PlayerManager::PLAYERTAG)) {
    a = player ? player->motorBodyPower / 100.f : a;
  }
  if (Boss) {
    if (other->CompareTag(PlayerManager::BOSSOBSTACLE)) return;
    health->Damage(a / 10.f, false);
  } else {
    health->Damage(a, false);
  }
  if (dead()) SideDead(transform()->position().x < other->transform()->position().x);
}

// ---------------------------------------------------------------- deaths and revive

void EnemyController::FrontDead() {
  Die(true, false);
}

void EnemyController::SideDead(bool leftSide) {
  Die(false, leftSide);
}

void EnemyController::Die(bool front, bool leftSide) {
  // A rider falls once; the lethal zones and blows that keep touching it count nothing.
  if (dying_) return;
  // Set before anything else, so a repeated call returns at once. Zero health below then makes
  // dead() true even if hit points were left, which sends Update down its dead path.
  dying_ = true;
  StartCoroutine(DeathRoutine());
  if (health) health->health = 0.f;
  if (shadowObject) shadowObject->SetActive(false);
  PlayRandom(&AudioManager::SFXDataClass::EnemyAccident, Clamp01((60.f - std::fabs(Z())) / 50.f));
  if (front) {
    Animate(DeathFront);
  } else {
    ShowNameTag(false);
    transform()->set_localRotation(platform::math::Identity());
    // Both sides share the DeathSide trigger; the other side is the same fall mirrored by a
    // negative x scale, which Revive sets back to 1.
    if (!leftSide) {
      Vector3 s = transform()->localScale();
      s.x = -1.f;
      transform()->set_localScale(s);
    }
    Animate(DeathSide);
  }
  if (enemyAnim) enemyAnim->SetBool(IsDEAD, true);
  // The crowd cheers the boss's fall once, however it fell; clearing a run is no fall.
  if (Boss)
    if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.applause.PlayOneShot();
}

platform::Routine EnemyController::DeathRoutine() {
  co_await platform::WaitForSeconds(1.f);
  for (platform::Collider* c : gameObject()->GetComponents<platform::Collider>()) c->set_enabled(false);
}

// Waits until the body is 50 units behind the bike, then restores speed, scale, name tag, health
// and colliders. There is no wait between these steps, so no frame sees a half-revived rider.
// Clearing the two flags at the end lets it fall, and be revived, again.
platform::Routine EnemyController::Revive() {
  isContinuing = true;
  co_await platform::WaitUntil([this] { return Z() <= -50.f; });
  moveSpeed = 0.f;
  Animate(idle);
  if (enemyAnim) enemyAnim->SetBool(IsDEAD, false);
  isContinuing = false;
  transform()->set_localScale(Vector3(1.f));
  ShowNameTag(true);
  if (health) health->Revive(initHealth);
  for (platform::Collider* c : gameObject()->GetComponents<platform::Collider>()) c->set_enabled(true);
  dying_ = false;
  reviveStarted_ = false;
}

// ---------------------------------------------------------------- finish

void EnemyController::EndRace() {
  if (Boss || EndGame || endRaceStarted_) return;
  endRaceStarted_ = true;
  Animate(endPass);
  StartCoroutine(EndRaceRoutine());
}

platform::Routine EnemyController::EndRaceRoutine() {
  // Real time keeps this delay running even if game time is slowed or stopped. EndGame then makes
  // Update return early.
  co_await platform::WaitForSecondsRealtime(R().Range(0.1f, 0.3f));
  EndGame = true;
}

// ---------------------------------------------------------------- head turn

void EnemyController::LateUpdate() {
  HeadTurn();
}

void EnemyController::HeadTurn() {
  if (dead() || !(closestDistance < 12.f) || !lookaAtTarget || !head || !headVirtualTarget) return;
  // Last frame's turn is put back over the animated pose; otherwise each small Slerp would start
  // afresh and the head would never get far round.
  head->set_localRotation(lastHeadRotation);
  const Vector3 p = head->position();
  const bool left = lookaAtTarget->position().x < transform()->position().x;
  const Vector3 worldLeft(-1.f, 0.f, 0.f);
  const Vector3 dir = left ? Vector3(0.f, 0.f, -1.f) : Vector3(0.f, 0.f, 1.f);
  const Vector3 up = left ? worldLeft : -worldLeft;
  // This is 1 in line with the target and 0 from one unit sideways. At 0.4 units it is 0.6,
  // shifting the look point 6 units left.
  const float side = 1.f - std::min(std::fabs(lookaAtTarget->position().x - transform()->position().x), 1.f);
  headVirtualTarget->LookAt(p + dir * 100.f + worldLeft * (side * 10.f), up);
  head->set_rotation(platform::math::Slerp(head->rotation(), headVirtualTarget->rotation(), 0.1f));
  lastHeadRotation = head->localRotation();
}

// ---------------------------------------------------------------- the boss's drops

void EnemyController::BossShooting(float dt) {
  bossTimer += dt;
  switch (bossState) {
    case BossState::DelayShooting:
      if (bossTimer > delayBeforeShooting) {
        bossState = BossState::Shooting;
        bossTimer = 0.f;
        shootingObstacleTimer = 0.f;
        counterOfShooting += 1;
      }
      break;
    case BossState::Shooting:
      shootingObstacleTimer += dt;
      // The warning lights one second before a drop: with a rate of 3 it comes on after 2 s.
      if (shootingObstacleTimer > shootingCurrentRate - 1.f && alarmAboutShoot &&
          !alarmAboutShoot->activeSelf())
        alarmAboutShoot->SetActive(true);
      if (shootingObstacleTimer > shootingCurrentRate) {
        shootingCurrentRate = R().Range(shootingRate.x, shootingRate.y);
        shootingObstacleTimer = 0.f;
        if (alarmAboutShoot) alarmAboutShoot->SetActive(false);
        DropObstacle();
      }
      if (bossTimer > shootingTime) {
        // The limit is drawn anew after each round, and the + 1 includes the upper bound. With (2,
        // 3) the boss rests after its second or third round.
        const int rounds =
            R().Range(static_cast<int>(roundOfShooting.x), static_cast<int>(roundOfShooting.y) + 1);
        if (counterOfShooting >= rounds) {
          counterOfShooting = 0;
          bossState = BossState::Rest;
        } else {
          bossState = BossState::DelayShooting;
        }
        bossTimer = 0.f;
        if (alarmAboutShoot) alarmAboutShoot->SetActive(false);
      }
      break;
    case BossState::Rest:
      if (bossTimer > static_cast<float>(restTime)) {
        bossState = BossState::DelayShooting;
        bossTimer = 0.f;
        shootingObstacleTimer = 0.f;
      }
      break;
  }
}

void EnemyController::DropObstacle() {
  if (obstacles.empty() || obstaclePoints.empty()) return;
  const platform::Prefab& templ =
      obstacles[static_cast<size_t>(R().Range(0, static_cast<int>(obstacles.size())))];
  platform::Transform* point =
      obstaclePoints[static_cast<size_t>(R().Range(0, static_cast<int>(obstaclePoints.size())))].get();
  if (templ.empty() || !point) return;
  Manager* manager = Manager::Instance();
  platform::Transform* root = manager ? manager->root.get() : nullptr;
  platform::GameObject* dropped =
      platform::Resources::Instantiate(templ.path, point->position(), platform::math::Identity(), root);
  if (!dropped) return;
  // A bomb keeps whoever dropped it, so it never goes off in the boss's face.
  if (auto* bomb = dropped->GetComponent<EnemyDroppedObstacle>()) bomb->enemyEmitter.Reset(transform());
}

}  // namespace game
