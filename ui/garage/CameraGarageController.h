#pragma once
// The camera of the garage stage behind the menus. Plain states glide to a fixed viewpoint
// and stop there; orbit states turn the view (or the shown item) around a centre by drag,
// tilt it a little and zoom with the wheel. Everything runs in real time after each frame,
// so it keeps moving while a run is paused.
#include <string>
#include <vector>

#include "foundation/utility/SceneSingleton.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}

namespace game {

class CameraGarageController : public SceneSingleton<CameraGarageController> {
 public:
  struct OrbitDataClass {
    platform::Ref<platform::Transform> orbitRoot;  // when set, the drag spins this instead
    float zoomMultiplier = 8.f;
    platform::Vector2 speed{5.f, 20.f};
    platform::Vector2 Ylimit{-5.f, 5.f};
    platform::Vector2 distanceRange{10.f, 15.f};
    float defaultDistance = 12.f;
    platform::Vector2 defaultPos{0.f, 0.f};  // carried by the record; nothing reads it

    template <class V>
    void Fields(V& v) {
      v("orbitRoot", orbitRoot);
      v("zoomMultiplier", zoomMultiplier);
      v("speed", speed);
      v("Ylimit", Ylimit);
      v("distanceRange", distanceRange);
      v("defaultDistance", defaultDistance);
      v("defaultPos", defaultPos);
    }
  };

  struct StateDataClass {
    std::string name;
    platform::Ref<platform::Transform> camPoint;
    bool orbitMode = false;
    OrbitDataClass OrbitData;

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("camPoint", camPoint);
      v("orbitMode", orbitMode);
      v("OrbitData", OrbitData);
    }
  };

  static constexpr float ClampOrbitSpeed = 0.75f;
  static inline const std::string Fire1Axis = "Fire1";
  static inline const std::string MouseXAxis = "Mouse X";
  static inline const std::string MouseYAxis = "Mouse Y";
  static inline const std::string MouseScrollWheelAxis = "Mouse ScrollWheel";

  std::vector<StateDataClass> States;
  int32_t indexStarter = 0;
  float targetAwareness = 0.2f;
  bool touchSupport = false;
  bool camArriveTarget = false;
  float transitionMoveSpeed = 3.f;
  float transitionAngularSpeed = 3.f;
  float cameraAcc = 3.f;
  float resetOrbitRootSpeed = 6.f;
  float distanceTarget = 12.f;
  float distanceNow = 12.f;
  platform::Vector2 orbitVelocity{-4.f, 18.f};
  platform::Vector2 posNow{0.f, 0.f};
  float accOrbitValue = 0.f;
  platform::Vector2 flareYLimit{160.f, 300.f};

  bool AllowOrbit() const { return allowOrbit_; }
  void set_AllowOrbit(bool v) { allowOrbit_ = v; }

  int32_t IndexNow() const { return indexNow; }
  void set_IndexNow(int32_t value);
  void SelectIndex(int index);
  void BackToIndexStarter() { SelectIndex(indexStarter); }
  void Init();
  // Dragging: one touch with touch support, else the primary button held.
  bool orbit() const;
  static float ClampAngle(float angle, float min, float max);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("States", States);
    v("indexStarter", indexStarter);
    v("targetAwareness", targetAwareness);
    v("touchSupport", touchSupport);
    v("transitionMoveSpeed", transitionMoveSpeed);
    v("transitionAngularSpeed", transitionAngularSpeed);
    v("cameraAcc", cameraAcc);
    v("resetOrbitRootSpeed", resetOrbitRootSpeed);
    v("distanceTarget", distanceTarget);
    v("flareYLimit", flareYLimit);
  }

 private:
  void Movement();
  void PlainMovement(const StateDataClass& state, float dt);
  void OrbitMovement(StateDataClass& state, float dt);
  void ZeroRoll();

  int32_t indexNow = 0;
  bool allowOrbit_ = true;
  platform::RoutineHandle resetOrbitRoot_;
};

}  // namespace game
