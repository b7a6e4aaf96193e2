/*
 * Blurs the camera image by how far the view moved since the last drawn frame. Start attaches two
 * hooks to the camera: MaskPass draws the registered renderers into a mask before the opaque pass,
 * and ImagePass later hands that mask to the blur material along with a matrix from the current
 * view to the previous one. previousViewProjection links one frame to the next and moves forward
 * only when a blur is drawn. Start also picks a quality tier, which sets the blur resolution, the
 * sample count and whether the mask is used. The hooks capture this object, so they must be
 * removed before it goes away.
 */
#include "gameplay/camera/VelocitySmear.h"

#include <algorithm>

#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

NL_REGISTER_COMPONENT(game::VelocitySmear, "VelocitySmear");

namespace game {

using platform::Matrix4x4;
using platform::Vector2;
using platform::Vector3;

namespace {

Matrix4x4 ViewProjection(const platform::Camera& cam) {
  return cam.projectionMatrix() * cam.worldToCameraMatrix();
}

// A missing path is logged and gives null. Without the blur material ImagePass simply copies the
// image through.
std::shared_ptr<platform::Material> LoadMaterial(const std::string& path, const char* what) {
  if (path.empty()) {
    platform::LogLine(platform::LogLevel::Error, "VelocitySmear: no ", what, " authored");
    return nullptr;
  }
  return platform::Material::Load(path);
}

}  // namespace

// Software rendering takes the lowest tier whatever the memory. The limits belong to the tier
// above: 1500 MB gets the middle tier and 3500 MB the top one, the only one with a mask.
VelocitySmear::Tier VelocitySmear::TierFor(int memoryMb, bool softwareRasterizer) {
  if (softwareRasterizer || memoryMb < 1500) return {4, SampleType::Six, false};
  if (memoryMb < 3500) return {3, SampleType::Eight, false};
  return {2, SampleType::Eight, true};
}

void VelocitySmear::Awake() {
  instance.Reset(this);
  motionBlurMaterial = LoadMaterial(motionBlurMaterialPath, "motion blur material");
  maskMaterial = LoadMaterial(maskMaterialPath, "mask material");
}

void VelocitySmear::Start() {
  camMain.Reset(GetComponent<platform::Camera>());
  if (!camMain) {
    platform::Log::Error("VelocitySmear: no camera on \"" + gameObject()->name + "\"; no motion blur");
    return;
  }
  // A camera that only supplies matrices: it follows the main one and never draws.
  platform::GameObject* fake = platform::GameObject::Create("MBlur_FackeCamera");
  fake->transform()->SetParent(transform(), false);
  fake->transform()->set_localPosition(Vector3(0.f));
  fake->transform()->set_localRotation(platform::Quaternion(1, 0, 0, 0));
  platform::Camera* matrices = fake->AddComponent<platform::Camera>();
  matrices->set_cullingMask(0);
  matrices->set_clearFlags(platform::CameraClearFlags::Nothing);
  matrices->set_fieldOfView(camMain->fieldOfView());
  matrices->set_nearClipPlane(camMain->nearClipPlane());
  matrices->set_farClipPlane(camMain->farClipPlane());
  matrices->set_enabled(false);
  camMblur.Reset(matrices);
  // Seeds the history from a camera at the same pose, so the first drawn frame has something to
  // compare with.
  previousViewProjection = ViewProjection(*matrices);

  // Sized by the authored divisor: the tier below comes later on purpose.
  maskRT = CreateRenderTexture("MaskObject", 24, platform::RenderTextureFormat::ARGB32,
                               platform::FilterMode::Point);
  maskHook_ = camMain->AddPreOpaqueHook([this](platform::RenderContext& ctx) { MaskPass(ctx); });

  platform::RenderSystem* render = platform::RenderSystem::Current();
  const Tier tier =
      TierFor(platform::Application::systemMemorySize(), render && render->backend().softwareRasterizer());
  FastFilter = tier.fastFilter;
  SampleCount = tier.samples;
  maskObjectRender = tier.mask;

  effectHook_ = camMain->AddImageEffect([this](platform::RenderContext& ctx,
                                               const std::shared_ptr<platform::RenderTexture>& source,
                                               const std::shared_ptr<platform::RenderTexture>& destination) {
    ImagePass(ctx, source, destination);
  });
}

std::shared_ptr<platform::RenderTexture> VelocitySmear::CreateRenderTexture(
    const std::string& name, int depth, platform::RenderTextureFormat format,
    platform::FilterMode filter) const {
  // Both the divisor and the resulting size are held to at least 1, so a zero setting or a tiny
  // screen still gives a valid texture. A 1920 x 1080 screen with a divisor of 4 gives 480 x 270.
  const int divisor = std::max(1, FastFilter);
  auto rt = std::make_shared<platform::RenderTexture>(std::max(1, platform::Screen::width() / divisor),
                                                      std::max(1, platform::Screen::height() / divisor),
                                                      depth, format);
  rt->name = name;
  rt->wrapMode = platform::TextureWrapMode::Clamp;
  rt->filterMode = filter;
  rt->Create();
  return rt;
}

float VelocitySmear::playerSpeedFactor() const {
  Manager* m = Manager::Instance();
  PlayerManager* bike = PlayerManager::Instance();
  const float r = m ? m->getRealSpeedPercent() : 0.f;
  const float nitro = bike && bike->nitroState ? 2.f : 1.f;
  // Nitro doubles the strength but not the ceiling: a speed value of 0.4 gives 0.2, or 0.4 with
  // nitro, and nothing exceeds 0.5.
  return std::clamp(r * nitro * 0.5f, 0.f, 0.5f);
}

Vector2 VelocitySmear::cameraZoomCenter() const {
  platform::Camera* cam = camMain.get();
  platform::Transform* center = centerZoomBlur.get();
  if (!cam || !center) return baseBlurOffset;
  const Vector3 p = cam->WorldToScreenPoint(center->position());
  const float w = static_cast<float>(std::max(1, platform::Screen::width()));
  const float h = static_cast<float>(std::max(1, platform::Screen::height()));
  // Compares the authored centre with the target's place on screen as a fraction of its size.
  // Upward corrections are halved again and capped at 0.02, while downward ones may reach -0.1.
  // With a centre of 0.5, a target at 0.3 gives 0.1, then 0.05, then 0.02; one at 0.6 gives -0.05.
  float y = (baseCenterOffset.y - p.y / h) * 0.5f;
  if (y > 0.f) y *= 0.5f;
  return Vector2(baseBlurOffset.x + (baseCenterOffset.x - p.x / w) / 5.f,
                 baseBlurOffset.y + std::clamp(y, -0.1f, 0.02f));
}

void VelocitySmear::Update() {
  // The previous view-projection is the last drawn frame's (see ImagePass): the camera
  // moves in the same update as this, so sampling it here could see this frame's pose.
  if (motionBlurMaterial) {
    const Vector2 c = cameraZoomCenter();
    motionBlurMaterial->SetVector(zoomCenterOffset, platform::Vector4(c.x, c.y, 0.f, 0.f));
  }
}

void VelocitySmear::MaskPass(platform::RenderContext& ctx) {
  if (!maskObjectRender || !camMain || !camMain->enabled() || !isActiveAndEnabled()) return;
  Manager* m = Manager::Instance();
  if (!maskRT || !PlayerManager::Instance() || !m || !m->gameStart) return;
  ctx.SetRenderTarget(maskRT);
  ctx.ClearRenderTarget(true, true, platform::Color(0.f, 0.f, 0.f, 1.f), 1.f);
  // Entries whose renderer has been destroyed read as null here and are skipped; they are removed
  // at the next add.
  for (auto& ref : maskObjects)
    if (platform::Renderer* r = ref.get()) ctx.DrawRenderer(r, maskMaterial);
  ctx.SetGlobalTexture("_MotionBlur_Mask", maskRT);
  // Gives the target back, so that what is drawn next does not land in the mask.
  ctx.SetRenderTarget(nullptr);
}

void VelocitySmear::ImagePass(platform::RenderContext& ctx,
                              const std::shared_ptr<platform::RenderTexture>& source,
                              const std::shared_ptr<platform::RenderTexture>& destination) {
  platform::Camera* cam = camMain.get();
  if (!cam || !motionBlurMaterial || !source || !isActiveAndEnabled()) {
    // The effect still has to fill the destination when it cannot blur, so the image is copied
    // unchanged.
    ctx.Blit(source, destination);
    return;
  }
  // Without the mask pass nothing stays sharp: no mask, so no pass reads one.
  motionBlurMaterial->SetTexture("_MaskTex",
                                 maskObjectRender ? maskRT : std::shared_ptr<platform::RenderTexture>());
  const int divisor = std::max(1, FastFilter);
  // Takes the source's format but the reduced size, and drops depth, which a colour copy does not
  // need.
  descriptor = source->descriptor();
  descriptor.width = std::max(1, platform::Screen::width() / divisor);
  descriptor.height = std::max(1, platform::Screen::height() / divisor);
  descriptor.depthBufferBits = 0;
  switch (SampleCount) {
    case SampleType::Six:
      motionBlurMaterial->DisableKeyword(eightFeature);
      motionBlurMaterial->DisableKeyword(tenFeature);
      break;
    case SampleType::Eight:
      motionBlurMaterial->EnableKeyword(eightFeature);
      motionBlurMaterial->DisableKeyword(tenFeature);
      break;
    case SampleType::Ten:
      motionBlurMaterial->EnableKeyword(eightFeature);
      motionBlurMaterial->EnableKeyword(tenFeature);
      break;
  }
  viewProj = ViewProjection(*cam);
  if (viewProj == previousViewProjection) {
    // A still camera: no blur work at all.
    ctx.Blit(source, destination);
    return;
  }
  // Read from right to left: the inverse takes a point from the current clip space back to the
  // world, then the old matrix projects it to where it was last frame. The shift between the two
  // is the blur direction.
  currentToPreviousViewProjectionMatrix = previousViewProjection * glm::inverse(viewProj);
  motionBlurMaterial->SetMatrix(currentPrevString, currentToPreviousViewProjectionMatrix);
  motionBlurMaterial->SetFloat(speedMultiplayer, playerSpeedFactor());
  // Must come after the matrix above is built, or current and previous would be equal and the blur
  // would vanish.
  previousViewProjection = viewProj;
  auto blurred = platform::RenderTexture::GetTemporary(descriptor);
  blurred->name = BlurTex;
  ctx.Blit(source, blurred);
  motionBlurMaterial->SetTexture(BlurTex, blurred);
  ctx.Blit(source, destination, motionBlurMaterial);
  // Released only after the final blit, which still reads it through the material.
  platform::RenderTexture::ReleaseTemporary(blurred);
}

void VelocitySmear::PruneMaskObjects() {
  std::erase_if(maskObjects, [](const platform::Ref<platform::Renderer>& r) { return !r; });
}

void VelocitySmear::AddMaskObject(const std::vector<platform::Renderer*>& renderers) {
  // Renderers offered while the mask is off are not remembered, so turning it on later starts with
  // an empty list. Duplicates are not filtered out.
  if (!maskObjectRender) return;
  PruneMaskObjects();
  for (platform::Renderer* r : renderers)
    if (r) maskObjects.emplace_back(r);
}

void VelocitySmear::AddMaskObject(platform::Renderer* renderer) {
  if (!maskObjectRender) return;
  PruneMaskObjects();
  maskObjects.emplace_back(renderer);
}

void VelocitySmear::OnDisable() {
  // The list is not rebuilt on enabling, so owners have to add their renderers again.
  maskObjects.clear();
}

// Zero stands for no hook, so a second call does nothing.
void VelocitySmear::DetachFromCamera() {
  if (platform::Camera* cam = camMain.get()) {
    if (maskHook_) cam->RemovePreOpaqueHook(maskHook_);
    if (effectHook_) cam->RemoveImageEffect(effectHook_);
  }
  maskHook_ = effectHook_ = 0;
}

void VelocitySmear::OnDestroy() {
  DetachFromCamera();
  // Awake takes over the instance without asking, so a newer component may already hold it; only
  // the current holder clears it.
  if (instance.get() == this) instance.Reset();
}

}  // namespace game
