#pragma once
// The configurable trigger volume on the road: every pick-up (shield, coin, nitro, health,
// special move, special brake, collect item), the road-width change zone, the time-trial
// toll check point, the finish line and the overtake sensor. The first kind that is set
// acts when a bike ("Player") enters; rivals ("Enemy") take some kinds; the overtake
// sensor reacts to a traffic car ("Car") leaving it.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class BoxCollider;
class Collider;
}  // namespace platform

namespace game {

class PlayerManager;
class RoadPackController;

class TriggerController : public platform::Behaviour {
 public:
  static inline const std::string PLAYER = "Player";
  static inline const std::string ENEMY = "Enemy";
  static inline const std::string CAR = "Car";

  bool reUsable = false;
  int weight = 1;
  int lenght = 5;
  bool shield = false;
  platform::Prefab shieldReciveVfx;
  bool specialMovement = false;
  platform::Prefab specialMovementVfx;
  bool specialBrake = false;
  platform::Prefab specialBrakeVfx;
  bool nitro = false;
  bool randomEnabled = false;
  bool syncRaceEnabled = false;
  int nitroPower = 0;
  int nitroTime = 0;
  float nitroParticleDuration = 0.f;
  platform::Color nitroParticleColor;
  platform::Prefab nitroReciveVfx;
  bool health = false;
  platform::Prefab healthoReciveVfx;
  int healthAmount = 0;
  bool destroyItem = false;
  bool coin = false;
  platform::Prefab coinRecieveVfx;
  int coinAmount = 0;
  bool collectItem = false;
  std::string collectItemIcon;
  platform::Prefab collectItemRecieveVfx;
  bool gem = false;
  platform::Prefab gemRecieveVfx;
  int gemAmount = 0;
  bool roadWidthChange = false;
  platform::Ref<RoadPackController> newRoadPack;         // run time: the piece of this zone
  platform::Vector3 previousRoadPackParameter{0, 0, 0};  // run time: limits at entry
  float roadLoclZscale = 1.f;                            // run time
  bool roadWidthFlag = false;                            // run time: the local bike is inside
  bool checkPoint = false;
  bool endPackRoad = false;
  bool RunAnimate = false;
  platform::Ref<platform::Animator> animtorObject, animtorObjectExt;
  platform::Prefab animationIntroVFX;
  bool SFX = false;
  platform::AudioClipPtr sfxSound;
  bool slowMotion = false;
  float timerStart = 0.f, timerEnd = 0.f, slowValue = 1.f;
  bool overTake = false;
  platform::Ref<PlayerManager> player;                 // run time
  platform::Ref<platform::Transform> playerTransform;  // run time
  platform::Ref<platform::BoxCollider> colliderBox;    // run time
  bool isPlayer = false;                               // run time

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // The steps of a contact (public for the owners of the kinds and for tests).
  void Shield(bool local);
  void Coin(bool local);
  void CollectItem();
  void SpecialMovement(bool local);
  void SpecialBrake(bool local);
  void HealthSpell(bool local);
  void Nitro(bool local);
  void ChangeLaneWdithCheck();
  void CheckPointTimeTrial();
  void EndMultiPlayerGameRaceGroup();
  void EndGameRaceGroup();
  void SlowProcces();
  void AnimateProcess();
  void EnemyNitroProcces(platform::GameObject* rival);
  void EnemySpecialMoveProcces(platform::GameObject* rival);
  void EnemySpecialBrakeProcces(platform::GameObject* rival);
  void EnemyHealthProcces(platform::GameObject* rival);
  void EnemyShieldProcces(platform::GameObject* rival);
  void EnemyRaceProcess(platform::GameObject* rival);
  void SetEnemyMoveMentLimited(platform::GameObject* rival);
  void SetPlayerMoveMentLimited();
  // The road-width blend at the bike's position: t 0 at the zone's start, 1 at its end.
  void SetPlayerMoveMentLimitedRational();
  void OverTake(platform::Collider& car);
  // An effect one metre ahead of the trigger (world forward), unrotated; none for a
  // missing template. With `parent`, parented to it.
  platform::GameObject* InstansiateVFX(const platform::Prefab& vfx, platform::Transform* parent = nullptr);
  void DestroyMe();
  void EventCatchAnimator();

  template <class V>
  void Fields(V& v) {
    v("reUsable", reUsable);
    v("weight", weight);
    v("lenght", lenght);
    v("shield", shield);
    v("shieldReciveVfx", shieldReciveVfx);
    v("specialMovement", specialMovement);
    v("specialMovementVfx", specialMovementVfx);
    v("specialBrake", specialBrake);
    v("specialBrakeVfx", specialBrakeVfx);
    v("nitro", nitro);
    v("randomEnabled", randomEnabled);
    v("syncRaceEnabled", syncRaceEnabled);
    v("nitroPower", nitroPower);
    v("nitroTime", nitroTime);
    v("nitroParticleDuration", nitroParticleDuration);
    v("nitroParticleColor", nitroParticleColor);
    v("nitroReciveVfx", nitroReciveVfx);
    v("health", health);
    v("healthoReciveVfx", healthoReciveVfx);
    v("healthAmount", healthAmount);
    v("destroyItem", destroyItem);
    v("coin", coin);
    v("coinRecieveVfx", coinRecieveVfx);
    v("coinAmount", coinAmount);
    v("collectItem", collectItem);
    v("collectItemIcon", collectItemIcon);
    v("collectItemRecieveVfx", collectItemRecieveVfx);
    v("gem", gem);
    v("gemRecieveVfx", gemRecieveVfx);
    v("gemAmount", gemAmount);
    v("roadWidthChange", roadWidthChange);
    v("checkPoint", checkPoint);
    v("endPackRoad", endPackRoad);
    v("RunAnimate", RunAnimate);
    v("animtorObject", animtorObject);
    v("animtorObjectExt", animtorObjectExt);
    v("animationIntroVFX", animationIntroVFX);
    v("SFX", SFX);
    v("sfxSound", sfxSound);
    v("slowMotion", slowMotion);
    v("timerStart", timerStart);
    v("timerEnd", timerEnd);
    v("slowValue", slowValue);
    v("overTake", overTake);
  }
};

}  // namespace game
