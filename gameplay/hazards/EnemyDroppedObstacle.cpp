/*
 * Drives a dropped bomb from spawn to blast. Drop builds it from a template under the run's root,
 * Start records the bike's position and the starting height, and Update then runs one of two
 * motions chosen by newType. Only the newer motion leads to Explode, which deals its damage once
 * and leaves the shrunken object in place for two seconds, so that Update can go on moving the
 * effect. previousHeight and nextHeightTarget carry the bounce from frame to frame, and newTime
 * holds the age.
 */
#include "gameplay/hazards/EnemyDroppedObstacle.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadPackController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(game::EnemyDroppedObstacle, "EnemyDroppedObstacle");

namespace game {

using platform::Vector3;

namespace {
// Seconds that both the effect and the spent bomb last after the blast; the effect is moved from
// the bomb's own Update, so the bomb must not go first.
constexpr float kExplosionLife = 2.f;
}

EnemyDroppedObstacle* EnemyDroppedObstacle::Drop(const platform::Prefab& bomb, const Vector3& position,
                                                 platform::Transform* emitter) {
  Manager* manager = Manager::Instance();
  if (!manager || !manager->root) {
    platform::Log::Error("EnemyDroppedObstacle: no run to drop a bomb into");
    return nullptr;
  }
  if (bomb.empty()) {
    platform::Log::Error("EnemyDroppedObstacle: no bomb template to drop");
    return nullptr;
  }
  platform::GameObject* go = platform::Resources::Instantiate(bomb.path, manager->root.get());
  if (!go) return nullptr;
  go->transform()->set_position(position);
  // The component has to come with the template. An instance without it is destroyed again, so a
  // wrong template leaves no stray object in the run.
  auto* dropped = go->GetComponent<EnemyDroppedObstacle>();
  if (!dropped) {
    platform::Log::Error("EnemyDroppedObstacle: template '" + bomb.path + "' has no EnemyDroppedObstacle");
    platform::Destroy(go);
    return nullptr;
  }
  if (emitter) dropped->enemyEmitter.Reset(emitter);
  return dropped;
}

void EnemyDroppedObstacle::DisableIn(platform::GameObject* go) {
  if (!go) return;
  for (EnemyDroppedObstacle* bomb : go->GetComponentsInChildren<EnemyDroppedObstacle>(true))
    bomb->set_enabled(false);
}

// Falls off in a straight line: with radius 9 and power 25, a bike 4.5 away takes 12.5. The early
// return avoids dividing by a zero radius.
float EnemyDroppedObstacle::BikeDamage(float distance) const {
  if (radiusEffect <= 0.f) return 0.f;
  return std::clamp((radiusEffect - distance) / radiusEffect, 0.f, 1.f) * DamagePower;
}

// The square root keeps damage high until near the edge, which lies at 1.8 radii, beyond the
// bike's. With radius 9 a car at distance 0 takes about 474, and one at 16.2 or farther takes
// nothing.
float EnemyDroppedObstacle::CarDamage(float distance) const {
  if (radiusEffect <= 0.f) return 0.f;
  return 500.f * std::sqrt(std::clamp((1.8f * radiusEffect - distance) / (2.f * radiusEffect), 0.f, 1.f));
}

void EnemyDroppedObstacle::Start() {
  tr.Reset(transform());
  positionX = tr->position().x;
  Manager* manager = Manager::Instance();
  // Taken once, so the older kind steers for where the bike was at this moment and does not follow
  // it afterwards.
  if (manager && manager->player) targetPostition = manager->player->transform()->position();
  randomExplosionTime = platform::UnseededRandom::Range(1.f, 3.f);
  if (!audio) audio.Reset(GetComponent<platform::AudioSource>());
  DatabaseManager* db = DatabaseManager::Instance();
  if (audio && db && db->settings.AudioMute) audio->set_mute(true);
  randomSpeedModifier = static_cast<float>(platform::UnseededRandom::Range(0, 5));
  // The starting height counts as the first top and 0.5 as the resting height, so a bomb that
  // starts above 0.5 begins in the falling branch of UpdateNew.
  previousHeight = tr->position().y;
  nextHeightTarget = 0.5f;
  // Fills in an emitter that neither Drop nor the template gave, so UpdateNew measures its
  // clearance from the world root.
  if (!enemyEmitter && manager && manager->root) enemyEmitter = manager->root;
}

void EnemyDroppedObstacle::Update() {
  const float dt = platform::Time::deltaTime();
  if (!tr) return;
  if (newType)
    UpdateNew(dt);
  else
    UpdateOld(dt);
}

void EnemyDroppedObstacle::UpdateOld(float dt) {
  newTime += dt;
  Vector3 p = tr->position();
  // Height depends on age alone, not on where the bomb was dropped: the bounce stays within 1 /
  // (newTime + 1) above 0.5, so after one second it tops out at 1.0 or lower.
  positionY = std::fabs(std::sin(12.f * newTime) / (newTime + 1.f)) + 0.5f;
  positionX = platform::math::MoveTowards(positionX, targetPostition.x, speedTowardPlayer * dt);
  p.x = positionX;
  p.y = positionY;
  tr->set_position(p);
  // Reads the position back so the roll adds to the bounce just set. x and y are overwritten from
  // the fields on the next frame, so of this step only the z part builds up.
  tr->set_position(tr->position() + tr->forward() * ((randomSpeedModifier + 12.f) * 0.6f * dt));
  if (tr->position().z < -20.f) platform::Destroy(gameObject());
}

void EnemyDroppedObstacle::UpdateNew(float dt) {
  newTime += dt;
  Vector3 p = tr->position();
  p.z -= 0.25f * dt;

  // Bounces that die out: each fall aims at the road, each rise at a sixth of the last top.
  const float h = p.y;
  // previousHeight above the target means falling, otherwise rising. Dropped from 30, the bomb
  // falls to 0.5, climbs to about 5, falls again and next aims for a little over 0.8. Both
  // divisors below stay above zero because the target is at least 0.5.
  if (previousHeight > nextHeightTarget) {
    // The first fall takes the full step of a third of a unit per update; later falls start at 0.3
    // of that and quicken with the share of the height already lost.
    const float f = firstDrop ? 1.f : std::clamp((previousHeight - h) / previousHeight, 0.3f, 1.f);
    p.y = h - f / 3.f;
    if (p.y <= nextHeightTarget) {
      p.y = nextHeightTarget;
      if (previousHeight != 0.5f) bounceCounter += 1;
      // The lower clamp of 0.5 makes the bounce settle: once a sixth of the last top is less than
      // that, the bomb just trembles between 0.5 and about 0.57.
      nextHeightTarget = std::clamp(previousHeight / 6.f, 0.5f, 10.f);
      previousHeight = 0.5f;
    }
  } else {
    firstDrop = false;
    p.y = h + std::clamp((nextHeightTarget - h) / nextHeightTarget, 0.2f, 1.f) / 3.f;
    if (p.y > nextHeightTarget) {
      previousHeight = p.y;
      nextHeightTarget = 0.5f;
    }
  }
  tr->set_position(p);

  rotationTimer -= dt;
  // Spin weakens as the timer runs down or the bomb gets low, and stops once the timer is below
  // zero. A zero axis is skipped because normalising it would give NaN.
  const float spin = dt * std::clamp(rotationTimer * p.y, 0.f, 1.f) * 10.f;
  if (spin != 0.f && glm::length(rotationVector) > 0.f) tr->Rotate(glm::normalize(rotationVector), spin);

  // The height limit keeps the blast near the road. The bomb must also be 1.5 radii from its
  // emitter, 13.5 at radius 9, and then either its random time is up or it is less than 10 ahead
  // of the bike, which includes being behind it.
  if (!exploded && platform::Time::frameCount() % 3 == 0 && p.y < 3.f) {
    Manager* manager = Manager::Instance();
    PlayerManager* bike = manager ? manager->player.get() : nullptr;
    const Vector3 from = enemyEmitter ? enemyEmitter->position() : Vector3(0.f);
    const bool clearOfEmitter = platform::math::Distance(p, from) > 1.5f * radiusEffect;
    const bool near = bike && p.z - bike->transform()->position().z < 10.f;
    if (clearOfEmitter && (newTime > randomExplosionTime || near)) Explode();
  }

  if (explosion) {
    Manager* manager = Manager::Instance();
    const float scroll = manager ? manager->getRealSpeed() : 0.f;
    const float z = explosion->position().z;
    // Moves the effect along its forward axis at a share of the run's speed: none at z 20 or more,
    // half at 12.5, all of it at 5 or less.
    explosion->set_position(explosion->position() +
                            explosion->forward() * (std::clamp((20.f - z) / 15.f, 0.f, 1.f) * scroll * dt));
  }
}

void EnemyDroppedObstacle::Explode() {
  Manager* manager = Manager::Instance();
  const Vector3 at = tr->position();

  if (!explosionTemplate.empty()) {
    RoadPackController* piece = manager ? manager->GetCurrentPlayingRoadPack() : nullptr;
    // The effect hangs on the current road piece if there is one, otherwise on the world root.
    platform::Transform* parent = piece ? piece->transform() : (manager ? manager->root.get() : nullptr);
    if (platform::GameObject* fx = platform::Resources::Instantiate(
            explosionTemplate.path, at, platform::Quaternion(1, 0, 0, 0), parent)) {
      explosion.Reset(fx->transform());
      platform::Destroy(fx, kExplosionLife);
    }
  }
  if (AudioManager* sound = AudioManager::Instance()) sound->SFX.destroyFX.PlayExplosionHeavy();

  PlayerManager* bike = manager ? manager->player.get() : nullptr;
  if (bike && !bike->shieldState && !bike->isDead()) {
    const float damage = BikeDamage(platform::math::Distance(at, bike->transform()->position()));
    bike->HealthCalculate(damage);
    // The added 0.1 gives a small shake even when the bike is out of range and the damage is 0.
    bike_camera::HitShake(*bike, damage + 0.1f, 0.5f);
    if (damage > 1.f) {
      bike_camera::SetExtraLookTarget(*bike, tr.get());
      // Read after HealthCalculate, so it sees the health this blast has left.
      if (bike->playerHealth <= 1.f) bike->SideDeath(gameObject());
    }
  }

  if (manager) {
    for (const auto& ref : manager->CarsObstacles) {
      platform::GameObject* car = ref.get();
      if (!car || car->destroyRequested()) continue;
      Health* health = car->GetComponent<Health>();
      if (!health || health->dead()) continue;
      const float damage = CarDamage(platform::math::Distance(at, car->transform()->position()));
      if (damage > 0.f) health->Damage(damage, false);
    }
  }

  if (GameRaceGroup* race = GameRaceGroup::Instance.get()) {
    for (const auto& ref : race->raceCurrentEnemies) {
      EnemyController* rider = ref.get();
      if (!rider || rider->Boss || rider->dead()) continue;
      const Vector3 rp = rider->transform()->position();
      // Rivals are knocked over whole, without a damage sum: within 1.5 radii and lower than 1
      // above the road, with a coin flip for the side.
      if (platform::math::Distance(at, rp) <= 1.5f * radiusEffect && rp.y < 1.f)
        rider->SideDead(platform::UnseededRandom::value() < 0.5f);
    }
  }

  // Scaling to zero hides the bomb while its Update still runs; the exploded flag then keeps the
  // trigger check from setting off a second blast.
  tr->set_localScale(Vector3(0.f));
  exploded = true;
  // Nothing is left to see once the blast's effect is gone.
  platform::Destroy(gameObject(), kExplosionLife);
}

}  // namespace game
