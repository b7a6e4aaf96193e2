#pragma once
// Hit points of anything that can be damaged or destroyed: traffic cars, road obstacles,
// rival riders, the boss and online riders' bikes. Subtracts damage, shows the HUD's
// floating health bar, emits hit particles, thickens a smoke plume as hit points fall,
// relays the local rider's damage to the match server, and on death either wrecks the
// object in place or blows it up (sounds, an effect, slow motion by chance, the run's
// destruction counter and combo).
//
// A death runs once: once the object has died, further damage and further Dead() calls
// count nothing (no second destruction, no second counter or combo). Damage that arrives
// before the object's first frame takes the object's hit points as its full health.
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class PlayerManager;
class EnemyController;

// An authored effect that is either a child of the object ({"$ref": ...}, activated when
// needed) or a template ({"$res": ...}, spawned when needed). Read and written under one
// field name.
template <class T>
struct ChildOrTemplate {
  platform::Ref<T> child;
  platform::Prefab prefab;
  bool empty() const { return !child && prefab.empty(); }

  template <class V>
  void Visit(V& v, const char* name) {
    if constexpr (V::reading) {
      const auto& src = v.source();
      if (!src.is_object()) return;
      auto it = src.find(name);
      if (it == src.end() || it->is_null()) return;
      if (it->is_object() && it->contains("$res"))
        v(name, prefab);
      else
        v(name, child);
    } else {
      if (!prefab.empty())
        v(name, prefab);
      else
        v(name, child);
    }
  }
};

class Health : public platform::Behaviour {
 public:
  enum class Type : int { None = 0, TrafficCar = 1, Obstacle = 2, Enemy = 3, Boss = 4 };
  enum class DestroySFX : int { None = 0, explosionLight = 1, explosionNormal = 2, explosionHeavy = 3 };

  // Objects within this distance of the local bike count as destroyed by the player.
  static constexpr float DestroyCountRange = 12.f;

  // The health `go` is part of (its own or a parent's), or null.
  static Health* Of(platform::GameObject* go);

  Type type = Type::None;
  float health = 100.f;
  float initDefaultHealth = 0.f;  // full hit points, taken at the first frame
  // The rider this object belongs to (bikes only). Its PStatus tells the local rider from
  // a remote one's mirror.
  platform::Ref<PlayerManager> controller;
  bool AddForce = false;      // knocked away by a full destruction; cleared when enabled
  float playerhitSign = 0.f;  // side of the bike's last hit (written by the bike)
  ChildOrTemplate<platform::ParticleSystem> damageParticle;
  std::vector<platform::Ref<platform::ParticleSystem>> damageParticles;
  platform::Ref<platform::GameObject> shadowRoot;
  platform::Ref<EnemyController> enemy;  // the rival on the same object
  ChildOrTemplate<platform::GameObject> obstacleDeadEffect;
  ChildOrTemplate<platform::GameObject> obstacleDestructionEffect;
  DestroySFX destrouAudioFX = DestroySFX::None;
  bool obstacleDestroy = true;
  ChildOrTemplate<platform::ParticleSystem> smokeParticle;
  // The smoke's emission rate (particles per second); the plume's own rate is driven from it.
  float smokeEmission = 0.f;

  // ---------------------------------------------------------------- derived
  bool dead() const { return health <= 0.f; }
  float healthRemainPercent() const;
  float healthLostPercent() const;
  float PlayerHitSign() const;
  // The death has run (Dead); later damage counts nothing.
  bool deathHandled() const { return deathHandled_; }
  // The live smoke plume (instantiated at the first frame), or null.
  platform::ParticleSystem* smoke() const { return smoke_.get(); }
  platform::ParticleSystem* damageParticleSystem() const { return damageParticle_.get(); }

  // ---------------------------------------------------------------- operations
  void Damage(float amount, bool deadSlowMotion, bool fromServer = false);
  void Dead();
  // A rival rider back in the race: full hit points again, and its next death counts.
  void Revive(float hitPoints);
  void DestroyObstacle(bool full);
  // The text an amount travels as ("e20"): invariant, shortest round-trip.
  static std::string AmountText(float amount);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("healthType", type);  // "type" names the component in templates
    v("health", health);
    v("controller", controller);
    damageParticle.Visit(v, "damageParticle");
    v("damageParticles", damageParticles);
    v("shadowRoot", shadowRoot);
    obstacleDeadEffect.Visit(v, "obstacleDeadEffect");
    obstacleDestructionEffect.Visit(v, "obstacleDestructionEffect");
    v("destrouAudioFX", destrouAudioFX);
    v("obstacleDestroy", obstacleDestroy);
    smokeParticle.Visit(v, "smokeParticle");
  }

 private:
  // The first-frame set-up; also run by damage that arrives earlier.
  void FirstFrame();
  bool IsRemoteRider() const;
  bool IsLocalRider() const;
  void SpawnEffect(const platform::Prefab& effect);
  void CountDestroyed();

  bool firstFrameDone_ = false;
  bool deathHandled_ = false;
  platform::Ref<platform::ParticleSystem> damageParticle_;
  platform::Ref<platform::ParticleSystem> smoke_;
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::Health::Type> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"None", "TrafficCar", "Obstacle", "Enemy", "Boss"};
    return n;
  }
};
template <>
struct EnumNames<game::Health::DestroySFX> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"None", "explosionLight", "explosionNormal", "explosionHeavy"};
    return n;
  }
};
}  // namespace platform
