#pragma once
// Three small components of the bike's look: hair that swings with the lean, a headlight
// cone that keeps its pose, and the nitro streak that follows a bike.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
class ParticleSystem;
}  // namespace platform

namespace game {

class PlayerManager;

// On a female rider's hair bone: swings the hair with the parent's lean.
class HairCtrlFemale : public platform::Behaviour {
 public:
  float maxAngle = 360.f;
  float minAngle = 310.f;
  float factMulti = 0.6f;
  float factOffset = -20.f;
  platform::Ref<platform::Transform> par;  // the bone's parent
  platform::Ref<platform::Transform> tr;

  void Start() override;
  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("maxAngle", maxAngle);
    v("minAngle", minAngle);
    v("factMulti", factMulti);
    v("factOffset", factOffset);
  }
};

// A headlight cone: keeps the parent and pose it was made with.
class LightCone_Motors : public platform::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Reset();
  void TurnNightLightON() {}

  template <class V>
  void Fields(V&) {}

 private:
  platform::Ref<platform::Transform> parent_;
  platform::Vector3 localPosition_{0.f, 0.f, 0.f};
  platform::Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
  platform::Vector3 localScale_{1.f, 1.f, 1.f};
};

// The nitro streak: stands beside the followed bike and emits with its speed.
class NitroFXController : public platform::Behaviour {
 public:
  static inline platform::Ref<NitroFXController> instance;  // the local bike's streak
  platform::Ref<PlayerManager> Controller;                  // set on a mirror's copy: the bike it follows
  platform::Ref<platform::Transform> tr;
  platform::Ref<platform::Transform> player;  // followed transform
  float BaseParticleOverTime = 200.f;
  platform::Ref<platform::ParticleSystem> nitroParticleSystem;
  float yOffset = 0.f;

  void Start() override;
  void Update() override;
  void SetParticleActive(bool active);
  void GameOver();

  template <class V>
  void Fields(V& v) {
    v("BaseParticleOverTime", BaseParticleOverTime);
    v("nitroParticleSystem", nitroParticleSystem);
  }
};

}  // namespace game
