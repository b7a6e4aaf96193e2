#pragma once
// The bike's steering: moves one bike sideways within the road's lateral band, up and
// down for ramps and road pieces, and tilts it (yaw towards the steering direction, lean
// into the turn, roll with the road's sideways bend). Sits on the bike's object next to
// its PlayerManager. The local bike reads `dirValue` (-1 left .. +1 right), written by the
// HUD's controls or the tilt controller; a remote rider's mirror
// follows the positions the online client receives and derives `dirValue` from its own
// sideways motion. The local bike's steering is the static `instance`.
#include "gameplay/player/PlayerStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
class ParticleSystem;
}  // namespace platform

namespace game {

class PlayerManager;

class PlayerControllerSmooth : public platform::Behaviour {
 public:
  // The local bike's steering.
  static inline platform::Ref<PlayerControllerSmooth> instance;
  static PlayerControllerSmooth* Instance() { return instance.get(); }

  static constexpr float sideSpeedToRotate = 50.f;
  // Seconds without steering input before the drift starts.
  static inline float physicalBiasEnterTime = 2.f;

  // Mirror only: the predicted place the mirror's smooth mover follows.
  platform::Ref<platform::Transform> predictTransform;
  bool lockMoveMent = false;  // upright, no sideways motion (toll, race end)
  // y: ride height on a flat road; z: the bike's fixed depth.
  platform::Vector3 playerDefaultPos{1.f, 0.5f, 5.35f};
  platform::Ref<platform::Transform> frontWheel, backWheel;
  bool FourWheel = false;  // more than two wheels: double yaw, no lean
  platform::Prefab brakeParticleTemplate;
  platform::Ref<platform::ParticleSystem> brakeParticle;
  float brakeParticleTimer = 0.f;
  float speedSideLerp = 5.f;
  float IncreasSideSpeedFactor = 0.1f;
  float speedRotationLerp = 0.2f;
  int SideLock = 0;  // +1 / -1 blocks steering to that side (collisions)
  float rotateMaxDegree = 10.f;
  float setXRotation = 0.f;
  float setZRotation = 0.f;
  float setOffsetHeight = 0.f;
  float setOffsetHeightLerp = 0.f;
  float rampUpLerpSpeed = 10.f;
  float rampUpLerpSpeedConst = 10.f;
  platform::Ref<platform::Transform> tr;
  platform::AnimationCurve sideMovespeedCurve;  // authored, not used
  float decreasSideMoveSpeed = 1.f;             // side-speed multiplier 1..2
  float physicalBiasCounter = 0.f;
  float physicalBiasFactor = 0.f;
  float realSideSpeed = 0.f;
  float xFactor = 2.f;
  float dirValue = 0.f;
  int lastDir = -2;
  float zRotatationOffsetFromRoad = 0.f;
  float zFactor = 5.f;
  // Mirror prediction state (written by the online client, see the fields' names).
  float zOffset = 0.f;
  float xPosition = 0.f;
  float zOffsetCounter = 0.f;
  float xCounter = 0.f;
  float zOffsetLerp = 0.f;
  float zCounterLerpSpeed = 30.f;
  float zOffsetCache = 0.f;
  float xCounterLerpSpeed = 6.f;
  float PlayerStateXPosition = 0.f;
  float MultiPlayerSpeed = 1.f;
  float MultiPlayerPocketTime = 1.f;
  bool Finished = false;
  float MultiPlayerSpeedCache = 1.f;
  float predictDistancePrev = 0.f;  // not used
  float predictDistanceNext = 0.f;
  int zOffsetValidateCounter = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float Direction() const { return dirValue; }
  void set_Direction(float v) { dirValue = v; }
  void AnalogDirection(float value) { dirValue = value; }
  // HUD left/right buttons.
  void LeftMove(bool value);
  void RightMove(bool value);
  void Init();
  void Movement(float input);
  void PlayBrakeParticle(bool backWheelIsParent, float duration, float delayStart);
  void StopBrakeParticle(bool force);
  void SetBackWheel(platform::Transform* wheel);
  void ChecKFourWheel(bool fourWheel) { FourWheel = fourWheel; }

  // The game manager's lateral band.
  float sideMoveLimited() const;
  float sideMoveOffset() const;
  // The world bend's Y amount clamped to -3..3.
  float zRotation() const;

  // The bike this steering belongs to (same object).
  PlayerManager* bike() const;
  bool isMirror() const;

  template <class V>
  void Fields(V& v) {
    v("playerDefaultPos", playerDefaultPos);
    v("FourWheel", FourWheel);
    v("brakeParticleTemplate", brakeParticleTemplate);
    v("speedSideLerp", speedSideLerp);
    v("IncreasSideSpeedFactor", IncreasSideSpeedFactor);
    v("speedRotationLerp", speedRotationLerp);
    v("rotateMaxDegree", rotateMaxDegree);
    v("rampUpLerpSpeedConst", rampUpLerpSpeedConst);
    v("sideMovespeedCurve", sideMovespeedCurve);
    v("zFactor", zFactor);
    v("zCounterLerpSpeed", zCounterLerpSpeed);
    v("xCounterLerpSpeed", xCounterLerpSpeed);
  }

 private:
  // The steps of Movement.
  void SideSpeedUp(float input, bool tilt);
  float Drift(float input, float dt);
  void FollowRemote(const platform::Vector3& p, float dt);

  mutable platform::Ref<PlayerManager> bike_;
  PlayerStatus status_ = PlayerStatus::Player;  // from the rider's network face on creation
};

}  // namespace game
