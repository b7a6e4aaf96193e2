#include "platform/render/NullBackend.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"

namespace platform {

void NullBackend::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  building_.clear();
  overlayBuilding_.clear();
  opsBuilding_.clear();
  frameStats_ = RenderStats{};
  frameStats_.frames = stats_.frames;
}

void NullBackend::BeginCamera(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& sceneTarget) {
  ++frameStats_.cameras;
  opsBuilding_.push_back("camera " + frame.cameraName);
  target_.clear();
  if (sceneTarget) opsBuilding_.push_back("target " + sceneTarget->name);
  if (frame.clearFlags != CameraClearFlags::Nothing) opsBuilding_.push_back("clear");
  if (frame.clearFlags == CameraClearFlags::Skybox) opsBuilding_.push_back("sky");
}

void NullBackend::SetTarget(const CameraFrame&, const std::shared_ptr<RenderTexture>& rt) {
  target_ = rt ? rt->name : "";
  opsBuilding_.push_back("target " + (rt ? rt->name : std::string("camera")));
}

void NullBackend::Clear(bool, bool, const Color&, float) {
  opsBuilding_.push_back("clear");
}

void NullBackend::Draw(const CameraFrame& frame, const DrawItem* items, size_t count) {
  if (count) opsBuilding_.push_back("draw " + std::to_string(count));
  for (size_t i = 0; i < count; ++i) {
    const DrawItem& it = items[i];
    DrawRecord r;
    r.camera = frame.cameraName;
    r.object = it.object ? it.object->name : "";
    r.mesh = it.mesh ? it.mesh->name : "";
    r.material = it.material ? it.material->name : "";
    r.shader = it.material ? it.material->shaderName() : "";
    r.color = it.material ? it.material->color() : Color::white();
    r.kind = it.kind;
    r.layer = it.layer;
    r.triangles = it.mesh ? it.mesh->triangleCount() : 0;
    r.worldPosition = it.worldPosition;
    Vector3 drawn =
        it.material && it.material->shader().bend ? frame.bend.Apply(it.worldPosition) : it.worldPosition;
    if (frame.camera) r.screenPosition = frame.camera->WorldToScreenPoint(drawn);
    r.target = target_;
    ++frameStats_.drawCalls;
    frameStats_.triangles += r.triangles;
    building_.push_back(std::move(r));
  }
}

void NullBackend::Blit(const CameraFrame&, const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination,
                       const std::shared_ptr<Material>& material) {
  ++frameStats_.blits;
  opsBuilding_.push_back("blit " + (source ? source->name : std::string("?")) + " -> " +
                         (destination ? destination->name : std::string("camera")) +
                         (material ? " with " + material->shaderName() : std::string()));
}

void NullBackend::Bloom(const CameraFrame&, const std::shared_ptr<RenderTexture>&,
                        const std::shared_ptr<RenderTexture>& destination) {
  ++frameStats_.blooms;
  opsBuilding_.push_back("bloom -> " + (destination ? destination->name : std::string("camera")));
}

void NullBackend::EndCamera(const CameraFrame&) {
  target_.clear();
}

void NullBackend::DrawOverlay(const DrawList2D& overlay) {
  overlayBuilding_ = overlay.quads();
  frameStats_.overlayQuads = static_cast<int>(overlayBuilding_.size());
  if (!overlayBuilding_.empty()) opsBuilding_.push_back("overlay " + std::to_string(overlayBuilding_.size()));
}

void NullBackend::EndFrame() {
  records_.swap(building_);
  overlay_.swap(overlayBuilding_);
  ops_.swap(opsBuilding_);
  ++frameStats_.frames;
  stats_ = frameStats_;
}

bool NullBackend::ReadPixels(std::vector<uint8_t>&, int&, int&) {
  return false;
}

std::vector<DrawRecord> NullBackend::RecordsOf(const std::string& object) const {
  std::vector<DrawRecord> out;
  for (auto& r : records_)
    if (r.object == object) out.push_back(r);
  return out;
}

}  // namespace platform
