#pragma once
// What one camera draws in one frame, as the render system hands it to a backend, and
// the context that camera hooks and image effects draw through.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/WorldBendController.h"

namespace platform {

class GameObject;
class RenderBackend;
class Renderer;
class RenderTexture;
class Texture2D;

enum class DrawKind { Mesh, Particles, Trail, Text, Projector, Sky };

struct DrawItem {
  std::shared_ptr<Mesh> mesh;
  Matrix4x4 model{1.f};
  std::shared_ptr<Material> material;
  // Drawn instead of the material's "_MainTex" (the glyph page of a text).
  std::shared_ptr<Texture2D> mainTexture;
  const GameObject* object = nullptr;  // what drew it (records), null for hook draws
  DrawKind kind = DrawKind::Mesh;
  int layer = 0;
  int queue = 2000;
  float viewDepth = 0;             // distance along the camera's forward (sorting)
  Vector3 worldPosition{0, 0, 0};  // the object's position (records)
};

struct PointLightData {
  Vector3 position{0, 0, 0};
  Color color = Color::white();  // colour x intensity
  float range = 10;
};

// Everything a backend needs to draw one camera, without reaching back into the scene.
struct CameraFrame {
  Camera* camera = nullptr;
  std::string cameraName;
  Matrix4x4 view{1.f}, projection{1.f};
  Vector3 position{0, 0, 0}, forward{0, 0, 1};
  float nearClip = 0.3f, farClip = 1000.f;
  // Viewport in pixels of the target, origin bottom left.
  int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
  std::shared_ptr<RenderTexture> target;  // null: the screen
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;

  bool hasSun = false;
  Vector3 sunDirection{0, -1, 0};  // the way the light travels
  Color sunColor = Color::black();
  std::vector<PointLightData> pointLights;
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 300;
  BendParams bend;
  std::shared_ptr<Material> skybox;
  Color skyColor;
  bool bloom = false;
  BloomSettings bloomSettings;

  // Sorted: background, opaque front to back, then transparent back to front.
  std::vector<DrawItem> items;
};

// Handed to pre-opaque hooks and image effects while their camera draws. Draws go to the
// current target (the camera's own unless SetRenderTarget chose another).
class RenderContext {
 public:
  RenderContext(RenderBackend& backend, CameraFrame& frame) : backend_(backend), frame_(frame) {}
  Camera* camera() const { return frame_.camera; }
  const CameraFrame& frame() const { return frame_; }

  // Null: back to the camera's own target.
  void SetRenderTarget(const std::shared_ptr<RenderTexture>& rt);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1.f);
  // Draws a renderer's geometry with another material (a mask pass, say).
  void DrawRenderer(Renderer* renderer, const std::shared_ptr<Material>& material);
  void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                const std::shared_ptr<Material>& material);
  // Copies `source` into `destination` (null: the camera's final target), through
  // `material`'s image shader when given ("Hidden/MotionBlur"), else as it is.
  void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
            const std::shared_ptr<Material>& material = nullptr);
  void SetGlobalTexture(std::string_view name, const std::shared_ptr<RenderTexture>& rt);

 private:
  RenderBackend& backend_;
  CameraFrame& frame_;
  // DrawRenderer's lists, kept for their storage while the camera draws.
  std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>> geometry_;
  std::vector<DrawItem> drawn_;
};

}  // namespace platform
