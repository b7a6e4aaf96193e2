#pragma once
// The gameplay state of one motorbike during a run: speed and top speed, throttle and
// brake, the side speed the steering uses, nitro and shield state, hit points, the wheelie
// state and the shape of its collider; what happens when it touches something (damage,
// push-off, shield smashes, head-on and side deaths), the melee hit action with the
// equipped weapon and the combo counters.
//
// The bike never moves forward: the run manager scrolls the world backwards by its speed
// and the steering (PlayerControllerSmooth) moves it sideways and up and down. One sits on
// every bike of a run (the local bike of the game scene; in an online race one mirror per
// remote rider). Only the local bike registers as `instance`.
//
// Code: PlayerManager.cpp (creation, init, frame update, speed, brake, collider),
// PlayerContacts.cpp (contacts, damage, deaths), PlayerHitAction.cpp (hit action, combos),
// PlayerNitro.cpp (nitro and exhaust flames), PlayerShield.cpp (shield), PlayerWheelie.cpp
// (wheelie special move), PlayerHealing.cpp (healing), PlayerAnimation.cpp (rider
// animator), PlayerSound.cpp (engine and effect sounds), PlayerHeadLook.cpp (head look).
#include <memory>
#include <string>
#include <vector>

#include "gameplay/player/PlayerStatus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
class Animator;
class Material;
class Rigidbody;
class CapsuleCollider;
class Collider;
class ParticleSystem;
class MeshRenderer;
class AudioSource;
struct Collision;
struct ContactPoint;
}  // namespace platform

namespace game {

class PlayerControllerSmooth;
class Health;

class PlayerManager : public platform::Behaviour {
 public:
  // Combo counters and cool-downs (authored with the bike). Game time is the engine's
  // scaled time since the app started.
  struct TimerClass {
    float overTakeRate = 2.f;
    int counterOverTake = 0;
    float lastOverTakeTime = 0.f;
    float RampSlidingRate = 2.f;
    int counterRampSliding = 0;
    float lastRampSlidingTime = 0.f;
    float nitroRate = 2.f;
    int counterNitro = 0;
    float lastNitroTime = 0.f;
    float slowMoationRate = 20.f;
    float lastSlowTime = 0.f;
    float specialMovementRate = 3.f;
    float lastSpecialMovement = 0.f;
    float destroyRate = 2.f;
    int counterDestroy = 0;
    float lastDestroyTime = 0.f;

    void AddComboOverTake(float now);
    void AddRampJumping(float now);
    void AddComboNitro(float now);
    void AddComboDestroy(float now);
    void UpdateOverTake(float now);
    void UpdateRampSliding(float now);
    void UpdateNitro(float now);
    void UpdateDestroy(float now);
    std::string msgOverTake() const;
    std::string msgRamp() const;
    std::string msgDestroy() const;
    bool CanDoSlow(float now);
    bool CanDoSpecial(float now);

    template <class V>
    void Fields(V& v) {
      v("overTakeRate", overTakeRate);
      v("RampSlidingRate", RampSlidingRate);
      v("nitroRate", nitroRate);
      v("slowMoationRate", slowMoationRate);
      v("lastSlowTime", lastSlowTime);
      v("specialMovementRate", specialMovementRate);
      v("lastSpecialMovement", lastSpecialMovement);
      v("destroyRate", destroyRate);
    }
  };

  // Death types the analytics receive.
  enum class DeathMode : int { Front = 0, Side = 1, Oil = 2 };

  // ---------------------------------------------------------------- statics
  static inline platform::Ref<PlayerManager> instance;  // the local bike
  static PlayerManager* Instance() { return instance.get(); }
  static inline bool stopSFX = true;  // pause pop-up flag; the bike does not read it
  static constexpr float shieldTimeConst = 5.f;
  static constexpr float SolidObstacleDamage = 4.f;
  static constexpr const char* TRAFFICCAR = "Car";
  static constexpr const char* ENEMYTAG = "Enemy";
  static constexpr const char* RAMPTAG = "Ramp";
  static constexpr const char* BOSSOBSTACLE = "BossObstacle";
  static constexpr const char* PLAYERTAG = "Player";
  static constexpr const char* GuardRail = "GuardRail";

  // ---------------------------------------------------------------- state, speed, input
  PlayerStatus PStatus = PlayerStatus::Player;  // from the rider's network face on creation
  platform::Ref<PlayerControllerSmooth> controllerSmooth;
  bool GhostMode = false;                      // collisions ignored (0.1 s after a continue)
  platform::Ref<platform::Animator> animator;  // set by the visuals
  bool StartWheelee = false;
  platform::Ref<platform::Transform> visualEffectRoot;
  float gameSpeed = 0.f;  // speedometer units
  platform::Ref<platform::Transform> frontLight;
  std::shared_ptr<platform::Material> frontLightMaterial;  // authored or set by the visuals
  platform::Ref<platform::Rigidbody> m_rigidbody;
  platform::Ref<platform::CapsuleCollider> capsuleCollider;
  platform::Ref<platform::Transform> tr;
  float playerMaxSpeed = 0.f;
  float palyerSpeedMaxConst = 0.f;
  float playerAcceleration = 0.2f;  // authored: speed per 1/60 s of throttle
  bool inputAcceleration = false;   // throttle held (the HUD)
  bool inputCachedAcceleration = false;
  float acceleration = 0.f;
  bool RaceEndStop = false;
  bool RaceEndExit = false;
  int SideEndExit = 0;
  float speedSideMax = 13.f;
  float speedSideMin = 7.f;
  float speedSideCurrent = 7.f;
  float jumpFactor = 1.f;
  bool autoAccelerate = false;
  bool Ready = false;
  platform::AnimationCurve jumpingCurve;
  float playerWidth = 0.8f;
  float playerLenght = 2.2f;
  float playerHeight = 2.f;
  float playerBodyPower = 0.f;
  float motorBodyPower = 0.f;
  float hitActionRaduis = 0.f;
  int hitAnimationIndex = 0;
  platform::Vector3 capsuleColliderCenter{0.f, 0.f, 0.f};
  float capsuleColliderRadius = 0.5f;
  bool slidingstate = false;
  bool checkPoint = false;
  float checkingOnTheAirTime = 0.f;
  bool checkingOnTheAirFlag = false;
  bool maleGender = true;
  bool jumpingState = false;
  bool rampState = false;
  bool changingWeidthState = false;
  float brakePowerConst = 0.f;
  float brakePower = 0.f;
  bool isBraking = false;
  bool heavyBrakeAnimate = true;
  float brakeFactor = 1.f;
  float playerHealth = 100.f;
  TimerClass timer;

  // ---------------------------------------------------------------- nitro, shield, wheelie
  platform::Ref<platform::GameObject> nitroVisualEffect;
  platform::Ref<platform::ParticleSystem> nitroTrailParticle;
  float nitroTrailEmit = 0.f;
  float nitroDefaultPower = 10.f;
  float nitroDefaultDuration = 7.f;
  float nitroTimer = 0.f;
  float nitroCurrentPower = 0.f;
  bool nitroState = false;
  bool nitroCoolingDownState = false;
  int nitroCounter = 0;
  platform::Prefab nitroParticleTemplate;  // one exhaust flame
  platform::Color nitroColor1{0.3f, 0.6f, 1.f, 1.f};
  platform::Color nitroColor2{0.7f, 0.3f, 1.f, 1.f};
  platform::Color nitroColor3{1.f, 0.3f, 0.2f, 1.f};
  std::vector<platform::Ref<platform::Transform>> nitroTransforms;  // the model's exhausts
  std::vector<platform::Ref<platform::ParticleSystem>> nitroParticles;
  float nitroParticleEmmision = 15.f;
  float nitroParticleSpeed = 1.f;
  platform::Color nitroParticleColor{1.f, 1.f, 1.f, 1.f};
  platform::Ref<platform::GameObject> shieldVisualEffect;
  platform::Ref<platform::MeshRenderer> shieldVisualColor;
  platform::Ref<platform::ParticleSystem> shieldVisualParticle;
  platform::Color shieldFirstColor{0.f, 0.f, 1.f, 1.f};
  platform::Color shieldSecondColor{1.f, 0.f, 1.f, 1.f};
  float shieldTime = 3.f;
  bool shieldState = false;
  int shieldActivateCount = 0;
  platform::Ref<platform::Transform> WheeleRampRoot;
  int WheeleRampLength = 20;
  bool WheeleRampaingState = false;
  bool SpecialMovementState = false;
  platform::Ref<platform::GameObject> healthVisualEffect;

  // Power-ups started in the current run (a continue keeps counting), for the headless
  // runner's summary: nitro pick-ups (a stacked one counts), shields, heals.
  int nitroStarts = 0;
  int shieldStarts = 0;
  int healStarts = 0;

  // ---------------------------------------------------------------- rider look and sound
  float randomIdleTimer = 0.f;
  bool normalAccCheck = true;
  bool maxAccCheck = false;
  platform::Ref<platform::GameObject> audioRoot;  // switched off to mute the bike
  platform::AudioMixerPtr mixer;
  platform::Ref<platform::AudioSource> idleAccelerateSource;
  platform::Ref<platform::AudioSource> normalAccelerateSource;
  std::string normalAccAudioClip;  // the vehicle's engine clips, by name
  platform::Ref<platform::AudioSource> maxAccelerateSource;
  std::string maxAccAudioClip;
  platform::Ref<platform::AudioSource> AccidentSource;
  std::vector<platform::AudioClipPtr> heavyAccidentAudioClip, lightAccidentAudioClip, brokenAudioClip;
  platform::Ref<platform::AudioSource> brakeSource;
  std::vector<platform::AudioClipPtr> brakeAudioClip;
  platform::Ref<platform::AudioSource> nitroSource;
  std::vector<platform::AudioClipPtr> nitroAudioClip;
  platform::Ref<platform::AudioSource> hornSource;
  std::vector<platform::AudioClipPtr> hornAudioClip;
  platform::Ref<platform::AudioSource> slidingSource;
  std::vector<platform::AudioClipPtr> slidingAudioClip;
  platform::Ref<platform::AudioSource> jumpSource;
  std::vector<platform::AudioClipPtr> jumpAudioClip;
  platform::Ref<platform::AudioSource> slowMoationSource;
  std::vector<platform::AudioClipPtr> slowMoationAudioClip;
  platform::Ref<platform::AudioSource> hitSource;
  std::vector<platform::AudioClipPtr> hitAudioClip;
  platform::Ref<platform::AudioSource> shieldSource;
  platform::Vector3 headLookOffset{0.f, -90.f, -60.f};
  platform::Ref<platform::Transform> head;  // the bone "Bip Head"
  platform::Ref<platform::Transform> headLookTarget;
  platform::Ref<platform::Transform> headVirtualTarget;
  float headLookTimer = 0.f;
  platform::Quaternion lastLookRotation{1.f, 0.f, 0.f, 0.f};
  platform::Ref<platform::Transform> shadow;

  // ---------------------------------------------------------------- contacts, hit action
  bool carHit = false;
  int hitSign = 0;  // 0 head-on, 1 right, -1 left, -2 rear
  platform::Ref<Health> collidedHitHealth;
  float hitMomentTime = 0.f;
  platform::Ref<platform::Transform> hitLastCollision;
  std::vector<platform::Ref<platform::GameObject>> hitTriggedObject;
  platform::Ref<Health> targetEnemy;
  float hitTriggedTimer = 0.f;
  bool hitActionState = false;
  platform::RoutineHandle hitactionReset;
  bool hitLaughAfter = false;
  bool leftSideCheck = false;
  float hitTrailFXTime = 0.f;
  bool hitTrailFXFlag = false;
  platform::Prefab hitActinSplashFX;
  platform::Prefab hitDeathSplashFX;
  platform::Prefab hitBossSplashFX;
  platform::Prefab hitTrafficSplashFX;
  platform::Prefab TrafficCarCrashAnim;

  // What ended the bike's run, for the headless runner's summary: "" while alive,
  // "head-on" or "side" (or "oil", "remote"), and the name of the object (or "" for none).
  std::string deathKind;
  std::string deathCause;

  // ---------------------------------------------------------------- properties
  float speedMaxPercent() const;
  int playerMinSpeed() const;  // integer part of half the run's top speed
  float addForceAmount() const { return 100.f - motorBodyPower; }
  bool isDead() const { return playerHealth <= 0.f; }
  bool isMirror() const { return PStatus == PlayerStatus::Network; }

  // ---------------------------------------------------------------- lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  void init(bool continueState);
  void ResetPlayer();

  // ---------------------------------------------------------------- speed, brake, health
  void SpeedProcces();
  float SpeedProccesPredict(float speed);
  float SpeedProccesDistancePeriod(float speed, float periodTime);
  void Brake();
  void BrakeProcces(float power);
  void HealthCalculate(float damage);
  void DecreaseSpeed(float Firiction);
  void SetPlayerPos(float x, float z);
  void SetPlayerSliding(bool value);
  void SetColliderCenter();
  void SetPlayerFrontLight(platform::Transform* light);
  void SetLightOn(bool on, const platform::Color& color);
  void ShadowInit(platform::Transform* shadowTransform);
  void SetVisualParent(platform::Transform* parent);

  // ---------------------------------------------------------------- nitro (PlayerNitro.cpp)
  // Starts a nitro, or stacks it onto the running one: `power` (speed over the top speed;
  // 0 takes nitroDefaultPower) for `timer` seconds (0: nitroDefaultDuration).
  void NitroProcces(int power, int timer);
  // Per frame while nitro runs: the time runs down and the nitro ends.
  void NitroUsageCounter();
  // The visuals hand over the model's exhausts; one flame is built on each.
  void ExhostEffectInit(const std::vector<platform::Transform*>& exhausts);
  // Exhaust flames on (nitro colours while nitro runs, grey on the throttle) or off.
  void NitroParticle(bool Enable);
  // The nitro streak that follows the local bike, on or off.
  void StreakEffect(bool on);

  // ---------------------------------------------------------------- shield (PlayerShield.cpp)
  // Starts the shield or stacks `count` more onto it (each adds strength and a second).
  void UseShield(int count);
  void ShieldActive(bool value);
  // Per frame while the shield is on.
  void ShieldCounter();

  // ---------------------------------------------------------------- wheelie (PlayerWheelie.cpp)
  // Arms the wheelie special move for 2 s.
  void SpecialMovementMode();
  // A collision while armed: the wheelie ramp drops in front of the bike.
  void SpecialMovementWheele();

  // ---------------------------------------------------------------- healing (PlayerHealing.cpp)
  void HealthSpell(float healthAmount);
  // The healing effect for 1 s of real time.
  void HealthVisualEffect();

  // ---------------------------------------------------------------- rider animation (PlayerAnimation.cpp)
  // Playback speed by the bike's speed, then the trigger `StateName` unless the run has finished.
  void AnimatePlayer(const std::string& StateName);
  void IdleAnimate();
  // The steering's turn input for the rider animation.
  void TurnAnimate(float dir);
  void NitroAnimate(bool nitro);
  void ShieldAnimate();
  void FastBrakeAnimate();
  void HeavyBrakeAnimate();
  void DamageAnimate();
  void SetInGameVictoryAnimate();
  void EvectCatchAnimate();
  void SimpleJumpAnimate(bool Jump);
  void SpecialJumpAnimate(bool Jump);
  void GarageIdleAnimate(bool value);
  void DeathFrontAnimate();
  void DeathSideAnimate(bool leftSide);
  void OilDeathAnimate();
  // The time-trial toll: a random check-point pose, the check-point view, the steering locked.
  void TollAnimate();
  void EndRace();
  void SetEndRace(bool value);
  void SlidingAnimate(bool Sliding);
  // "IdleRand" = a random idle pose, 0 or 1.
  void SetRandomAnimForIdle();

  // ---------------------------------------------------------------- sounds (PlayerSound.cpp)
  void NitroSFX(bool play);
  void FastBrakeSFX(bool Play);
  void NormalOrMaxAccAudioPlay(float transitionTime);
  void JumpSFX(bool Play);
  void FrontDeathSFX();
  void SideDeathSFX();
  void OilEmptySFX();
  void SlidingSFX(bool Play);
  void SlowMoationSFX(bool Play);
  void HitSFX();
  void StopSFX();
  void MuteMixer(bool value);
  void IdleAccSFX();
  void NormalAccSFX(bool Play);
  void MaxAccSFX(bool Play);
  // The bike's mixer moves to `snapshot` over `seconds` of real time.
  void MixerSnapshot(const char* snapshot, float seconds);
  // The engine sound of one running frame.
  void EngineSoundUpdate();
  // The engine clips by name (the vehicle's), loaded now.
  void SetEngineClips(const std::string& normal, const std::string& max);
  // Where the normal engine clip starts: the share of top speed in seconds, kept inside the clip.
  float NormalAccStartTime() const;

  // ---------------------------------------------------------------- contacts and deaths
  int ComputeCollsionSideHit(const platform::Vector3& contactPoint) const;
  void Damage(platform::GameObject* collidedObject, int sign, float deltaVelocity);
  void PushFromObstacle(const platform::Collision& collision, float pushPower);
  void ThroughOutObstacles(platform::Transform* obstacle, int healthType);
  void FrontDead(platform::GameObject* collidedObj);
  void SideDeath(platform::GameObject* collidedObj);
  void MultiPlayerDead();
  void OilDeath();
  void GameOver();
  // The reason reported for a death: the first name within 8 levels up that holds two
  // separators, cut before the second one ("A_B_C" -> "A_B"); "" for none.
  static std::string DeathReason(platform::GameObject* collided);

  // ---------------------------------------------------------------- hit action
  void HitActionCheck();
  void HitActionAnimation(int hitIndex, bool sideLeft);
  void HitActionDamage(platform::GameObject* target, float hitPower);
  platform::Routine HitActionReset(float delay);
  platform::Routine LaughAfterHit(bool value);
  // On the target's own device: another rider's weapon hit this (local) bike with
  // `hitPower`. Costs (100 - body power) / 100 x power / (shield count + 1) of this bike's
  // hit points; at zero, a side death caused by the attacker's bike.
  void ApplyRemoteMeleeHit(float hitPower, platform::GameObject* attacker);

  // ---------------------------------------------------------------- combos, cool-downs
  void AddOverTakeCombo();
  void AddRampSlidingCombo();
  void AddDestroyCombo();
  void AddNitroCombo();
  bool CanDoSlow();
  bool CanDoSpecialMovement();

  template <class V>
  void Fields(V& v) {
    v("visualEffectRoot", visualEffectRoot);
    v("playerAcceleration", playerAcceleration);
    v("speedSideMax", speedSideMax);
    v("speedSideMin", speedSideMin);
    v("jumpingCurve", jumpingCurve);
    v("playerWidth", playerWidth);
    v("playerLenght", playerLenght);
    v("playerHeight", playerHeight);
    v("timer", timer);
    v("nitroVisualEffect", nitroVisualEffect);
    v("nitroDefaultPower", nitroDefaultPower);
    v("nitroDefaultDuration", nitroDefaultDuration);
    v("nitroParticleTemplate", nitroParticleTemplate);
    v("nitroColor1", nitroColor1);
    v("nitroColor2", nitroColor2);
    v("nitroColor3", nitroColor3);
    v("shieldVisualEffect", shieldVisualEffect);
    v("shieldVisualColor", shieldVisualColor);
    v("shieldVisualParticle", shieldVisualParticle);
    v("shieldFirstColor", shieldFirstColor);
    v("shieldSecondColor", shieldSecondColor);
    v("WheeleRampRoot", WheeleRampRoot);
    v("WheeleRampLength", WheeleRampLength);
    v("healthVisualEffect", healthVisualEffect);
    v("mixer", mixer);
    v("idleAccelerateSource", idleAccelerateSource);
    v("normalAccelerateSource", normalAccelerateSource);
    v("maxAccelerateSource", maxAccelerateSource);
    v("AccidentSource", AccidentSource);
    v("heavyAccidentAudioClip", heavyAccidentAudioClip);
    v("lightAccidentAudioClip", lightAccidentAudioClip);
    v("brokenAudioClip", brokenAudioClip);
    v("brakeSource", brakeSource);
    v("brakeAudioClip", brakeAudioClip);
    v("nitroSource", nitroSource);
    v("nitroAudioClip", nitroAudioClip);
    v("hornSource", hornSource);
    v("hornAudioClip", hornAudioClip);
    v("slidingSource", slidingSource);
    v("slidingAudioClip", slidingAudioClip);
    v("jumpSource", jumpSource);
    v("jumpAudioClip", jumpAudioClip);
    v("slowMoationSource", slowMoationSource);
    v("slowMoationAudioClip", slowMoationAudioClip);
    v("hitSource", hitSource);
    v("hitAudioClip", hitAudioClip);
    v("shieldSource", shieldSource);
    v("headLookOffset", headLookOffset);
    v("hitActinSplashFX", hitActinSplashFX);
    v("hitDeathSplashFX", hitDeathSplashFX);
    v("hitBossSplashFX", hitBossSplashFX);
    v("hitTrafficSplashFX", hitTrafficSplashFX);
    v("TrafficCarCrashAnim", TrafficCarCrashAnim);
  }

 private:
  platform::Routine StartRoutine();
  platform::Routine GhostTimer();
  platform::Routine TriggerExitRoutine(platform::Ref<platform::GameObject> other, std::string tag);
  void UpdateInput(float dt);
  void UpdateOnAir(float dt);
  void UpdateCollisionWindow(float dt);
  void UpdateCombos();
  // The steps of HitActionCheck: the weapon trail, the choice of a target, the strike.
  void HitTrailUpdate(platform::Animator* anim);
  void HitActionChooseTarget();
  void HitActionStrike(float now, platform::Animator& anim);
  void RaceEndUpdate(float dt);
  // The bike's sound sources: the audio root (muted with the AudioMute setting).
  void InitAudioRoot(bool mute);
  platform::Routine WheelieTimer();
  platform::Routine WheeleRampRoutine();
  platform::Routine HealthVisualRoutine();
  platform::Routine TollRoutine();
  platform::Routine GarageIdleRoutine();
  void HeadLookUpdate(float dt);
  // True when the game manager has finished the run (or there is no run).
  bool RunFinished() const;
  // A jump, slide or slow-motion sound: on, a random clip of `clips` on `source` with the mix at
  // `snapshot`; off, the mix goes back to the nitro, or to the engine over `backSeconds`.
  void EffectSFX(bool play, platform::AudioSource* source, const std::vector<platform::AudioClipPtr>& clips,
                 const char* snapshot, float backSeconds);
  // A crash: a random clip of `clips` on the accident source under the accident mix.
  void AccidentSFX(const std::vector<platform::AudioClipPtr>& clips);
  // Whether this is the local bike of an online race (its actions go to the match server).
  bool SendsActions() const;
  platform::AudioClipPtr normalAccClip_, maxAccClip_;
  bool startWheeleeDone_ = false;
};

}  // namespace game
