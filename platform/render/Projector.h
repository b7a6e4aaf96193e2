#pragma once
// A blob shadow: a soft dark patch laid on the first surface below the projector, along its
// forward (point it down). The surface is the top of the nearest renderer's bounds that the
// projector's ray enters from above within `farClipPlane`; renderers on `ignoreLayers` and
// renderers whose bounds hold the projector are passed over, so a projector placed inside
// the object it shadows finds the ground, not the object. The patch is
// 2 x orthographicSize across (x aspectRatio sideways), turned with the projector's heading,
// and drawn with `material` ("Projector/BlobShadow": "_Color" alpha is its darkness).
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class Renderer;
class RenderCollector;

class Projector : public Behaviour {
 public:
  struct Receiver {
    Box3 bounds;
    int layer;
    const Renderer* renderer;
  };

  const std::shared_ptr<Material>& material() const { return material_ ? material_ : DefaultMaterial(); }
  void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
  float orthographicSize() const { return orthographicSize_; }
  void set_orthographicSize(float s);
  float aspectRatio() const { return aspectRatio_; }
  void set_aspectRatio(float a);
  float nearClipPlane() const { return near_; }
  void set_nearClipPlane(float d);
  float farClipPlane() const { return far_; }
  void set_farClipPlane(float d);
  int ignoreLayers() const { return ignoreLayers_; }
  void set_ignoreLayers(int mask) { ignoreLayers_ = mask; }

  // Where the patch lands among `receivers`; false when nothing is below within reach.
  bool FindSurface(const std::vector<Receiver>& receivers, Vector3& hit) const;
  // Adds the patch to the frame.
  void Collect(RenderCollector& out, const std::vector<Receiver>& receivers);

  static const std::shared_ptr<Material>& DefaultMaterial();
  static const std::shared_ptr<Mesh>& PatchMesh();  // unit quad facing +Y

  template <class V>
  void Fields(V& v) {
    if constexpr (V::reading) {
      json m;
      v("material", m);
      if (!m.is_null()) material_ = Material::FromReference(m, v.context().Where("material"));
    } else {
      json m = material_ ? material_->ToReference() : json(nullptr);
      v("material", m);
    }
    v("orthographicSize", orthographicSize_);
    v("aspectRatio", aspectRatio_);
    v("nearClipPlane", near_);
    v("farClipPlane", far_);
    v("ignoreLayers", ignoreLayers_);
    if constexpr (V::reading) {
      set_orthographicSize(orthographicSize_);
      set_aspectRatio(aspectRatio_);
      set_nearClipPlane(near_);
      set_farClipPlane(far_);
    }
  }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  std::shared_ptr<Material> material_;
  float orthographicSize_ = 1.f;
  float aspectRatio_ = 1.f;
  float near_ = 0.1f;
  float far_ = 20.f;
  int ignoreLayers_ = 0;
};

}  // namespace platform
