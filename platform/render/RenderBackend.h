#pragma once
// The interface the render system draws through. The GL backend makes pixels; the null
// backend writes down what would be drawn. Game code never sees either.
//
// The render system calls, per frame: BeginFrame, then for each camera BeginCamera, its
// pre-opaque hooks' context calls, Draw, its image effects' Blits, Bloom, EndCamera; then
// DrawOverlay and EndFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderFrame.h"

namespace platform {

struct RenderStats {
  int frames = 0;
  int cameras = 0;    // last frame
  int drawCalls = 0;  // last frame, 3D
  int triangles = 0;  // last frame, 3D
  int overlayQuads = 0;
  int overlayBatches = 0;
  int blits = 0;
  int blooms = 0;  // last frame: cameras drawn with bloom
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // False when the backend could not start (no GL context, say); it then draws nothing.
  virtual bool ok() const = 0;
  // True when the pictures are drawn by the CPU (a software rasteriser such as Mesa's
  // llvmpipe): effects that can pick their cost take their cheapest form there.
  virtual bool softwareRasterizer() const { return false; }

  virtual void BeginFrame(int width, int height) = 0;
  // Binds the camera's target (`sceneTarget` when image effects or bloom follow, else the
  // camera's own), sets the viewport and clears as the camera asks, sky included.
  virtual void BeginCamera(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& sceneTarget) = 0;
  // Null: back to the camera's target chosen in BeginCamera.
  virtual void SetTarget(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& rt) = 0;
  virtual void Clear(bool depth, bool color, const Color& c, float depthValue) = 0;
  virtual void Draw(const CameraFrame& frame, const DrawItem* items, size_t count) = 0;
  // `destination` null: the camera's final target at its viewport.
  virtual void Blit(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material) = 0;
  virtual void Bloom(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) = 0;
  virtual void EndCamera(const CameraFrame& frame) = 0;
  virtual void DrawOverlay(const DrawList2D& overlay) = 0;
  // Finishes the frame (presents it in a window).
  virtual void EndFrame() = 0;

  // Waits until the GPU has finished everything issued so far (benchmarks).
  virtual void Finish() {}
  // RGBA8 of the last finished frame, row 0 at the top. False when there are no pixels.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // The same for a render texture drawn this frame or earlier.
  virtual bool ReadPixels(const std::shared_ptr<RenderTexture>& rt, std::vector<uint8_t>& rgba, int& width,
                          int& height) {
    (void)rt, (void)rgba, (void)width, (void)height;
    return false;
  }

  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace platform
