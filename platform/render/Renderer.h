#pragma once
// Renderers: components that put geometry into a camera's frame. Each is drawn by every
// enabled camera whose culling mask has its object's layer.
//
// Materials: `sharedMaterial` may be shared with other renderers; `material()` gives this
// renderer its own copy on first access (later calls return that copy). Without any
// material a renderer draws with a white "Standard" one.
//
// Template fields of every renderer: "material" (a material resource path, an inline
// material object, see Material.h) and "enabled".
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderFrame.h"

namespace platform {

// Gathers one camera's draws; culls against the view and fills depth and queue.
class RenderCollector {
 public:
  explicit RenderCollector(CameraFrame& frame);
  const CameraFrame& frame() const { return frame_; }
  // Adds the item unless its (bent) bounds lie outside the view. Returns whether it went in.
  bool Add(DrawItem item, const Box3& worldBounds);
  // Whether something drawn with `shader` within `worldBounds` (invalid: unknown, at
  // `origin`) can be seen, and its depth along the view for sorting. Add culls with it; a
  // renderer may test first and build its item in place with Emplace.
  bool Visible(const ShaderInfo& shader, const Box3& worldBounds, const Vector3& origin,
               float& viewDepth) const;
  // A new item at the end of the frame's list; the caller fills it in, viewDepth and queue
  // included.
  DrawItem& Emplace() { return frame_.items.emplace_back(); }
  // Camera-facing axes for billboards (world space).
  Vector3 cameraRight() const { return right_; }
  Vector3 cameraUp() const { return up_; }
  Vector3 cameraPosition() const { return frame_.position; }
  std::vector<DrawItem>& items() { return frame_.items; }
  // The material a renderer without one draws with.
  static const std::shared_ptr<Material>& DefaultMaterial();

 private:
  CameraFrame& frame_;
  Vector4 planes_[6];
  Vector3 right_, up_;
};

class Renderer : public Behaviour {
 public:
  std::shared_ptr<Material> sharedMaterial();
  // The same without a copy of the pointer (valid until the material is replaced).
  const std::shared_ptr<Material>& sharedMaterialRef() {
    ResolveMaterial();
    return material_;
  }
  void set_sharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own material, copied from the shared one on first access.
  std::shared_ptr<Material> material();
  // Takes `m` as this renderer's own material (no copy is made of it later).
  void set_material(std::shared_ptr<Material> m);
  bool hasInstancedMaterial() const { return instanced_; }

  // World-space bounds of what it draws (invalid when it draws nothing).
  virtual Box3 bounds();
  // Adds this renderer's draws for the collector's camera.
  virtual void Collect(RenderCollector& out) = 0;
  // Its geometry as (mesh, model matrix) pairs, for hooks that redraw it with another
  // material.
  virtual void Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) { (void)out; }

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
  }

 protected:
  template <class V>
  void RendererFields(V& v) {
    bool en = enabled();
    v("enabled", en);
    if constexpr (V::reading) {
      set_enabled(en);
      json m;
      v("material", m);
      if (!m.is_null()) {
        materialJson_ = std::move(m);
        materialWhere_ = v.context().Where("material");
        materialResolved_ = false;
      }
    } else {
      json m = MaterialReference();
      v("material", m);
    }
  }
  json MaterialReference();
  const std::shared_ptr<Material>& DrawMaterial();  // the one to draw with this frame
  // What a renderer of this kind draws with when it has no material.
  virtual const std::shared_ptr<Material>& FallbackMaterial() const {
    return RenderCollector::DefaultMaterial();
  }

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  void ResolveMaterial();
  std::shared_ptr<Material> material_;
  bool instanced_ = false;
  json materialJson_;
  std::string materialWhere_;
  bool materialResolved_ = true;
};

// A mesh (procedural, from the "mesh" descriptor, or set by code) drawn with a material.
class MeshRenderer : public Renderer {
 public:
  const MeshDescriptor& meshDescriptor() const { return desc_; }
  void set_meshDescriptor(const MeshDescriptor& d);
  std::shared_ptr<Mesh> mesh();
  void set_mesh(std::shared_ptr<Mesh> m);

  Box3 bounds() override;
  void Collect(RenderCollector& out) override;
  void Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    if constexpr (V::reading) {
      json m;
      v("mesh", m);
      if (!m.is_null()) ReadMesh(m, v.context());
    } else {
      json m = MeshReference();
      v("mesh", m);
    }
  }

 private:
  // The world bounds of the mesh's bounds at the transform's world version: a still
  // renderer does not recompute them every frame.
  const Box3& WorldBounds(const Mesh& m, const Transform& t);
  Box3 worldBounds_;
  Box3 meshBounds_;  // what they were worked out from
  uint32_t boundsVersion_ = 0;
  bool boundsValid_ = false;

  void ReadMesh(const json& j, FieldContext& ctx);
  json MeshReference();
  MeshDescriptor desc_ = NoMesh();
  static MeshDescriptor NoMesh() {
    MeshDescriptor d;
    d.shape.clear();
    return d;
  }
  std::shared_ptr<Mesh> mesh_;
  bool meshDirty_ = false;
  bool meshFromCode_ = false;
  std::string meshWhere_ = "MeshRenderer.mesh";
};

// Meshes set by code, shared with the copies made of their renderer.
class MeshRegistry {
 public:
  static json Remember(const std::shared_ptr<Mesh>& m);  // {"$mesh": id}
  static std::shared_ptr<Mesh> Find(const json& ref);
};

}  // namespace platform
