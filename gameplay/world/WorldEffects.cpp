/*
 * Keeps the sky, billboards and props moving with the road's bend, the camera and the clock. The
 * sky part writes nothing until init() has found a material, and then scrolls it each frame from
 * the bends of Manager::curve. The billboard and prop parts take their references and random
 * offsets in Start and do their work only while a z position lies within 0 to 200; the prop judges
 * by its parent's position instead of its own.
 */
#include "gameplay/world/WorldEffects.h"

#include <algorithm>
#include <cmath>

#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldBendController.h"

NL_REGISTER_COMPONENT(game::Sky_Curve_UVoffset, "Sky_Curve_UVoffset");
NL_REGISTER_COMPONENT(game::Billboard, "Billboard");
NL_REGISTER_COMPONENT(game::Random_Transform, "Random_Transform");
NL_REGISTER_COMPONENT(game::ShadowProjectorController, "ShadowProjectorController");
NL_REGISTER_COMPONENT(game::TempScript, "TempScript");

namespace game {

using platform::Time;
using platform::Vector3;

// ---------------------------------------------------------------- sky scroller

void Sky_Curve_UVoffset::init() {
  platform::Renderer* renderer = GetComponent<platform::Renderer>();
  mat = renderer ? renderer->material() : nullptr;
  OffsetCurve = platform::Vector2(0.f, 0.f);
  // Decided before WriteOffset runs, which picks its target by this flag; without a material it is
  // false.
  CurveWorld = mat && mat->HasProperty(platform::WorldBendController::kSkyScrollProperty);
  if (mat) WriteOffset();
}

void Sky_Curve_UVoffset::Update() {
  if (!mat) return;
  platform::WorldBendController* c = Manager::curve.get();
  X_CurveOffset = c ? c->verticalBend() : 0.f;
  Y_CurveOffset = c ? c->horizontalBend() : 0.f;
  // The sideways drift adds up over time, while the hill shift below follows the bend directly. A
  // bend of 0.3 counts as 0.1, so with factor 1 and a 0.02 s frame x grows by 0.002.
  OffsetCurve.x += std::clamp(Y_CurveOffset, -0.1f, 0.1f) * xOffsetFactor * Time::deltaTime();
  OffsetCurve.y = X_CurveOffset * yOffsetFactor;
  WriteOffset();
}

void Sky_Curve_UVoffset::WriteOffset() {
  if (CurveWorld) {
    mat->SetVector(platform::WorldBendController::kSkyScrollProperty,
                   platform::Vector4(OffsetCurve.x, OffsetCurve.y, 0.f, 0.f));
  } else {
    mat->set_mainTextureOffset(OffsetCurve);
  }
}

// ---------------------------------------------------------------- billboard

void Billboard::Start() {
  // The random shift keeps billboards with the same authored interval from all turning on the same
  // frame.
  interval += platform::UnseededRandom::Range(-5, 5);
  trans.Reset(transform());
  if (platform::Camera* cam = platform::Camera::main()) tr.Reset(cam->transform());
}

void Billboard::Update() {
  const float z = transform()->position().z;
  if (z < 0.f || z > 200.f) return;
  // An authored interval below 1 would stop the modulo; it turns every frame instead.
  const int every = std::max(1, interval);
  if (Time::frameCount() % every != 0 || !tr) return;
  // Yaw wraps at 360, so both ends are tested: 350 and 10 turn, 30 stays as it is.
  const float yaw = transform()->localEulerAngles().y;
  if (yaw < 20.f || yaw > 340.f) transform()->LookAt(*tr, Vector3(0.f, 1.f, 0.f));
}

// ---------------------------------------------------------------- prop animator

void Random_Transform::Start() {
  initScale = transform()->localScale();
  auto draw = [](int v) { return platform::UnseededRandom::Range(-v, v); };
  // Each authored offset is the bound of its own draw and is then replaced by the result.
  Xoffset = draw(Xoffset);
  Yoffset = draw(Yoffset);
  Zoffset = draw(Zoffset);
  tempScaleOffset = static_cast<float>(draw(scaleOffset));
  trParent.Reset(transform()->parent());
}

void Random_Transform::Update() {
  platform::Transform* parent = trParent.get();
  if (!parent) return;
  const Vector3 at = parent->position();
  if (at.z < 0.f || at.z > 200.f) return;
  if (skipOnStop && at.y <= 5.f) return;
  const float t = Time::time();
  if (rotate) {
    if (pingpongType) {
      tempXrot = std::sin(t * rotateSpeed) * static_cast<float>(MaxXangle) + static_cast<float>(Xoffset);
      tempYrot = std::sin(t * rotateSpeed) * static_cast<float>(MaxYangle) + static_cast<float>(Yoffset);
      tempZrot = std::sin(t * rotateSpeed) * static_cast<float>(MaxZangle) + static_cast<float>(Zoffset);
    } else {
      tempXrot = t * static_cast<float>(MaxXangle) * rotateSpeed;
      tempYrot = t * static_cast<float>(MaxYangle) * rotateSpeed;
      tempZrot = t * static_cast<float>(MaxZangle) * rotateSpeed;
    }
    transform()->set_localEulerAngles(Vector3(tempXrot, tempYrot, tempZrot));
  }
  const float pulse = maxScale * std::sin(t * scaleSpeed + tempScaleOffset);
  transform()->set_localScale(initScale + Vector3(pulse));
  if (maxDistanceFade > 0) {
    // With maxDistanceFade 99 the parent has full size at z 0, scale 0.5 at z 50 and 0 from z 100
    // on.
    const float s = 1.f - std::clamp(at.z / static_cast<float>(maxDistanceFade + 1), 0.f, 1.f);
    parent->set_localScale(Vector3(s));
  }
  if (skipOnStop) lastPos = at;
}

}  // namespace game
