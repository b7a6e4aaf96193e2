#pragma once
// One computer rider: a rival of a race, the single bot of a race against a bot, or, with
// `Boss`, the boss of a Boss match. The race controller instantiates it under the world root
// and configures it; from then on it rides by itself: it keeps to a grid of half-lane
// points and changes lanes when its way is blocked or now and then, sets its speed by a
// catch-up model that reacts to the bike, strikes the bike or another rival with its melee
// weapon when close, dies on contact with traffic, lethal zones, bombs or the bike's weapon,
// and comes back to life behind the bike. The boss also runs a cycle of drops (obstacles and
// bombs) and keeps pace with the bike.
//
// "z" in this file is the rider's world z less the bike's: the bike stays near the origin
// and the world root streams past it.
//
// Every draw comes from `rng` when one is given (tests), else from the unseeded generator.
// Code: EnemyController.cpp (life, lanes, speed, motion), EnemyCombat.cpp (target scan,
// melee, contacts, deaths, revive, finish, the boss cycle).
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "foundation/data/WeaponClass.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

namespace platform {
class Animator;
class TextMesh;
class AudioSource;
class SkinnedMeshRenderer;
class ParticleSystem;
class Collider;
struct Collision;
}  // namespace platform

namespace game {

class PlayerManager;
class GameRaceGroup;
class Health;

class EnemyController : public platform::Behaviour {
 public:
  enum class BossState : int { DelayShooting = 0, Shooting = 1, Rest = 2 };

  // Animator names.
  static constexpr const char* hit = "Damage";
  static constexpr const char* nos = "Nitro_A";
  static constexpr const char* heavyBrake = "FastBrake";
  static constexpr const char* fastBrake = "TurnBack";
  static constexpr const char* turnRight = "TurnRight";
  static constexpr const char* turnLeft = "TurnLeft";
  static constexpr const char* jump = "Simple_jump";
  static constexpr const char* eventCatch = "Event";
  static constexpr const char* idle = "Idle";
  static constexpr const char* DeathFront = "Accident_Front";
  static constexpr const char* DeathSide = "Accident_Side";
  static constexpr const char* IsDEAD = "IsDead";
  static constexpr const char* sideDeath = "DeadShooting";
  static constexpr const char* shieldAnim = "Shield";
  static constexpr const char* slideRight = "SlideRight";
  static constexpr const char* slideLeft = "SlideLeft";
  static constexpr const char* endPass = "EndStop_Enemy";
  static constexpr const char* escape1 = "Escape1";
  static constexpr const char* escape2 = "Escape2";
  static constexpr const char* HitActionTrigger = "Hit";
  static constexpr const char* HitActionIndex = "HitIndex";
  static constexpr const char* HitActionLeftSide = "HitLeftSide";

  static inline platform::Ref<EnemyController> Instance;  // the rider that woke last

  // ---------------------------------------------------------------- configuration and state
  bool TestMode = false;
  int AiLevel = 1;
  int idInRace = 0;
  int allEnemyInRace = 0;
  platform::Ref<platform::Transform> tr;
  platform::Ref<platform::GameObject> motorPar;  // the first child: the motorbike model
  float nitroCounter = 0.f;
  bool nitroState = false;
  platform::Prefab shieldVisualTemplate;
  platform::Ref<platform::GameObject> shieldVisualEffect;
  bool shield = false;
  float shieldTimer = 0.f;
  platform::Ref<PlayerManager> player;
  platform::Ref<platform::Transform> playerTr;
  platform::Ref<GameRaceGroup> gameRaceGroup;
  platform::Ref<platform::Animator> enemyAnim;
  bool EndGame = false;
  bool isContinuing = false;
  float bodyWidth = 0.7f;
  platform::Vector2 minMaxBank{-30.f, 30.f};
  float bodyPosHeight = 0.5f;
  float bodyLength = 2.f;
  float setOffsetHeight = 0.f;
  float lastBodyHeightRayPos = 0.f;
  int rayFrontWidthStep = 0;
  int rayFrontLaneStep = 0;
  platform::Ref<Health> health;
  float initHealth = 0.f;
  platform::Ref<platform::TextMesh> speedMonitor;
  float speedVisualPrev = 0.f;
  float maxSpeed = 140.f;
  float targetSpeed = 0.f;
  float moveSpeed = 0.f;
  float sideSpeedMax = 4.f;
  float sideSpeed = 0.f;
  float enemyAcceleration = 0.f;
  platform::AnimationCurve jumpingCurve;
  bool jumpingState = false;
  bool closePlayerState = false;
  int seenDistance = 50;
  int EscapeDistance = 150;
  bool seenZone = false;
  platform::Ref<platform::Transform> lookaAtTarget, head, headVirtualTarget;
  platform::Quaternion lastHeadRotation = platform::math::Identity();
  float closestDistance = std::numeric_limits<float>::infinity();
  std::vector<float> allowRoadPoints;
  int targetId = 0;
  int currentID = 0;
  std::array<int, 7> checkinNewPath{0, -1, 1, -2, 2, -3, 3};
  int sideStep = 0;
  int trigger = 0;  // layers the rays ignore
  float rayBase = 40.f;
  int brakeCount = 2;
  float xSpeedLerpFactor = 1.f;
  float setXRotation = 0.f, setYRotation = 0.f, setZRotation = 0.f;
  float randomChangeLaneTimer = 0.f;
  float newRoadWidth = 12.f;
  float roadOffset = 0.f;
  bool Boss = false;
  int shootingPower = 10;
  platform::Vector2 shootingRate{1.f, 2.f};
  platform::Ref<platform::GameObject> alarmAboutShoot;
  std::vector<platform::Prefab> obstacles;
  std::vector<platform::Ref<platform::Transform>> obstaclePoints;
  float delayBeforeShooting = 3.f;
  float shootingTime = 4.f;
  platform::Vector2 roundOfShooting{1.f, 3.f};  // whole numbers: rounds before a rest
  int restTime = 2;
  platform::Ref<platform::ParticleSystem> smokeCamouflage;
  int counterOfShooting = 0;
  BossState bossState = BossState::DelayShooting;
  float bossTimer = 0.f;
  float shootingCurrentRate = 0.f;
  float shootingObstacleTimer = 0.f;
  float bossIconInitScale = 1.f;
  float checkingOnTheAirTime = 0.f;
  bool checkingOnTheAirFlag = false;
  int name3DMeshSize = 0;
  int hitActionRandomTime = 60;
  platform::Ref<platform::GameObject> shadowObject;
  platform::Ref<platform::AudioSource> audio;
  platform::Ref<platform::SkinnedMeshRenderer> skinMesh;
  // The melee weapon (an entry of the weapon catalogue, which lives as long as the game);
  // null: unarmed.
  const WeaponClass::ItemClass* weapon = nullptr;
  int weaponBasePower = 1;

  // Tests hand a seeded generator in; null draws from the unseeded one.
  platform::Rng* rng = nullptr;

  // ---------------------------------------------------------------- accessors
  bool dead() const;
  bool isBot() const;
  float nitroPower();
  float nitroTimeConst();
  float playerRealSpeed() const;  // v: the bike's world speed
  float playerMaxSpeed() const;   // vmax: the bike's top world speed
  float enemyRealMaxSpeed() const { return maxSpeed / 2.5f * 0.6f; }
  float rayBaseDistanceFront() const { return bodyLength * 2.f * speedVisualPrev / 120.f; }
  float speedRayFactor() const { return speedVisualPrev * 2.f / 120.f + 1.f; }
  float zRotationFromRoad() const;
  static float Truncate(float value, int digits);
  // The rider's z less the bike's.
  float Z() const;

  // ---------------------------------------------------------------- operations
  void ResetEnemy();
  void SetLimitRoadWidth(float width, float offset, float height);
  void FrontDead();
  void SideDead(bool leftSide);
  void NitroProcces();
  void HealthProcces();
  void ShieldProcces();
  void EndRace();
  void JumpAnimate();
  void IdleAnimate();
  void slidingAnimate();
  void HitAnimate();
  void EscapeAnimate();
  void Animate(const char* name);
  void TurnAnimate(float dir);

  // Lanes: rebuilds the half-lane points and re-aims (SetAllowedList); the point within
  // 1.5 of x, else the middle one (GetCurrentId).
  void SetAllowedList();
  int GetCurrentId();
  bool ArrivalCheck();
  void FindNextTarget();
  bool RaySideCheck(bool left, float distance);
  bool RayFrontCheck(float x, float y, float z, float distance);
  // Speed: the target of this frame, then the step and the forward motion.
  void TargetSpeed(float dt);
  void SpeedProcces(float dt);
  void MoveDirections(float dt);
  void BossShooting(float dt);
  void DropObstacle();
  void FindClosestTarget();
  platform::Routine HitAction();
  // The melee's wind-up at a match difficulty: 2 s at 0, 1 s at 50, 0.2 s from 90 on.
  static float HitWindUp(int startGameDifficulity);

  // ---------------------------------------------------------------- lifecycle
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  // The rider that owns this object (the object itself or a parent), or null.
  static EnemyController* Of(platform::GameObject* go);

  template <class V>
  void Fields(V& v) {
    v("TestMode", TestMode);
    v("AiLevel", AiLevel);
    v("shieldVisualTemplate", shieldVisualTemplate);
    v("enemyAnim", enemyAnim);
    v("bodyWidth", bodyWidth);
    v("minMaxBank", minMaxBank);
    v("bodyPosHeight", bodyPosHeight);
    v("bodyLength", bodyLength);
    v("speedMonitor", speedMonitor);
    v("maxSpeed", maxSpeed);
    v("sideSpeedMax", sideSpeedMax);
    v("jumpingCurve", jumpingCurve);
    v("seenDistance", seenDistance);
    v("EscapeDistance", EscapeDistance);
    v("trigger", trigger);
    v("rayBase", rayBase);
    v("brakeCount", brakeCount);
    v("xSpeedLerpFactor", xSpeedLerpFactor);
    v("newRoadWidth", newRoadWidth);
    v("Boss", Boss);
    v("shootingPower", shootingPower);
    v("shootingRate", shootingRate);
    v("alarmAboutShoot", alarmAboutShoot);
    v("obstacles", obstacles);
    v("obstaclePoints", obstaclePoints);
    v("delayBeforeShooting", delayBeforeShooting);
    v("shootingTime", shootingTime);
    v("roundOfShooting", roundOfShooting);
    v("restTime", restTime);
    v("smokeCamouflage", smokeCamouflage);
    v("audio", audio);
    v("weaponBasePower", weaponBasePower);
  }

 private:
  platform::Rng& R() const;
  void FirstFrame();
  void UpdateDead(float dt);
  void UpdateShieldAndNitro(float dt);
  void UpdateDetail();
  void HeadTurn();
  void Die(bool front, bool leftSide);
  platform::Routine DeathRoutine();
  platform::Routine Revive();
  platform::Routine HeightChange(float target);
  platform::Routine EndRaceRoutine();
  void ShowNameTag(bool shown);

  bool started_ = false;
  bool reviveStarted_ = false;
  bool dying_ = false;
  bool endRaceStarted_ = false;
  bool hitTargetIsPlayer_ = false;  // the target scan chose the bike
  platform::Ref<EnemyController> hitTarget_;
  platform::RoutineHandle heightChange_;
};

}  // namespace game
