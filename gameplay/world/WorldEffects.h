#pragma once
// Small scene components that keep scenery in step with the bent, streaming world: the sky
// scroller, the camera-facing billboard, the decorative prop animator, and two components
// kept for the authored scenes that carry them.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Material;
class Transform;
}  // namespace platform

namespace game {

// On the sky dome: drifts the sky sideways while the road turns and shifts it with the hills.
class Sky_Curve_UVoffset : public platform::Behaviour {
 public:
  float xOffsetFactor = 1.f, yOffsetFactor = 1.f;
  std::shared_ptr<platform::Material> mat;
  bool CurveWorld = false;  // the material has the bent-world sky's scroll vector
  platform::Vector2 OffsetCurve{0.f, 0.f};
  float X_CurveOffset = 0.f, Y_CurveOffset = 0.f;

  // After the location's sky material is put on the dome.
  void init();
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("xOffsetFactor", xOffsetFactor);
    v("yOffsetFactor", yOffsetFactor);
  }

 private:
  void WriteOffset();
};

// Turns to face the main camera every `interval` frames while it lies 0 to 200 ahead.
class Billboard : public platform::Behaviour {
 public:
  int interval = 10;
  platform::Ref<platform::Transform> trans;
  platform::Ref<platform::Transform> tr;  // the main camera's

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("interval", interval);
  }
};

// Swings or spins a decorative prop, pulses its scale and fades its parent in with distance.
class Random_Transform : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> trParent;
  float rotateSpeed = 1.f;
  bool rotate = false;
  bool skipOnStop = false;
  bool pingpongType = true;
  int MaxXangle = 360, MaxYangle = 360, MaxZangle = 360;
  int Xoffset = 360, Yoffset = 360, Zoffset = 360;
  float scaleSpeed = 1.f;
  int scaleOffset = 0;
  float maxScale = 0.1f;
  float tempXrot = 0.f, tempYrot = 0.f, tempZrot = 0.f, tempScaleOffset = 0.f;
  platform::Vector3 initScale{1.f, 1.f, 1.f};
  int maxDistanceFade = 0;
  platform::Vector3 lastPos{0.f, 0.f, 0.f};

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("rotateSpeed", rotateSpeed);
    v("rotate", rotate);
    v("skipOnStop", skipOnStop);
    v("pingpongType", pingpongType);
    v("MaxXangle", MaxXangle);
    v("MaxYangle", MaxYangle);
    v("MaxZangle", MaxZangle);
    v("Xoffset", Xoffset);
    v("Yoffset", Yoffset);
    v("Zoffset", Zoffset);
    v("scaleSpeed", scaleSpeed);
    v("scaleOffset", scaleOffset);
    v("maxScale", maxScale);
    v("maxDistanceFade", maxDistanceFade);
  }
};

// Authored on shadow projectors; carries its root reference and does nothing.
class ShadowProjectorController : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> root;
  template <class V>
  void Fields(V& v) {
    v("root", root);
  }
};

// Left on a few authored objects; does nothing.
class TempScript : public platform::Behaviour {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace game
