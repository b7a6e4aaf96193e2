/*
 * Keeps an object's hit points and carries out its death. Damage is the main way in: it subtracts
 * the amount, tells the server when the local rider was hit, shows the health bar and particles,
 * and calls Dead at zero. Dead lets one death through until Revive, then DestroyObstacle either
 * removes the object or leaves it as a wreck. FirstFrame must have run before hit points change,
 * because it records the full health that the percentages, the bar and the smoke are measured
 * against.
 */
#include "gameplay/world/Health.h"

#include <charconv>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/RampController.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "ui/hud/HUDPage.h"

NL_REGISTER_COMPONENT(game::Health, "Health");

namespace game {

namespace {

constexpr float kHealthBarSeconds = 2.f;
constexpr int kSmokeFrameStride = 27;
constexpr float kSmokeMaxRate = 40.f;
constexpr float kEffectLifetime = 2.f;

PlayerManager* LocalBike() {
  return PlayerManager::Instance();
}

// CanDoSlow can spend the bike's cool-down, so callers test their other conditions first and ask
// this last.
bool LocalBikeAllowsSlowMotion() {
  PlayerManager* bike = LocalBike();
  return bike && bike->CanDoSlow();
}

// With no local bike nothing is in range, so no destruction is counted.
bool WithinCountRange(const platform::Vector3& position) {
  PlayerManager* bike = LocalBike();
  if (!bike) return false;
  return platform::math::Distance(bike->transform()->position(), position) <= Health::DestroyCountRange;
}

}  // namespace

// ---------------------------------------------------------------------------- derived

Health* Health::Of(platform::GameObject* go) {
  return go ? go->GetComponentInParent<Health>() : nullptr;
}

float Health::healthRemainPercent() const {
  return initDefaultHealth > 0.f ? health / initDefaultHealth : 0.f;
}

// An object with no recorded full health counts as wholly lost, and healthRemainPercent gives 0 to
// match. With 30 left of 120 the two give 0.75 and 0.25.
float Health::healthLostPercent() const {
  return initDefaultHealth > 0.f ? (initDefaultHealth - health) / initDefaultHealth : 1.f;
}

float Health::PlayerHitSign() const {
  // An object facing straight down the road mirrors the sign of the side it was hit from.
  const float yaw = transform()->eulerAngles().y;
  return playerhitSign * (yaw == 0.f ? -1.f : 1.f);
}

std::string Health::AmountText(float amount) {
  char buf[64];
  // Writes the shortest text that reads back as the same float, with a point whatever the locale:
  // 12.5 becomes "12.5" and 10 becomes "10".
  auto res = std::to_chars(buf, buf + sizeof(buf), amount);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

// An object without a controller, such as a plain obstacle, is neither remote nor local: it takes
// damage here and sends nothing.
bool Health::IsRemoteRider() const {
  return controller && controller->isMirror();
}
bool Health::IsLocalRider() const {
  return controller && !controller->isMirror();
}

// ---------------------------------------------------------------------------- life

void Health::OnEnable() {
  // Undoes what DestroyObstacle did to the drift flag and the shadow, for an object that is
  // switched on again. The handled death stays recorded; Revive clears that.
  AddForce = false;
  if (shadowRoot) shadowRoot->SetActive(true);
}

void Health::Start() {
  FirstFrame();
}

void Health::FirstFrame() {
  // Both Start and Damage call this, and whichever comes first does the work. A second pass would
  // take already reduced hit points as full health.
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  initDefaultHealth = health;
  if (EnemyController* rival = gameObject()->GetComponent<EnemyController>()) enemy.Reset(rival);

  if (!damageParticle.prefab.empty()) {
    platform::GameObject* fx = platform::Resources::Instantiate(damageParticle.prefab, transform());
    if (fx) {
      // The effect stays off until the first hit, when Damage switches it on.
      fx->SetActive(false);
      platform::Vector3 p = fx->transform()->localPosition();
      p.y += 1.f;
      fx->transform()->set_localPosition(p);
      damageParticle_.Reset(fx->GetComponentInChildren<platform::ParticleSystem>(true));
      // Gathers the particle systems under the whole object, not just the new effect, and a hit
      // makes them all emit. The smoke prefab is created further down, so it stays out of this
      // list; keep that order.
      damageParticles.clear();
      for (platform::ParticleSystem* ps :
           gameObject()->GetComponentsInChildren<platform::ParticleSystem>(true))
        damageParticles.emplace_back(ps);
    }
  } else if (damageParticle.child) {
    damageParticle_ = damageParticle.child;
    // An authored particle list is kept; the single child is used only when the list is empty.
    if (damageParticles.empty()) damageParticles.push_back(damageParticle.child);
  }

  if (!smokeParticle.prefab.empty()) {
    // Smoke hangs on the first child where there is one, so it follows that part when it moves on
    // its own.
    platform::Transform* mount = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    platform::GameObject* fx = platform::Resources::Instantiate(smokeParticle.prefab, mount);
    if (fx) {
      fx->transform()->set_localPosition(platform::Vector3(0.f, 1.f, -1.f));
      fx->transform()->set_rotation(platform::math::Identity());
      smoke_.Reset(fx->GetComponentInChildren<platform::ParticleSystem>(true));
    }
  } else if (smokeParticle.child) {
    smoke_ = smokeParticle.child;
  }
  if (smoke_) {
    // The authored rate is noted before emission is set to zero, so an undamaged object gives no
    // smoke.
    smokeEmission = smoke_->emissionRate();
    smoke_->set_emissionRate(0.f);
  }
}

void Health::Update() {
  const float dt = platform::Time::deltaTime();
  if (AddForce && controller) {
    platform::Transform* t = transform();
    platform::Vector3 p = t->position();
    // The drift lasts only while the object is ahead of its controller. It slides 2 units a second
    // sideways and runs forward in proportion to game speed: 40 units a second at 120, 20 at 60.
    if (p.z > controller->transform()->position().z) {
      p.x += 2.f * dt * PlayerHitSign();
      p.z += dt * (controller->gameSpeed / 120.f * 40.f);
      t->set_position(p);
      const platform::Vector3 e = t->eulerAngles();
      const platform::Quaternion target = platform::math::Euler(e.x, playerhitSign * 30.f, e.z);
      // Using dt as the blend factor closes a share of the remaining angle each frame, about 2% at
      // 0.02 s, so the turn slows as it nears 30 degrees to the side.
      t->set_rotation(platform::math::Slerp(t->rotation(), target, dt));
    }
  }
  // Smoke is refreshed on every 27th frame, so it may lag a hit slightly. A quarter of the health
  // lost gives floor(0.25 * 40) = 10 particles a second.
  if (smoke_ && platform::Time::frameCount() % kSmokeFrameStride == 0)
    smoke_->set_emissionRate(std::floor(healthLostPercent() * kSmokeMaxRate));
}

// ---------------------------------------------------------------------------- damage

void Health::Damage(float amount, bool deadSlowMotion, bool fromServer) {
  // Hits can land before the object's first frame (a car spawned into the bike): the
  // hit points it has now are its full health.
  FirstFrame();
  // A wreck or a destroyed object has had its death; another hit counts nothing.
  if (deathHandled_) return;

  // The local hit on a mirrored rider only shows the bar; the relayed call comes with fromServer
  // set, passes this test and does the subtraction.
  if (!fromServer && IsRemoteRider()) {
    // A remote rider's hit points change only when the server relays the damage.
    if (HUDPage* hud = HUDPage::Instance()) hud->healthBar.Show(this, initDefaultHealth, kHealthBarSeconds);
    return;
  }

  health -= amount;
  // Sent before the death check, so the hit that kills is reported as well.
  if (IsLocalRider()) UDPServerController::SendReliable(MultiPlayer::EventsKey::Damage, AmountText(amount));

  if (HUDPage* hud = HUDPage::Instance()) hud->healthBar.Show(this, initDefaultHealth, kHealthBarSeconds);

  if (damageParticle_) {
    damageParticle_->gameObject()->SetActive(true);
    // The amount is truncated before it is multiplied: 2.7 emits 20 particles from each system,
    // and anything below 1 emits none.
    const int count = static_cast<int>(amount) * 10;
    for (auto& ps : damageParticles)
      if (ps && count > 0) ps->Emit(count);
  }

  if (health <= 0.f) {
    Dead();
    if (deadSlowMotion && LocalBikeAllowsSlowMotion())
      if (Manager* m = Manager::Instance()) m->SlowMoation(0.05f, 0.5f, 0.2f, false);
    // A killing hit ends here, so a rival plays its hit animation and sound only when it survives.
    return;
  }
  if (enemy) {
    enemy->HitAnimate();
    if (AudioManager* audio = AudioManager::Instance())
      if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.EnemyHit)) clip->PlayOneShot();
  }
}

void Health::Revive(float hitPoints) {
  // The recorded full health is left as it is: reviving with 50 of 100 shows half a bar and smoke
  // at rate 20. Zones and effects changed by a wreck are not put back here.
  health = hitPoints;
  deathHandled_ = false;
}

void Health::Dead() {
  if (deathHandled_) return;
  // Set before the destruction runs, so a further call to Dead from inside it returns at once.
  deathHandled_ = true;
  DestroyObstacle(obstacleDestroy);
}

void Health::CountDestroyed() {
  // Wrecks far from the local bike, such as cars that crash into each other down the road, add
  // nothing to the tally.
  if (!WithinCountRange(transform()->position())) return;
  if (Manager* manager = Manager::Instance()) manager->DestroyedItem(1, gameObject()->name);
}

void Health::SpawnEffect(const platform::Prefab& effect) {
  Manager* manager = Manager::Instance();
  platform::Transform* root = manager ? manager->root.get() : nullptr;
  const platform::Vector3 position = transform()->position() + platform::Vector3(0.f, 0.f, 2.f);
  platform::GameObject* fx =
      platform::Resources::Instantiate(effect.path, position, transform()->rotation(), root);
  if (!fx) return;
  platform::Vector3 p = fx->transform()->position();
  // Close to the origin the effect is pushed on by a tenth of the bike's speed: an object at z 4
  // spawns it at 6, and at speed 100 it moves to 16. From z 10 on it stays where it spawned.
  if (p.z < 10.f) {
    const float speed = LocalBike() ? LocalBike()->gameSpeed : 0.f;
    p.z += speed / 10.f;
    fx->transform()->set_position(p);
  }
  platform::Destroy(fx, kEffectLifetime);
}

void Health::DestroyObstacle(bool full) {
  const float z = transform()->position().z;
  // The draw comes first and the bike's slow-motion cool-down is only spent when slow
  // motion really starts.
  if (platform::UnseededRandom::value() > 0.8f && z > 5.f && z < 20.f && LocalBikeAllowsSlowMotion())
    if (Manager* m = Manager::Instance()) m->SlowMoation(0.05f, 0.3f, 0.2f, false);

  if (shadowRoot) shadowRoot->SetActive(false);

  if (full) {
    AudioManager* audio = AudioManager::Instance();
    if (audio)
      if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.explosion)) clip->PlayOneShot();
    // An authored child effect takes precedence over a prefab, here and in the wreck branch.
    if (obstacleDeadEffect.child)
      obstacleDeadEffect.child->SetActive(true);
    else if (!obstacleDeadEffect.prefab.empty())
      SpawnEffect(obstacleDeadEffect.prefab);
    CountDestroyed();
    // The combo grows for any full destruction, whatever the distance, whereas CountDestroyed
    // checks the range. A wreck adds no combo.
    if (PlayerManager* bike = LocalBike()) bike->AddDestroyCombo();
    AddForce = true;
    if (audio) {
      // This sound plays on top of the random explosion clip; None leaves the clip alone.
      switch (destrouAudioFX) {
        case DestroySFX::explosionHeavy:
          audio->SFX.destroyFX.PlayExplosionHeavy();
          break;
        case DestroySFX::explosionNormal:
          audio->SFX.destroyFX.PlayExplosionNormal();
          break;
        case DestroySFX::explosionLight:
          audio->SFX.destroyFX.PlayExplosionLight();
          break;
        case DestroySFX::None:
          break;
      }
    }
    platform::Destroy(gameObject());
    return;
  }

  // A wreck stays in place: no more ramps off it, and its lethal zones go quiet.
  RampController::DisableIn(gameObject());
  for (DeadCollider* zone : gameObject()->GetComponentsInChildren<DeadCollider>(true))
    if (zone->gameObject() != gameObject()) zone->gameObject()->SetActive(false);
  if (obstacleDestructionEffect.child)
    obstacleDestructionEffect.child->SetActive(true);
  else if (!obstacleDestructionEffect.prefab.empty())
    SpawnEffect(obstacleDestructionEffect.prefab);
  CountDestroyed();
}

}  // namespace game
