#pragma once
// OpenGL 3.3 core backend (through libepoxy) drawing into a GameWindow's context: forward
// shading with the sun light, ambient, point lights and linear fog (on a software
// rasteriser, surfaces seen only from the front and by no point light take the sun and
// ambient at their vertices); the world bend in the vertex shader; sky; particles, trails
// and text as camera-facing geometry; blob shadows; the UI overlay blended on top; bloom
// and image effects as full-screen passes. Every frame is drawn into the backend's own
// framebuffer (read back for screenshots and tests) and then shown in the window, unless
// it is offscreen.
#include <functional>
#include <memory>

#include "platform/render/RenderBackend.h"

namespace platform {

class GameWindow;

class GLBackend : public RenderBackend {
 public:
  // The window must outlive the backend.
  explicit GLBackend(GameWindow& window);
  ~GLBackend() override;

  const char* name() const override { return "gl"; }
  bool ok() const override;
  bool softwareRasterizer() const override;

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
  void Finish() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool ReadPixels(const std::shared_ptr<RenderTexture>& rt, std::vector<uint8_t>& rgba, int& width,
                  int& height) override;

  struct Impl;

 private:
  void MotionBlur(const Material& material, const std::shared_ptr<RenderTexture>& source,
                  const std::function<void()>& bindDestination);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
