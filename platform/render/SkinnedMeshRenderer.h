#pragma once
// Stand-in for a skinned mesh: rigid mesh parts that each follow a bone, the bones being
// named transforms under `rootBone` (or under this object when no root bone is set). A
// character is a skeleton of plain objects (animated like any other) with its body parts
// hung on them:
//
//   { "type": "SkinnedMeshRenderer", "material": "Characters/RiderSkin",
//     "parts": [ { "bone": "Bip Head", "mesh": { "shape": "sphere", "radius": 0.12 } },
//                { "bone": "Bip Spine", "mesh": { "shape": "capsule", "radius": 0.15, "height": 0.6 },
//                  "position": [0, 0.1, 0] } ] }
//
// A part whose bone is missing is not drawn (logged once per renderer and bone).
#include <set>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

struct SkinnedPart {
  std::string bone;
  MeshDescriptor mesh;
  Vector3 position{0, 0, 0};
  Vector3 rotation{0, 0, 0};
  Vector3 scale{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("bone", bone);
    v("mesh", mesh);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::vector<SkinnedPart>& parts() const { return parts_; }
  void set_parts(std::vector<SkinnedPart> p);
  Transform* rootBone() const { return rootBone_.get(); }
  void set_rootBone(Transform* t);
  // The bone of that name under the root bone, or null.
  Transform* FindBone(const std::string& name);

  Box3 bounds() override;
  void Collect(RenderCollector& out) override;
  void Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("parts", parts_);
    v("rootBone", rootBone_);
    if constexpr (V::reading) Invalidate();
  }

 private:
  void Invalidate();
  void Prepare();
  std::vector<SkinnedPart> parts_;
  Ref<Transform> rootBone_;
  std::vector<std::shared_ptr<Mesh>> meshes_;
  std::vector<Ref<Transform>> bones_;
  std::vector<Matrix4x4> offsets_;
  std::set<std::string> warned_;
  bool dirty_ = true;
};

}  // namespace platform
