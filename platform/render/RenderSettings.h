#pragma once
// Scene-wide look: ambient light, linear fog and the sky. Plain static state the weather
// code sets; Reset() restores the defaults (a new scene does not reset it by itself).
//
// Ambient colour used in shading = ambientLight x ambientIntensity. With a camera that
// clears to Skybox, the sky is the `skybox` material ("Skybox/Gradient") or, without one,
// the flat `skyColor`.
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Material;

enum class FogMode { Linear };
template <>
struct EnumNames<FogMode> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Linear"};
    return n;
  }
};

class RenderSettings {
 public:
  static Color ambientLight();
  static void set_ambientLight(const Color& c);
  static float ambientIntensity();
  static void set_ambientIntensity(float v);
  static float reflectionIntensity();
  static void set_reflectionIntensity(float v);
  static bool fog();
  static void set_fog(bool on);
  static Color fogColor();
  static void set_fogColor(const Color& c);
  static FogMode fogMode();
  static void set_fogMode(FogMode m);
  static float fogStartDistance();
  static void set_fogStartDistance(float d);
  static float fogEndDistance();
  static void set_fogEndDistance(float d);
  static std::shared_ptr<Material> skybox();
  static void set_skybox(std::shared_ptr<Material> m);
  static Color skyColor();
  static void set_skyColor(const Color& c);
  static void Reset();
};

}  // namespace platform
