/*
 * Places a flat patch on the ground below an object and submits it as a draw item. While active, a
 * projector is listed in RenderWorld. Collect asks FindSurface for the landing point, then scales,
 * turns and lifts the shared unit mesh to fit there. The search uses only the receivers' bounding
 * boxes, so the patch lies flat at the height of a box's top, whatever the shape of the mesh
 * inside.
 */
#include "platform/render/Projector.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureAssets.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::Projector, "Projector");

namespace {
constexpr float kLift = 0.02f;  // above the surface, against depth fighting
// The setters pass their current value as the fallback, so a zero, negative or non-finite argument
// changes nothing.
float Positive(float v, float fallback) {
  return std::isfinite(v) && v > 0 ? v : fallback;
}
}  // namespace

const std::shared_ptr<Material>& Projector::DefaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto p = std::make_shared<Material>("Projector/BlobShadow");
    p->name = "Default-BlobShadow";
    return p;
  }();
  return m;
}

// One mesh of 1 x 1 serves all projectors; Collect gives it its real size through the model
// matrix.
const std::shared_ptr<Mesh>& Projector::PatchMesh() {
  static const std::shared_ptr<Mesh> m = [] {
    MeshDescriptor d;
    d.shape = "plane";
    d.size = {1, 0, 1};
    return MeshShapes::Build(d, "blob shadow");
  }();
  return m;
}

void Projector::set_orthographicSize(float s) {
  orthographicSize_ = Positive(s, orthographicSize_);
}
void Projector::set_aspectRatio(float a) {
  aspectRatio_ = Positive(a, aspectRatio_);
}
// Unlike the other distances, 0 is allowed here and negatives are raised to it.
void Projector::set_nearClipPlane(float d) {
  near_ = std::isfinite(d) ? std::max(0.f, d) : near_;
}
void Projector::set_farClipPlane(float d) {
  far_ = Positive(d, far_);
}

void Projector::OnActivated() {
  Behaviour::OnActivated();
  RenderWorld::Get().projectors.Add(this);
}

void Projector::OnDeactivated() {
  RenderWorld::Get().projectors.Remove(this);
  Behaviour::OnDeactivated();
}

void Projector::OnDetached() {
  RenderWorld::Get().projectors.Remove(this);
}

bool Projector::FindSurface(const std::vector<Receiver>& receivers, Vector3& hit) const {
  Transform* t = transform();
  if (!t) return false;
  Vector3 o = t->position();
  Vector3 d = t->forward();
  // This also keeps the division by d.y below away from zero.
  if (d.y > -0.05f) return false;  // only a downward projector finds ground
  float best = far_;
  bool found = false;
  for (const Receiver& r : receivers) {
    if (!r.bounds.valid) continue;
    // Layers outside 0 to 31 have no bit in the mask and cannot be ignored.
    if (r.layer >= 0 && r.layer < 32 && (ignoreLayers_ & (1 << r.layer))) continue;
    if (r.bounds.Contains(o)) continue;
    float top = r.bounds.max.y;
    if (o.y < top) continue;
    // From height 5 straight down (d.y = -1) to a top at 1, the distance is (1 - 5) / -1 = 4.
    float dist = (top - o.y) / d.y;
    if (dist < near_ || dist > best) continue;
    Vector3 p = o + d * dist;
    if (p.x < r.bounds.min.x || p.x > r.bounds.max.x || p.z < r.bounds.min.z || p.z > r.bounds.max.z)
      continue;
    // Shrinking the limit leaves the nearest surface; at equal distance the later receiver wins.
    // `hit` stays untouched when nothing is found.
    best = dist;
    hit = p;
    found = true;
  }
  return found;
}

void Projector::Collect(RenderCollector& out, const std::vector<Receiver>& receivers) {
  Vector3 hit;
  if (!FindSurface(receivers, hit)) return;
  Transform* t = transform();
  // Heading from the projector's up (its forward points down).
  Vector3 up = t->up();
  // An up vector along +Z gives 0 degrees, one along +X gives 90.
  float yaw = std::atan2(up.x, up.z) * math::kRad2Deg;
  // Size 1.5 with aspect 2 gives a patch 6 wide and 3 deep.
  Vector3 size(2 * orthographicSize_ * aspectRatio_, 1, 2 * orthographicSize_);
  DrawItem item;
  item.mesh = PatchMesh();
  item.model = math::TRS(hit + Vector3(0, kLift, 0), math::Euler(0, yaw, 0), size);
  item.material = material();
  item.object = gameObject();
  item.kind = DrawKind::Projector;
  item.layer = gameObject()->layer;
  item.worldPosition = hit;
  // Taken before the item is moved from on the next line.
  Box3 b = item.mesh->bounds().Transformed(item.model);
  out.Add(std::move(item), b);
}

}  // namespace platform
