/*
 * Implements the render calls by writing down what would be drawn instead of drawing it. Between
 * BeginFrame and EndFrame the calls fill a set of building buffers with draw records, a text log
 * of operations, overlay quads and counters. EndFrame swaps these with the readable set, so
 * readers see the last finished frame and never a partial one.
 */
#include "platform/render/NullBackend.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"

namespace platform {

namespace {
// Copies into the string's own storage (no allocation once it has the room).
void Assign(std::string& to, std::string_view from) {
  to.assign(from.data(), from.size());
}
}  // namespace

void NullBackend::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  // Only the count is reset; the old records stay so that Draw can reuse their strings. The
  // overlay and log buffers must be emptied, as after the swap they hold an earlier frame's
  // contents.
  built_ = 0;
  overlayBuilding_.clear();
  opsBuilding_.clear();
  frameStats_ = RenderStats{};
  // Carries the running frame total over the reset; EndFrame adds one to it.
  frameStats_.frames = stats_.frames;
}

void NullBackend::BeginCamera(const CameraFrame& frame, const std::shared_ptr<RenderTexture>& sceneTarget) {
  ++frameStats_.cameras;
  opsBuilding_.push_back("camera " + frame.cameraName);
  // Records start with an empty target even when a scene target is given; that one shows up only
  // in the log.
  target_.clear();
  if (sceneTarget) opsBuilding_.push_back("target " + sceneTarget->name);
  // A skybox camera logs both "clear" and "sky", in that order.
  if (frame.clearFlags != CameraClearFlags::Nothing) opsBuilding_.push_back("clear");
  if (frame.clearFlags == CameraClearFlags::Skybox) opsBuilding_.push_back("sky");
}

void NullBackend::SetTarget(const CameraFrame&, const std::shared_ptr<RenderTexture>& rt) {
  // For the camera's own target the records hold an empty name, while the log says "target
  // camera".
  target_ = rt ? rt->name : "";
  opsBuilding_.push_back("target " + (rt ? rt->name : std::string("camera")));
}

void NullBackend::Clear(bool, bool, const Color&, float) {
  opsBuilding_.push_back("clear");
}

void NullBackend::Draw(const CameraFrame& frame, const DrawItem* items, size_t count) {
  if (!count) return;
  opsBuilding_.push_back("draw " + std::to_string(count));
  Camera::ScreenMap screen;
  // Fetched once per batch and used for all its items.
  if (frame.camera) screen = frame.camera->screenMap();
  for (size_t i = 0; i < count; ++i) {
    const DrawItem& it = items[i];
    // Records are written over the ones of two frames ago, whose strings have the room.
    DrawRecord& r = built_ < building_.size() ? building_[built_] : building_.emplace_back();
    ++built_;
    // Records are reused, so each field must be written for every item, with a neutral value where
    // a pointer is null; a skipped one would show data from an older frame.
    r.camera = frame.cameraName;
    Assign(r.object, it.object ? std::string_view(it.object->name) : std::string_view());
    Assign(r.mesh, it.mesh ? std::string_view(it.mesh->name) : std::string_view());
    Assign(r.material, it.material ? std::string_view(it.material->name) : std::string_view());
    Assign(r.shader, it.material ? std::string_view(it.material->shaderName()) : std::string_view());
    r.color = it.material ? it.material->color() : Color::white();
    r.kind = it.kind;
    r.layer = it.layer;
    r.triangles = it.mesh ? it.mesh->triangleCount() : 0;
    r.worldPosition = it.worldPosition;
    // The screen position follows the bend when the shader has it, but worldPosition in the record
    // stays unbent.
    Vector3 drawn =
        it.material && it.material->shader().bend ? frame.bend.Apply(it.worldPosition) : it.worldPosition;
    r.screenPosition = frame.camera ? screen.WorldToScreenPoint(drawn) : Vector3(0, 0, 0);
    r.target = target_;
    // Counts one call per item, even for an item without a mesh, which adds 0 triangles.
    ++frameStats_.drawCalls;
    frameStats_.triangles += r.triangles;
  }
}

void NullBackend::Blit(const CameraFrame&, const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination,
                       const std::shared_ptr<Material>& material) {
  ++frameStats_.blits;
  // A null source is logged as "?" and a null destination as "camera".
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
  // Replaces the quads and their count, so with several calls in one frame the last one wins,
  // though the log keeps a line for each that wasn't empty.
  overlayBuilding_ = overlay.quads();
  frameStats_.overlayQuads = static_cast<int>(overlayBuilding_.size());
  if (!overlayBuilding_.empty()) opsBuilding_.push_back("overlay " + std::to_string(overlayBuilding_.size()));
}

void NullBackend::EndFrame() {
  // Drops leftovers before the swap: if 5 items were drawn into a buffer of 8 old records, the
  // last 3 belong to an earlier frame.
  building_.resize(built_);
  records_.swap(building_);
  built_ = 0;
  overlay_.swap(overlayBuilding_);
  ops_.swap(opsBuilding_);
  ++frameStats_.frames;
  stats_ = frameStats_;
}

bool NullBackend::ReadPixels(std::vector<uint8_t>&, int&, int&) {
  // There is no image to read, so it reports failure and leaves the arguments untouched.
  return false;
}

// Returns copies in draw order from the last finished frame, which stay valid when later frames
// overwrite the buffers. Objects with the same name are returned together.
std::vector<DrawRecord> NullBackend::RecordsOf(const std::string& object) const {
  std::vector<DrawRecord> out;
  for (auto& r : records_)
    if (r.object == object) out.push_back(r);
  return out;
}

}  // namespace platform
