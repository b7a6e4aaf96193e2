/*
 * Keeps the list of active cameras in RenderWorld and converts points between world, viewport and
 * screen for each of them. World points go through the cached ViewProjection and ToViewport, then
 * are scaled by the viewport's pixel rectangle; the way back rebuilds the point from the field of
 * view and a distance along the camera's forward. The lens setters keep the values within ranges
 * that the matrices can divide by.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::Camera, "Camera");

Camera* Camera::main() {
  Camera* found = nullptr;
  RenderWorld::Get().cameras.ForEach([&](Camera* c) {
    // The visit runs on after a match, so the !found test is what keeps the first one.
    if (!found && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) found = c;
  });
  return found;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  RenderWorld::Get().cameras.ForEach([&](Camera* c) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  });
  return out;
}

void Camera::OnActivated() {
  Behaviour::OnActivated();
  RenderWorld::Get().cameras.Add(this);
}

void Camera::OnDeactivated() {
  RenderWorld::Get().cameras.Remove(this);
  Behaviour::OnDeactivated();
}

void Camera::OnDetached() {
  // Removed here as well, so that the list keeps no pointer to a camera that has left its object.
  RenderWorld::Get().cameras.Remove(this);
}

void Camera::set_fieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  fieldOfView_ = std::clamp(degrees, 1.f, 179.f);
}

void Camera::set_nearClipPlane(float v) {
  if (!std::isfinite(v)) return;
  near_ = std::max(v, 0.001f);
  // The far plane gives way to the near one: near 5 with far 3 gives far 5.01. An equal pair would
  // make the projection divide by zero.
  if (far_ <= near_) far_ = near_ + 0.01f;
}

void Camera::set_farClipPlane(float v) {
  if (!std::isfinite(v)) return;
  far_ = std::max(v, near_ + 0.01f);
}

void Camera::set_rect(const ViewRect& r) {
  ViewRect c = r;
  c.x = std::clamp(c.x, 0.f, 1.f);
  c.y = std::clamp(c.y, 0.f, 1.f);
  // The size is cut to what the clamped origin leaves: x 0.75 with width 0.5 keeps width 0.25.
  c.width = std::clamp(c.width, 0.f, 1.f - c.x);
  c.height = std::clamp(c.height, 0.f, 1.f - c.y);
  rect_ = c;
}

int Camera::pixelWidth() const {
  int w = target_ ? target_->width() : Screen::width();
  // At least one pixel even for an empty viewport, because aspect and ScreenToViewportPoint divide
  // by this.
  return std::max(1, static_cast<int>(std::lround(rect_.width * w)));
}

int Camera::pixelHeight() const {
  int h = target_ ? target_->height() : Screen::height();
  return std::max(1, static_cast<int>(std::lround(rect_.height * h)));
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  Transform* t = transform();
  Vector3 p = t ? t->position() : Vector3(0, 0, 0);
  // The transform's scale is left out on purpose of the matrix: only position and rotation place
  // the view. A view point (0, 0, -5) is flipped to +5 and so lands 5 units ahead.
  Quaternion q = t ? t->rotation() : math::Identity();
  // View space looks down -Z; the world's forward is +Z.
  return glm::translate(Matrix4x4(1.f), p) * glm::mat4_cast(q) *
         glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
  return glm::perspective(fieldOfView_ * math::kDeg2Rad, aspect(), near_, far_);
}

const Matrix4x4& Camera::ViewProjection() const {
  Transform* t = transform();
  const uint32_t version = t ? t->worldVersion() : 0;
  const float lens[4] = {fieldOfView_, aspect(), near_, far_};
  // Comparing the lens values and the transform's version here means that no setter has to
  // invalidate the cache. aspect() is among them, so a resized target is noticed too. Without a
  // transform the matrix is rebuilt on each call.
  bool same = viewProjectionValid_ && t && version == viewProjectionVersion_;
  for (int i = 0; i < 4 && same; ++i) same = lens[i] == viewProjectionLens_[i];
  if (!same) {
    viewProjection_ = projectionMatrix() * worldToCameraMatrix();
    viewProjectionValid_ = true;
    viewProjectionVersion_ = version;
    for (int i = 0; i < 4; ++i) viewProjectionLens_[i] = lens[i];
  }
  return viewProjection_;
}

namespace {
Vector3 ToViewport(const Matrix4x4& viewProjection, const Vector3& camPos, const Vector3& fwd,
                   const Vector3& world) {
  Vector4 clip = viewProjection * Vector4(world, 1.f);
  float w = clip.w;
  // Keeps the division finite for points in the camera's own plane while preserving the sign of w.
  // Points behind the camera have negative w and come out mirrored, so callers must check the
  // returned z.
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  // Clip x 2 with w 4 is 0.5 after the division and 0.75 in the viewport.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, glm::dot(world - camPos, fwd)};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Transform* t = transform();
  Vector3 camPos = t ? t->position() : Vector3(0, 0, 0);
  Vector3 fwd = t ? t->forward() : Vector3(0, 0, 1);
  return ToViewport(ViewProjection(), camPos, fwd, world);
}

Camera::ScreenMap Camera::screenMap() const {
  ScreenMap m;
  m.viewProjection = ViewProjection();
  if (Transform* t = transform()) {
    m.position = t->position();
    m.forward = t->forward();
  }
  int tw = target_ ? target_->width() : Screen::width();
  int th = target_ ? target_->height() : Screen::height();
  // On a target 1920 wide, a rect with x 0.5 and width 0.5 gives left 960 and width 960, so
  // viewport x 0.5 is pixel 1440.
  m.left = rect_.x * static_cast<float>(tw);
  m.bottom = rect_.y * static_cast<float>(th);
  m.width = static_cast<float>(pixelWidth());
  m.height = static_cast<float>(pixelHeight());
  return m;
}

Vector3 Camera::ScreenMap::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = ToViewport(viewProjection, position, forward, world);
  return {left + v.x * width, bottom + v.y * height, v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  int tw = target_ ? target_->width() : Screen::width();
  int th = target_ ? target_->height() : Screen::height();
  return {rect_.x * tw + v.x * pixelWidth(), rect_.y * th + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  int tw = target_ ? target_->width() : Screen::width();
  int th = target_ ? target_->height() : Screen::height();
  return {(s.x - rect_.x * tw) / pixelWidth(), (s.y - rect_.y * th) / pixelHeight(), s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return screenMap().WorldToScreenPoint(world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  Transform* t = transform();
  Vector3 camPos = t ? t->position() : Vector3(0, 0, 0);
  Quaternion q = t ? t->rotation() : math::Identity();
  float tanHalf = std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
  // v.z is the depth along forward, not the length of the ray. With a 90 degree field of view,
  // aspect 2 and depth 10, viewport (1, 0.5) gives x 20 and y 0 before the rotation.
  float x = (2 * v.x - 1) * tanHalf * aspect() * v.z;
  float y = (2 * v.y - 1) * tanHalf * v.z;
  return camPos + q * Vector3(x, y, v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Camera::Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Transform* t = transform();
  Vector3 camPos = t ? t->position() : Vector3(0, 0, 0);
  // The incoming z is ignored: the ray starts on the near plane and points away from the camera's
  // position.
  Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, near_));
  Ray r;
  r.origin = onNear;
  Vector3 d = onNear - camPos;
  float l = glm::length(d);
  r.direction = l > 1e-9f ? d / l : (t ? t->forward() : Vector3(0, 0, 1));
  return r;
}

Camera::Ray Camera::ScreenPointToRay(const Vector3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

int Camera::AddPreOpaqueHook(PreOpaqueHook hook) {
  // Hooks and image effects share one counter, so an id is unique across both lists, and 0 is not
  // handed out before the counter wraps.
  int id = nextHookId_++;
  preOpaque_.emplace_back(id, std::move(hook));
  return id;
}

void Camera::RemovePreOpaqueHook(int id) {
  // An unknown id removes nothing. A hook must not call this while ForEachPreOpaqueHook is walking
  // the same vector.
  std::erase_if(preOpaque_, [id](auto& h) { return h.first == id; });
}

int Camera::AddImageEffect(ImageEffect effect) {
  int id = nextHookId_++;
  effects_.emplace_back(id, std::move(effect));
  return id;
}

void Camera::RemoveImageEffect(int id) {
  std::erase_if(effects_, [id](auto& h) { return h.first == id; });
}

}  // namespace platform
