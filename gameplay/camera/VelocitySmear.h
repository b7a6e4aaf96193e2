#pragma once
// The main camera's motion blur: smears the picture along the camera's own motion, harder
// the faster the local bike goes and twice as hard during nitro, while chosen renderers
// (rivals, pick-ups, the bike) can stay sharp through a mask. Its cost follows the
// device's memory: a smaller blur buffer, fewer samples and no mask on weaker phones (and
// on a software rasteriser). The mask list drops renderers that are gone as it grows.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RenderTexture.h"

namespace platform {
class Camera;
class Material;
class Renderer;
class RenderContext;
class Transform;
}  // namespace platform

namespace game {

class VelocitySmear : public platform::Behaviour {
 public:
  enum class SampleType : int { Six = 6, Eight = 8, Ten = 10 };

  static inline platform::Ref<VelocitySmear> instance;
  static VelocitySmear* Instance() { return instance.get(); }

  int FastFilter = 4;  // blur buffer divisor of the screen size
  SampleType SampleCount = SampleType::Six;
  platform::Ref<platform::Camera> camMblur;  // matrices only
  platform::Ref<platform::Camera> camMain;
  platform::RenderTextureDescriptor descriptor;
  std::shared_ptr<platform::Material> motionBlurMaterial;
  static inline const std::string currentPrevString = "_CurrentToPreviousViewProjectionMatrix";
  static inline const std::string zoomCenterOffset = "_ZoomCenterOffset";
  static inline const std::string speedMultiplayer = "_SpeedFactor";
  static inline const std::string BlurTex = "_BlurTex";
  static inline const std::string eightFeature = "EIGHT";
  static inline const std::string tenFeature = "TEN";
  platform::Matrix4x4 previousViewProjection{1.f};
  platform::Matrix4x4 viewProj{1.f};
  platform::Matrix4x4 currentToPreviousViewProjectionMatrix{1.f};
  bool maskObjectRender = false;
  std::vector<platform::Ref<platform::Renderer>> maskObjects;
  std::shared_ptr<platform::RenderTexture> maskRT;
  std::shared_ptr<platform::Material> maskMaterial;
  platform::Ref<platform::Transform> centerZoomBlur;
  platform::Vector2 baseCenterOffset{0.5f, 0.8f};
  platform::Vector2 baseBlurOffset{0.f, -0.14f};

  // Blur strength: the bike's real speed share, doubled in nitro, halved, at most 0.5.
  float playerSpeedFactor() const;
  platform::Vector2 cameraZoomCenter() const;
  std::shared_ptr<platform::RenderTexture> CreateRenderTexture(const std::string& name, int depth,
                                                               platform::RenderTextureFormat format,
                                                               platform::FilterMode filter) const;
  void AddMaskObject(const std::vector<platform::Renderer*>& renderers);
  void AddMaskObject(platform::Renderer* renderer);

  // The memory tiers: below 1500 MB, below 3500 MB, and the rest. A software rasteriser
  // draws on the CPU whatever the memory: it gets the lowest tier.
  struct Tier {
    int fastFilter;
    SampleType samples;
    bool mask;
  };
  static Tier TierFor(int memoryMb, bool softwareRasterizer = false);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("FastFilter", FastFilter);
    v("motionBlurMaterial", motionBlurMaterialPath);
    v("maskMaterial", maskMaterialPath);
    v("centerZoomBlur", centerZoomBlur);
    v("baseCenterOffset", baseCenterOffset);
    v("baseBlurOffset", baseBlurOffset);
  }

  std::string motionBlurMaterialPath, maskMaterialPath;

 private:
  void MaskPass(platform::RenderContext& ctx);
  void ImagePass(platform::RenderContext& ctx, const std::shared_ptr<platform::RenderTexture>& source,
                 const std::shared_ptr<platform::RenderTexture>& destination);
  void DetachFromCamera();
  // Renderers destroyed since they were added leave the list (rivals and road pieces come
  // and go all run long).
  void PruneMaskObjects();

  int maskHook_ = 0;
  int effectHook_ = 0;
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::VelocitySmear::SampleType> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Six", "Eight", "Ten"};
    return n;
  }
};
}  // namespace platform
