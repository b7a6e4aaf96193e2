/*
 * Keeps the scene's ambient, reflection, fog and sky values in one process-wide block that the
 * static getters and setters reach through S(). The render system copies the ambient, fog and sky
 * values into a camera's frame when it fills that frame, so a change made by a camera hook shows
 * in cameras filled later, not in the one being drawn.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/render/Material.h"

namespace platform {
namespace {
struct State {
  Color ambient{0.212f, 0.227f, 0.259f, 1.f};
  float ambientIntensity = 1.f;
  float reflectionIntensity = 1.f;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
  FogMode fogMode = FogMode::Linear;
  float fogStart = 0.f;
  float fogEnd = 300.f;
  std::shared_ptr<Material> skybox;
  Color skyColor{0.45f, 0.65f, 0.9f, 1.f};
};
// Built on the first call, so static initialisers elsewhere can already use it. Later reads and
// writes take no lock.
State& S() {
  static State s;
  return s;
}
// The setters pass the current value as `fallback`, so NaN or infinity leaves a setting as it was.
// Range is not checked: -5 is stored.
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

Color RenderSettings::ambientLight() {
  return S().ambient;
}
void RenderSettings::set_ambientLight(const Color& c) {
  S().ambient = c;
}
float RenderSettings::ambientIntensity() {
  return S().ambientIntensity;
}
void RenderSettings::set_ambientIntensity(float v) {
  S().ambientIntensity = Finite(v, S().ambientIntensity);
}
float RenderSettings::reflectionIntensity() {
  return S().reflectionIntensity;
}
void RenderSettings::set_reflectionIntensity(float v) {
  S().reflectionIntensity = Finite(v, S().reflectionIntensity);
}
bool RenderSettings::fog() {
  return S().fog;
}
void RenderSettings::set_fog(bool on) {
  S().fog = on;
}
Color RenderSettings::fogColor() {
  return S().fogColor;
}
void RenderSettings::set_fogColor(const Color& c) {
  S().fogColor = c;
}
FogMode RenderSettings::fogMode() {
  return S().fogMode;
}
void RenderSettings::set_fogMode(FogMode m) {
  S().fogMode = m;
}
float RenderSettings::fogStartDistance() {
  return S().fogStart;
}
void RenderSettings::set_fogStartDistance(float d) {
  S().fogStart = Finite(d, S().fogStart);
}
float RenderSettings::fogEndDistance() {
  return S().fogEnd;
}
void RenderSettings::set_fogEndDistance(float d) {
  S().fogEnd = Finite(d, S().fogEnd);
}
std::shared_ptr<Material> RenderSettings::skybox() {
  return S().skybox;
}
void RenderSettings::set_skybox(std::shared_ptr<Material> m) {
  S().skybox = std::move(m);
}
Color RenderSettings::skyColor() {
  return S().skyColor;
}
void RenderSettings::set_skyColor(const Color& c) {
  S().skyColor = c;
}
// Also drops the shared reference to the skybox material.
void RenderSettings::Reset() {
  S() = State{};
}

}  // namespace platform
