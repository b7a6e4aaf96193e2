/*
 * Turns renderers into draw items for one camera. The collector works out the view's planes when
 * it is built; a mesh renderer's Collect tests its bounds against them and appends an item with
 * material, depth and queue filled in. Materials and meshes read from templates are resolved late,
 * on first use, and a setter called before that cancels the pending read. Meshes set by code are
 * written as an id and found again through a table of weak pointers.
 */
#include "platform/render/Renderer.h"

#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::MeshRenderer, "MeshRenderer");

// --- RenderCollector ---

RenderCollector::RenderCollector(CameraFrame& frame) : frame_(frame) {
  Matrix4x4 m = frame.projection * frame.view;
  // Rows of the view-projection give the six clip planes (left, right, bottom, top, near, far).
  Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when -w <= x <= w, and likewise for y and z, so each sum is zero or more on
  // the inner side. No normalizing is needed: only the sign is used.
  planes_[0] = r3 + r0;
  planes_[1] = r3 - r0;
  planes_[2] = r3 + r1;
  planes_[3] = r3 - r1;
  planes_[4] = r3 + r2;
  planes_[5] = r3 - r2;
  Matrix4x4 camToWorld = glm::inverse(frame.view);
  right_ = glm::normalize(Vector3(camToWorld[0]));
  up_ = glm::normalize(Vector3(camToWorld[1]));
}

const std::shared_ptr<Material>& RenderCollector::DefaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>("Standard");
    d->name = "Default-Material";
    return d;
  }();
  return m;
}

// viewDepth is written only when the answer is true. Bounds that are not valid skip the culling.
bool RenderCollector::Visible(const ShaderInfo& sh, const Box3& worldBounds, const Vector3& origin,
                              float& viewDepth) const {
  Box3 b = worldBounds;
  if (b.valid && frame_.bend.enabled && sh.bend) {
    // The bend moves x and y by amounts that depend on z alone, and subtracting or adding the
    // same amount keeps the order: the bent box of the eight corners is the box's own x and y
    // ends moved by the bend at its two z ends.
    const BendParams& bend = frame_.bend;
    const float s0 = bend.Shift(b.min.z), s1 = bend.Shift(b.max.z);
    const float r0 = bend.Rise(b.min.z), r1 = bend.Rise(b.max.z);
    // With x from -1 to 1 and shifts of 0 and 3 at the two z ends, the box becomes -4 to 1: min(-1
    // - 0, -1 - 3) and max(1 - 0, 1 - 3).
    b.min.x = std::min(b.min.x - s0, b.min.x - s1);
    b.max.x = std::max(b.max.x - s0, b.max.x - s1);
    b.min.y = std::min(b.min.y + r0, b.min.y + r1);
    b.max.y = std::max(b.max.y + r0, b.max.y + r1);
  }
  if (b.valid && !sh.skyDome && !sh.skybox) {
    Vector3 c = b.center(), e = b.extents();
    for (const Vector4& p : planes_) {
      float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
      float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
      // r is how far the box reaches from its centre towards the inner side. With d = -3 and r = 2
      // it is wholly outside; with d = -1 it still crosses the plane and is kept. A box just past
      // a corner of the view may pass, which costs a draw but loses nothing.
      if (d + r < 0) return false;
    }
  }
  Vector3 center = b.valid ? b.center() : origin;
  viewDepth = glm::dot(center - frame_.position, frame_.forward);
  return true;
}

bool RenderCollector::Add(DrawItem item, const Box3& worldBounds) {
  if (!item.mesh || item.mesh->triangles.empty()) return false;
  // Visible reads the shader's flags, so the material has to be settled first.
  if (!item.material) item.material = DefaultMaterial();
  if (!Visible(item.material->shader(), worldBounds, Vector3(item.model[3]), item.viewDepth)) return false;
  item.queue = item.material->renderQueue();
  frame_.items.push_back(std::move(item));
  return true;
}

// --- Renderer ---

void Renderer::OnActivated() {
  Behaviour::OnActivated();
  RenderWorld::Get().renderers.Add(this);
}

void Renderer::OnDeactivated() {
  RenderWorld::Get().renderers.Remove(this);
  Behaviour::OnDeactivated();
}

void Renderer::OnDetached() {
  // Remove does nothing for a renderer that is not listed, so this may follow OnDeactivated.
  RenderWorld::Get().renderers.Remove(this);
}

void Renderer::ResolveMaterial() {
  if (materialResolved_) return;
  // Set before loading, so a reference that yields no material is tried once and not on every
  // draw.
  materialResolved_ = true;
  material_ =
      Material::FromReference(materialJson_, materialWhere_.empty() ? name() + " material" : materialWhere_);
  instanced_ = false;
  materialJson_ = nullptr;
}

std::shared_ptr<Material> Renderer::sharedMaterial() {
  ResolveMaterial();
  return material_;
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  // Drops a material reference not yet resolved; otherwise the next read would load it over m.
  materialResolved_ = true;
  materialJson_ = nullptr;
  material_ = std::move(m);
  instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
  ResolveMaterial();
  if (!instanced_) {
    // The fallback is copied too, so changes made through the result stay off the material other
    // renderers fall back on.
    material_ = std::make_shared<Material>(material_ ? *material_ : *FallbackMaterial());
    instanced_ = true;
  }
  return material_;
}

void Renderer::set_material(std::shared_ptr<Material> m) {
  materialResolved_ = true;
  materialJson_ = nullptr;
  material_ = std::move(m);
  // With a null m the flag stays off, and the next material() call copies the fallback.
  instanced_ = material_ != nullptr;
}

const std::shared_ptr<Material>& Renderer::DrawMaterial() {
  ResolveMaterial();
  return material_ ? material_ : FallbackMaterial();
}

json Renderer::MaterialReference() {
  ResolveMaterial();
  return material_ ? material_->ToReference() : json(nullptr);
}

Box3 Renderer::bounds() {
  return {};
}

// --- MeshRenderer ---

void MeshRenderer::set_meshDescriptor(const MeshDescriptor& d) {
  desc_ = d;
  meshDirty_ = true;
  meshFromCode_ = false;
}

std::shared_ptr<Mesh> MeshRenderer::mesh() {
  if (meshDirty_) {
    meshDirty_ = false;
    mesh_ = desc_.shape.empty() ? nullptr : MeshShapes::Shared(desc_, meshWhere_);
    boundsValid_ = false;
  }
  return mesh_;
}

void MeshRenderer::set_mesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  boundsValid_ = false;
  meshDirty_ = false;
  meshFromCode_ = true;
}

// Takes either a reference as written by MeshReference or a descriptor. A bad descriptor reports
// an error and leaves the current mesh as it was, while an unknown id leaves the renderer without
// one.
void MeshRenderer::ReadMesh(const json& j, FieldContext& ctx) {
  meshWhere_ = ctx.Where("mesh");
  if (j.is_object() && j.contains("$mesh")) {
    mesh_ = MeshRegistry::Find(j);
    if (!mesh_) ctx.Error("mesh", "the mesh this copy referred to no longer exists");
    meshFromCode_ = true;
    meshDirty_ = false;
    return;
  }
  if (!j.is_object()) {
    ctx.Error("mesh", "expected a mesh descriptor object");
    return;
  }
  MeshDescriptor d;
  FieldReader r(j, ctx);
  d.Fields(r);
  if (d.shape.empty()) {
    ctx.Error("mesh", "a mesh needs a \"shape\"");
    return;
  }
  set_meshDescriptor(d);
}

json MeshRenderer::MeshReference() {
  if (meshFromCode_) return mesh_ ? MeshRegistry::Remember(mesh_) : json(nullptr);
  if (desc_.shape.empty()) return nullptr;
  FieldContext ctx;
  return fields::Write(desc_, ctx);
}

const Box3& MeshRenderer::WorldBounds(const Mesh& m, const Transform& t) {
  const uint32_t version = t.worldVersion();
  const Box3& local = m.bounds();
  // The mesh's local bounds are compared by value, so another mesh or one resized in place is
  // noticed even when the transform stands still.
  if (!boundsValid_ || boundsVersion_ != version || meshBounds_.valid != local.valid ||
      meshBounds_.min != local.min || meshBounds_.max != local.max) {
    worldBounds_ = local.Transformed(t.localToWorldMatrix());
    boundsVersion_ = version;
    meshBounds_ = local;
    boundsValid_ = true;
  }
  return worldBounds_;
}

Box3 MeshRenderer::bounds() {
  if (meshDirty_) mesh();
  Transform* t = transform();
  if (!mesh_ || !t) return {};
  return WorldBounds(*mesh_, *t);
}

void MeshRenderer::Collect(RenderCollector& out) {
  if (meshDirty_) mesh();
  Transform* t = transform();
  if (!mesh_ || !t || mesh_->triangles.empty()) return;
  const std::shared_ptr<Material>& drawn = DrawMaterial();
  // A subclass's FallbackMaterial may give null, so the default is the last resort; the shader is
  // read through this just below.
  const std::shared_ptr<Material>& material = drawn ? drawn : RenderCollector::DefaultMaterial();
  const Matrix4x4 model = t->localToWorldMatrix();
  const Box3& b = WorldBounds(*mesh_, *t);
  float depth = 0;
  // Tested before Emplace, so a culled renderer leaves no half-filled item in the frame.
  if (!out.Visible(material->shader(), b, Vector3(model[3]), depth)) return;
  DrawItem& item = out.Emplace();
  item.mesh = mesh_;
  item.model = model;
  item.material = material;
  item.object = gameObject();
  item.layer = gameObject()->layer;
  item.worldPosition = Vector3(item.model[3]);
  item.kind = material->shader().skyDome ? DrawKind::Sky : DrawKind::Mesh;
  item.viewDepth = depth;
  item.queue = material->renderQueue();
}

void MeshRenderer::Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) {
  auto m = mesh();
  if (m && transform()) out.emplace_back(m, transform()->localToWorldMatrix());
}

// --- MeshRegistry ---

namespace {
std::unordered_map<uint32_t, std::weak_ptr<Mesh>>& LiveMeshes() {
  static std::unordered_map<uint32_t, std::weak_ptr<Mesh>> m;
  return m;
}
}  // namespace

json MeshRegistry::Remember(const std::shared_ptr<Mesh>& m) {
  auto& live = LiveMeshes();
  // Entries are weak, so the table keeps no mesh alive; dead ones are swept on each call, which
  // stops it growing with meshes long gone.
  std::erase_if(live, [](auto& e) { return e.second.expired(); });
  live[m->id()] = m;
  return json{{"$mesh", m->id()}};
}

std::shared_ptr<Mesh> MeshRegistry::Find(const json& ref) {
  if (!ref.is_object() || !ref.contains("$mesh") || !ref["$mesh"].is_number_unsigned()) return nullptr;
  auto& live = LiveMeshes();
  auto it = live.find(ref["$mesh"].get<uint32_t>());
  return it == live.end() ? nullptr : it->second.lock();
}

}  // namespace platform
