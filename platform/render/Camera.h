#pragma once
// A camera: what part of the world is drawn, from where, into what.
//
// Matrices follow the GL convention the original engine also exposes: worldToCameraMatrix
// maps the left-handed world (+Z forward) into a right-handed view space looking down -Z,
// and projectionMatrix maps that into clip space. Screen points are pixels with the origin
// at the bottom left; their z is the distance in front of the camera along its forward.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class RenderContext;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
    return n;
  }
};

class Camera : public Behaviour {
 public:
  struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
  };
  // Viewport rectangle in fractions of the target (x, y from the bottom left).
  struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
    template <class V>
    void Fields(V& v) {
      v("x", x);
      v("y", y);
      v("width", width);
      v("height", height);
    }
  };
  using PreOpaqueHook = std::function<void(RenderContext&)>;
  // Draws `source` (the camera's image so far) into `destination` (null: the camera's
  // final target) through RenderContext::Blit.
  using ImageEffect = std::function<void(RenderContext&, const std::shared_ptr<RenderTexture>& source,
                                         const std::shared_ptr<RenderTexture>& destination)>;

  // The first enabled camera tagged "MainCamera" in active objects, or null.
  static Camera* main();
  // Every enabled camera of active objects, in the order they became so.
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return fieldOfView_; }
  void set_fieldOfView(float degrees);  // clamped to [1, 179]
  float nearClipPlane() const { return near_; }
  void set_nearClipPlane(float v);
  float farClipPlane() const { return far_; }
  void set_farClipPlane(float v);
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void set_clearFlags(CameraClearFlags f) { clearFlags_ = f; }
  const Color& backgroundColor() const { return background_; }
  void set_backgroundColor(const Color& c) { background_ = c; }
  // Bit per layer (1 << layer); -1 draws everything, 0 nothing.
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int m) { cullingMask_ = m; }
  // Cameras draw in increasing depth; later ones draw over earlier ones.
  float depth() const { return depth_; }
  void set_depth(float d) { depth_ = d; }
  const ViewRect& rect() const { return rect_; }
  void set_rect(const ViewRect& r);
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void set_targetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  // Size of what the camera draws into: its viewport of the target texture or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  void set_aspect(float a) { aspectOverride_ = a > 0 ? a : 0; }
  void ResetAspect() { aspectOverride_ = 0; }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // WorldToScreenPoint as it stands now, taken once for many points (a frame's draws).
  struct ScreenMap {
    Matrix4x4 viewProjection{1.f};
    Vector3 position{0, 0, 0}, forward{0, 0, 1};
    float left = 0, bottom = 0, width = 1, height = 1;  // the viewport on the target, pixels
    Vector3 WorldToScreenPoint(const Vector3& world) const;
  };
  ScreenMap screenMap() const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // Run before opaque geometry every time this camera draws (the stand-in for a command
  // buffer at the before-opaque event). Returns an id for RemovePreOpaqueHook.
  int AddPreOpaqueHook(PreOpaqueHook hook);
  void RemovePreOpaqueHook(int id);
  void RemoveAllPreOpaqueHooks() { preOpaque_.clear(); }
  int AddImageEffect(ImageEffect effect);
  void RemoveImageEffect(int id);
  template <class F>
  void ForEachPreOpaqueHook(F&& f) const {
    for (auto& h : preOpaque_) f(h.second);
  }
  template <class F>
  void ForEachImageEffect(F&& f) const {
    for (auto& h : effects_) f(h.second);
  }
  bool hasImageEffects() const { return !effects_.empty(); }
  bool hasPreOpaqueHooks() const { return !preOpaque_.empty(); }

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView_);
    v("nearClipPlane", near_);
    v("farClipPlane", far_);
    v("clearFlags", clearFlags_);
    v("backgroundColor", background_);
    v("cullingMask", cullingMask_);
    v("depth", depth_);
    v("rect", rect_);
    if constexpr (V::reading) {
      set_fieldOfView(fieldOfView_);
      set_nearClipPlane(near_);
      set_farClipPlane(far_);
      set_rect(rect_);
    }
  }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  // projection * view, kept while the camera neither moves nor changes its lens: many
  // points are projected each frame (screen markers, the null renderer's records).
  const Matrix4x4& ViewProjection() const;

  float fieldOfView_ = 60.f;
  float near_ = 0.3f;
  float far_ = 1000.f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.192f, 0.302f, 0.475f, 0.f};
  int cullingMask_ = -1;
  float depth_ = 0;
  ViewRect rect_;
  mutable Matrix4x4 viewProjection_{1.f};
  mutable bool viewProjectionValid_ = false;
  mutable uint32_t viewProjectionVersion_ = 0;
  mutable float viewProjectionLens_[4] = {0, 0, 0, 0};  // field of view, aspect, near, far
  float aspectOverride_ = 0;
  std::shared_ptr<RenderTexture> target_;
  int nextHookId_ = 1;
  std::vector<std::pair<int, PreOpaqueHook>> preOpaque_;
  std::vector<std::pair<int, ImageEffect>> effects_;
};

}  // namespace platform
