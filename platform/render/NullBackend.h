#pragma once
// A backend without pixels: it keeps what the last frame would have drawn, for tests.
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform {

struct DrawRecord {
  std::string camera;
  std::string object;  // the drawing object's name ("" for hook draws)
  std::string mesh;
  std::string material;
  std::string shader;
  Color color;  // the material's "_Color"
  DrawKind kind = DrawKind::Mesh;
  int layer = 0;
  int triangles = 0;
  Vector3 worldPosition{0, 0, 0};
  // Where the object's position lands on the camera's target (pixels, bottom left), bent.
  Vector3 screenPosition{0, 0, 0};
  std::string target;  // render texture name, "" for the camera's own target
};

class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool ok() const override { return true; }

  void BeginFrame(int width, int height) override;
  void BeginCamera(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& sceneTarget) override;
  void SetTarget(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& rt) override;
  void Clear(bool depth, bool color, const Color& c, float depthValue) override;
  void Draw(const CameraFrame& frame, const DrawItem* items, size_t count) override;
  void Blit(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& source,
            const std::shared_ptr<RenderTexture>& destination,
            const std::shared_ptr<Material>& material) override;
  void Bloom(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& source,
             const std::shared_ptr<RenderTexture>& destination) override;
  void EndCamera(const CameraFrame& frame) override;
  void DrawOverlay(const DrawList2D& overlay) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  // The last finished frame.
  const std::vector<DrawRecord>& records() const { return records_; }
  const std::vector<Quad2D>& overlayQuads() const { return overlay_; }
  // Steps in order: "camera Main", "clear", "target Mask", "draw", "blit", "bloom", ...
  const std::vector<std::string>& operations() const { return ops_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Records of one object (all cameras), for tests.
  std::vector<DrawRecord> RecordsOf(const std::string& object) const;

 private:
  std::vector<DrawRecord> records_, building_;
  size_t built_ = 0;  // records of building_ written this frame
  std::vector<Quad2D> overlay_, overlayBuilding_;
  std::vector<std::string> ops_, opsBuilding_;
  std::string target_;
  int width_ = 0, height_ = 0;
  RenderStats frameStats_;
};

}  // namespace platform
