#pragma once
// A ramp's trigger zone: carries a bike or a rival up the slope while it is on the ramp,
// throws it along its jump curve when it leaves and lands it; a high, fast jump may turn
// acrobatic with slow motion. One record per passage, so several riders can be on or off
// the same ramp at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class EnemyController;
class PlayerManager;

class RampController : public platform::Behaviour {
 public:
  struct EntranceInformation {
    float start = 0.f;
    float exitOffset = 0.f;
    float startPlayerHeight = 0.f;
    float timer = 0.f;
    float speed = 0.f;
    float MinJumpTime = 0.f;
    bool exit = false;
    bool finish = false;
    std::string name;
    platform::Ref<EnemyController> enemy;
    platform::Ref<PlayerManager> player;
    platform::Ref<platform::GameObject> riderObject;
  };

  static constexpr float slowMotionChance = 0.5f;
  static constexpr float MinSpeedSpecialMovement = 90.f;

  bool forceAddAcrobaticCombo = false;
  int rampCapacity = 10;
  int entranceCounter = 0;
  float getAngel = 0.f;
  float rotateFactor = 1.f;
  float distance = 0.f;
  float jumpingTimeFactor = 1.f;
  std::vector<EntranceInformation> entranceInformation;

  // Length of a bike's jump on the jump clock, from its height at the exit and its speed
  // at the entry.
  static float BikeJumpTime(float exitOffset, float speed);
  // How fast the jump clock runs at the local bike's speed (3 at a standstill, 1 from 240).
  static float JumpingTimeFactor(float localSpeed);
  // Disables every ramp under `go` (a wreck left in place launches nobody).
  static void DisableIn(platform::GameObject* go);

  float GetGroundHeightOutput() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  template <class V>
  void Fields(V& v) {
    v("forceAddAcrobaticCombo", forceAddAcrobaticCombo);
    v("rampCapacity", rampCapacity);
    v("rotateFactor", rotateFactor);
  }

 private:
  EntranceInformation* OpenRecordOf(const platform::GameObject* rider);
  float RampAngle() const;
};

}  // namespace game
