#pragma once
// A bomb or an obstacle dropped from above by the helicopter or the boss. The older kind
// bounces down to the road, homes sideways on where the bike was and rolls away behind;
// the newer kind bounces to rest and explodes, hurting the bike by distance (a shield
// makes it immune), damaging traffic and knocking nearby rivals over.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace game {

class EnemyDroppedObstacle : public platform::Behaviour {
 public:
  bool newType = false;
  bool explosvie = false;  // authored; not read
  platform::Prefab explosionTemplate;
  platform::Ref<platform::Transform> explosion;
  platform::Ref<platform::Transform> enemyEmitter;  // who dropped it; the world root by default
  float radiusEffect = 9.f;
  float DamagePower = 25.f;
  platform::Ref<platform::Transform> tr;
  platform::Vector3 targetPostition{0.f, 0.f, 0.f};
  float newTime = 0.f;
  float randomExplosionTime = 0.f;
  float positionY = 0.f, positionX = 0.f;
  int32_t bounceCounter = 0;
  platform::Ref<platform::AudioSource> audio;
  platform::Vector3 rotationVector{90.f, 45.f, 0.f};
  float speedTowardPlayer = 2.f;
  float rotationTimer = 2.5f;
  float randomSpeedModifier = 0.f;
  float previousHeight = 0.f, nextHeightTarget = 0.f;
  bool firstDrop = true;
  bool exploded = false;

  // Drops a bomb template at `position` under the world root. `emitter` is who dropped it
  // (the boss passes its own transform so its bombs never blow up in its face); null
  // means the world root. Null (logged) when the template or the run is missing.
  static EnemyDroppedObstacle* Drop(const platform::Prefab& bomb, const platform::Vector3& position,
                                    platform::Transform* emitter = nullptr);
  // Stops every dropped bomb under `go` (an obstacle the bike threw aside carries it off).
  static void DisableIn(platform::GameObject* go);

  // Damage the blast does to the bike at `distance`: 0 at the radius and beyond.
  float BikeDamage(float distance) const;
  // Damage the blast does to a car at `distance` (0 or less: none).
  float CarDamage(float distance) const;

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("newType", newType);
    v("explosvie", explosvie);
    v("explosionTemplate", explosionTemplate);
    v("enemyEmitter", enemyEmitter);
    v("radiusEffect", radiusEffect);
    v("DamagePower", DamagePower);
    v("audio", audio);
    v("rotationVector", rotationVector);
    v("speedTowardPlayer", speedTowardPlayer);
    v("rotationTimer", rotationTimer);
  }

 private:
  void UpdateOld(float dt);
  void UpdateNew(float dt);
  void Explode();
};

}  // namespace game
