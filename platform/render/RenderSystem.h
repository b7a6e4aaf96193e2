#pragma once
// The engine system that draws every enabled camera and then the UI overlay, once a frame
// (Render hook, order 100: after the UI system, order 50, has filled the overlay).
//
// How the app wires it:
//
//   Engine engine(resources);
//   // A window (or GameWindow::Offscreen(w, h) for --screenshot; null without a display):
//   auto window = GameWindow::Open(o.width, o.height, o.fullscreen, "nitrolane");
//   std::unique_ptr<RenderBackend> backend;
//   if (window) backend = std::make_unique<GLBackend>(*window);
//   if (!backend || !backend->ok()) backend = std::make_unique<NullBackend>();  // --headless
//   auto* render = engine.AddSystem<RenderSystem>(std::move(backend));
//   window->SetEventHandler([&](const SDL_Event& e) { /* hand to the input layer */ });
//   engine.SetClock(std::make_unique<RealClock>());   // windowed: real time
//   while (!window->quitRequested()) { window->PollEvents(); engine.Frame(); }
//   // The GL backend presents (swaps) at the end of each Render.
//
//   --screenshot FILE --frames N: GameWindow::Offscreen(w, h), the fixed clock, N frames,
//   then render->SaveScreenshot(FILE) (false, logged, when it could not be written).
//
// The window must outlive the render system (destroy the engine first).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  // The render system of the running engine, or null.
  static RenderSystem* Current();

  int order() const override { return 100; }
  void Render() override;

  // Screen-space quads the UI fills every frame; drawn on top, then cleared.
  DrawList2D& overlay() { return overlay_; }
  RenderBackend& backend() { return *backend_; }
  template <class T>
  T* backendAs() {
    return dynamic_cast<T*>(backend_.get());
  }
  const RenderStats& stats() const { return backend_->stats(); }

  // The last frame's pixels (RGBA8, top row first); false without pixels (null backend).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the last frame as a PNG; false (logged) when there are no pixels or the file
  // cannot be written.
  bool SaveScreenshot(const std::string& path);

  // Builds a camera's frame as Render does (tests and tools).
  CameraFrame BuildFrame(Camera& camera);
  // Draws a frame built by BuildFrame into its target texture now, between frames (pictures
  // made on demand); read it back with backend().ReadPixels(target, ...). False when nothing
  // is drawn (no target, drawing off, or called inside Render).
  bool DrawOffscreen(const CameraFrame& frame);

  // Off: Render builds and draws nothing (a headless run that nobody looks at); the UI's
  // overlay is still emptied every frame. Nothing the game simulates reads the frames.
  void set_drawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

 private:
  void RenderCamera(Camera& camera);
  void FillFrame(Camera& camera, CameraFrame& frame);
  void SortItems(std::vector<DrawItem>& items);
  struct SortKey {
    int queue;
    float depth;
    uint32_t index;
  };
  std::unique_ptr<RenderBackend> backend_;
  // Kept from frame to frame for their storage.
  CameraFrame frame_;
  std::vector<SortKey> keys_;
  std::vector<uint64_t> order_;
  std::vector<DrawItem> sorted_;
  std::vector<std::pair<float, PointLightData>> pointScratch_;
  DrawList2D overlay_;
  std::vector<Projector::Receiver> receivers_;
  bool receiversBuilt_ = false;
  bool inRender_ = false;
  bool drawing_ = true;
};

}  // namespace platform
