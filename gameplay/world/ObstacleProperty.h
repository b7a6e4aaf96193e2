#pragma once
// A traffic vehicle or a static obstacle on a road piece: its speed model, the look-ahead
// that brakes for what lies ahead and for the end of the built road, its paint and its
// blob shadow. Road pieces place them; moving ones (moveSpeed x > 0) join the piece's and
// the game manager's car lists.
//
// Draws: what peers must agree on at creation (the mirror flip, the paint and the first
// speed) comes from MuRandom; the speed and shift drawn at the first frame and the sync
// speed drawn every frame come from the unseeded generator.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Layers.h"

namespace platform {
class MeshRenderer;
class Animator;
class Collider;
struct Collision;
}  // namespace platform

namespace game {

class Health;
class RoadPackController;
class TriggerController;

class ObstacleProperty : public platform::Behaviour {
 public:
  enum class SideType : int {
    UpMiddleDown = 0,
    UpMiddle = 1,
    UpDown = 2,
    MiddleDown = 3,
    Up = 4,
    Middle = 5,
    Down = 6,
    NoCollision = 7
  };
  struct Sideclass {
    bool up = false, middle = false, down = false;
    template <class V>
    void Fields(V& v) {
      v("up", up);
      v("middle", middle);
      v("down", down);
    }
  };

  static inline const std::string CARTAG = "Car";
  static constexpr float addForceFactor = 100.f;

  platform::Ref<platform::Transform> tr;
  Sideclass sideProperty;
  bool testMode = false;
  bool segment = false;
  bool ramp = false;
  bool flippAble = false;
  bool directional = false;
  int lenght = 0;
  int weight = 1;
  float minMaxOffset = 0.4f;
  platform::Vector2 moveSpeed{0.f, 0.f};
  float acceleration = 0.3f;
  bool syncSpeed = false;
  float speedMax = 0.f, currentSpeed = 0.f, targetSpeed = 0.f, targetAcc = 0.f;
  int rayRange = 30;
  float rayDistance = 0.f;
  float sideRayDistance = 0.f;
  bool checkingSideSign = true;
  platform::LayerMask trigger;  // layers the look-ahead ignores
  platform::Ref<platform::Transform> arrowGuide;
  platform::Ref<TriggerController> rampNitro;
  bool forceStop = false;
  std::vector<platform::Color> CarColor;
  std::vector<platform::Ref<platform::MeshRenderer>> mainColor;
  platform::Ref<platform::GameObject> shadowUnder;
  platform::Ref<Health> health;
  platform::Ref<RoadPackController> nextRoadPack, currentRoadPack;
  platform::Ref<ObstacleProperty> hittedObstacle;

  // A moving vehicle (not a static obstacle).
  bool IsCar() const { return moveSpeed.x > 0.f; }

  void Awake() override;  // the creation draws
  void Start() override;  // the first-frame set-up
  void Update() override;
  void OnDestroy() override;

  void ShadowDeactivate();
  void SpeedChange(float increase);
  // The speed that follows the bike (0 near it or when facing along the road).
  float GetSyncSpeed();
  // targetSpeed falls by the current speed; fast deceleration.
  void Brake();
  // The look-ahead: runs at once, then every third frame, until the vehicle is within 5
  // of the bike.
  platform::Routine CheckingMovement();
  // One look-ahead step (the routine's body); false once the routine should end.
  bool CheckingMovementStep();

  template <class V>
  void Fields(V& v) {
    v("sideProperty", sideProperty);
    v("testMode", testMode);
    v("segment", segment);
    v("ramp", ramp);
    v("flippAble", flippAble);
    v("directional", directional);
    v("lenght", lenght);
    v("weight", weight);
    v("minMaxOffset", minMaxOffset);
    v("moveSpeed", moveSpeed);
    v("acceleration", acceleration);
    v("syncSpeed", syncSpeed);
    v("rayRange", rayRange);
    v("sideRayDistance", sideRayDistance);
    int mask = trigger.value;
    v("trigger", mask);
    if constexpr (V::reading) trigger.value = mask;
    v("arrowGuide", arrowGuide);
    v("rampNitro", rampNitro);
    v("CarColor", CarColor);
    v("mainColor", mainColor);
    v("shadowUnder", shadowUnder);
  }

 private:
  platform::Vector3 rayOffset_{0.f, 0.f, 0.f};
  bool counted_ = false;
};

// A lethal zone, a child of a vehicle: a bike that stays in it for three physics steps
// dies (sideways for a truck), a traffic car touching it is wrecked, a rival dies.
class DeadCollider : public platform::Behaviour {
 public:
  static inline const std::string PlayerTag = "Player";
  static inline const std::string EnemyTag = "Enemy";
  static inline const std::string TrafficCarTag = "Car";
  int counter = 0;

  void OnTriggerStay(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  template <class V>
  void Fields(V&) {}

 private:
  // The vehicle this zone belongs to (its name decides the kind of death).
  platform::GameObject* Vehicle() const;
};

// The wreck of a destroyed car: a random crash animation, and for a second it rolls on at
// half the world's scroll speed.
class CarHitAnimateSyncSpeed : public platform::Behaviour {
 public:
  static inline const std::string RandomAnim = "Random";
  platform::Ref<platform::Animator> animator;
  float timer = 1.f;

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("timer", timer);
  }
};

}  // namespace game
