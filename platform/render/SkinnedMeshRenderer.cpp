/*
 * Draws several rigid meshes, each following one bone at a fixed offset; no vertex is blended
 * between bones. Prepare fills three lists that share one index with the parts, and Geometry
 * multiplies them into world matrices. bounds and Collect both go through Geometry, so they see
 * the same meshes and need no earlier call to Prepare.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::SkinnedMeshRenderer, "SkinnedMeshRenderer");

void SkinnedMeshRenderer::set_parts(std::vector<SkinnedPart> p) {
  parts_ = std::move(p);
  Invalidate();
}

void SkinnedMeshRenderer::set_rootBone(Transform* t) {
  rootBone_.Reset(t);
  Invalidate();
}

void SkinnedMeshRenderer::Invalidate() {
  dirty_ = true;
  // New parts or a new root may warn again about a bone already reported.
  warned_.clear();
}

Transform* SkinnedMeshRenderer::FindBone(const std::string& name) {
  Transform* root = rootBone_.get();
  if (!root) root = transform();
  if (!root) return nullptr;
  if (root->gameObject()->name == name) return root;
  return root->FindDeep(name);
}

void SkinnedMeshRenderer::Prepare() {
  // A bone that was destroyed or never found forces a new lookup, so one that appears later is
  // picked up.
  bool missing = false;
  for (auto& b : bones_)
    if (!b) missing = true;
  if (!dirty_ && !missing) return;
  dirty_ = false;
  meshes_.clear();
  bones_.clear();
  offsets_.clear();
  for (size_t i = 0; i < parts_.size(); ++i) {
    const SkinnedPart& p = parts_[i];
    meshes_.push_back(
        MeshShapes::Shared(p.mesh, name() + " SkinnedMeshRenderer.parts[" + std::to_string(i) + "]"));
    Transform* bone = FindBone(p.bone);
    if (!bone && warned_.insert(p.bone).second)
      Log::Warning("SkinnedMeshRenderer on '" + name() + "': no bone '" + p.bone +
                   "'; that part is not drawn");
    // A null bone is stored too, keeping the lists in step; Geometry skips it.
    bones_.emplace_back(bone);
    offsets_.push_back(math::TRS(p.position, math::Euler(p.rotation), p.scale));
  }
}

Box3 SkinnedMeshRenderer::bounds() {
  std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>> g;
  Geometry(g);
  Box3 b;
  for (auto& [m, model] : g) b.Encapsulate(m->bounds().Transformed(model));
  return b;
}

void SkinnedMeshRenderer::Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) {
  Prepare();
  for (size_t i = 0; i < meshes_.size(); ++i) {
    Transform* bone = bones_[i].get();
    if (!bone) continue;
    // The offset acts first, in the bone's own space, then the bone carries it into the world.
    out.emplace_back(meshes_[i], bone->localToWorldMatrix() * offsets_[i]);
  }
}

void SkinnedMeshRenderer::Collect(RenderCollector& out) {
  std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>> g;
  Geometry(g);
  for (auto& [m, model] : g) {
    DrawItem item;
    item.mesh = m;
    item.model = model;
    item.material = DrawMaterial();
    item.object = gameObject();
    item.layer = gameObject()->layer;
    item.worldPosition = Vector3(model[3]);
    Box3 b = m->bounds().Transformed(model);
    // Each part is culled on its own, and Add fills in its depth and queue.
    out.Add(std::move(item), b);
  }
}

}  // namespace platform
