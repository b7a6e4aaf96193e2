/*
 * Brings a meteor down onto the controller's own position and sets off its impact. Start finds or
 * creates the flying part, places it away from the target and turns it to face it; Update flies it
 * forward until it passes below height 0, then calls Impact once on the following update. The
 * controller's transform stays the landing point for the shake and the damage, while tr is the
 * part that moves.
 */
#include "gameplay/hazards/MeteoriteController.h"

#include <algorithm>

#include "foundation/audio/AudioTables.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

NL_REGISTER_COMPONENT(game::MeteoriteController, "MeteoriteController");

namespace game {

using platform::Vector3;

namespace {

float BikeZ() {
  Manager* manager = Manager::Instance();
  return manager && manager->player ? manager->player->transform()->position().z : 0.f;
}

}  // namespace

float MeteoriteController::speed() const {
  Manager* manager = Manager::Instance();
  // Without a manager the speed is 0 and the meteor hangs where it is.
  return (manager ? manager->gameVisualSpeed() : 0.f) * speedFactor;
}

void MeteoriteController::Start() {
  platform::Transform* self = transform();
  if (self->childCount() > 0) root.Reset(self->GetChild(0));
  platform::GameObject* flying = nullptr;
  // An existing child that has a parent is used as it is; otherwise the prefab is created under
  // the first child, or under the controller if it has none.
  if (mainTrail.child && mainTrail.child->transform()->parent()) {
    flying = mainTrail.child.get();
  } else if (!mainTrail.prefab.empty()) {
    flying = platform::Resources::Instantiate(mainTrail.prefab.path, root ? root.get() : self);
  }
  if (!flying) {
    platform::Log::Error("MeteoriteController: '" + gameObject()->name + "' has no flying part (mainTrail)");
    // tr is still unset here, so Update returns at once until the object is gone.
    platform::Destroy(gameObject());
    return;
  }
  tr.Reset(flying->transform());
  trailParticle.Reset(flying->GetComponent<platform::ParticleSystem>());
  if (trailParticle) partiStartlife = lifeTime = trailParticle->startLifetime();

  const Vector3 at = self->position();
  // The flying part's own z, read before it is moved, scales the offset: twice the z starts it
  // twice as far out along angleVector. LookAt has to come after this, since Update flies along
  // the forward axis it sets.
  tr->set_position(at + initDistance * angleVector * tr->position().z);
  tr->LookAt(at);

  audio.Reset(gameObject()->AddComponent<platform::AudioSource>());
  DatabaseManager* db = DatabaseManager::Instance();
  audio->set_spatialBlend(1.f);
  if (db && db->settings.AudioMute)
    audio->set_mute(true);
  else
    audio->set_volume(1.f);
  if (platform::AudioClipPtr clip = audiodata::RandomClip(trailSFX)) audio->set_clip(clip);
  audio->set_loop(true);
  audio->set_minDistance(10.f);
  audio->set_maxDistance(50.f);
  audio->Play();

  // The trail hangs in the meteor's own space, which scrolls with the road; the platform
  // knows no parent space, so world space is the nearest that keeps it off the flying part.
  for (platform::ParticleSystem* ps : flying->GetComponentsInChildren<platform::ParticleSystem>(true))
    ps->set_simulationSpace(platform::ParticleSystemSimulationSpace::World);
}

void MeteoriteController::Update() {
  if (!tr) return;
  const float dt = platform::Time::deltaTime();
  if (!grounded) {
    tr->set_position(tr->position() + tr->forward() * (speed() * dt));
    if (tr->position().y < 0.f) {
      for (platform::ParticleSystem* ps :
           tr->gameObject()->GetComponentsInChildren<platform::ParticleSystem>(true)) {
        ps->set_emissionRate(ps->emissionRate() * 0.5f);
        ps->set_startSpeed(-1.f);
      }
      // Snaps the part to its parent's origin, undoing whatever the last step overshot below the
      // road.
      tr->set_localPosition(Vector3(0.f));
      grounded = true;
      // Puts Impact off to the next Update; the flag is cleared there before the call, so it runs
      // once.
      impactPending_ = true;
    }
  } else if (impactPending_) {
    impactPending_ = false;
    Impact();
  }

  const float z = tr->position().z - BikeZ();
  // Once the meteor is level with the bike or behind it, its sound range shrinks with distance: 40
  // to 150 at z 0, 30 to 130 at -10, 0 to 70 at -40. The inner max keeps the far limit from
  // dropping below the near one.
  if (z <= 0.f && audio) {
    audio->set_minDistance(std::max(0.f, z + 40.f));
    audio->set_maxDistance(std::max(audio->minDistance(), 2.f * z + 150.f));
  }
  if (z < -50.f) platform::Destroy(gameObject());
}

void MeteoriteController::Impact() {
  if (trailParticle) {
    trailParticle->set_emissionRate(0.f);
    trailParticle->Stop();
  }
  if (audio) {
    // Ends the looping flight sound first; the explosion clip is then played once through the same
    // source.
    audio->Stop();
    audio->set_minDistance(40.f);
  }
  const float shrink = platform::Time::deltaTime();
  tr->set_localScale(tr->localScale() - Vector3(shrink));
  if (!explosionFX.empty())
    platform::Resources::Instantiate(explosionFX.path, tr->position(), platform::Quaternion(1, 0, 0, 0),
                                     transform());
  if (audio)
    if (platform::AudioClipPtr clip = audiodata::RandomClip(explosionlSFX)) audio->PlayOneShot(clip);
  exploded = true;

  const float ahead = transform()->position().z - BikeZ();
  if (ahead >= 0.f && ahead < 40.f)
    if (CameraController* cam = CameraController::Instance())
      cam->CameraHitShake((40.f - ahead) / 10.f, (40.f - ahead) / 20.f);
  Manager* manager = Manager::Instance();
  // Traffic is hurt just when the landing point is still ahead of the bike. Each living car within
  // 20 takes a flat 100, with no falloff.
  if (ahead > 0.f && manager) {
    const Vector3 at = transform()->position();
    for (const auto& ref : manager->CarsObstacles) {
      platform::GameObject* car = ref.get();
      if (!car || car->destroyRequested()) continue;
      Health* health = car->GetComponent<Health>();
      if (health && !health->dead() && platform::math::Distance(at, car->transform()->position()) < 20.f)
        health->Damage(100.f, false);
    }
  }
}

}  // namespace game
