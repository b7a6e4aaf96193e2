/*
 * Turns the live scene into backend calls, one camera at a time. Render sorts the cameras by depth
 * and RenderCamera takes each through FillFrame, which copies camera, light, settings and geometry
 * data into a CameraFrame and sorts its items; hooks, the main draw, image effects and bloom then
 * work from that frame. Hooks and effects reach the backend through RenderContext. The frame, sort
 * lists and shadow receivers are members shared by the cameras, so one camera must be finished
 * before the next is filled.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace platform {

// --- RenderContext ---

void RenderContext::SetRenderTarget(const std::shared_ptr<RenderTexture>& rt) {
  backend_.SetTarget(frame_, rt);
}

void RenderContext::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth) {
  backend_.Clear(clearDepth, clearColor, color, depth);
}

void RenderContext::DrawRenderer(Renderer* renderer, const std::shared_ptr<Material>& material) {
  if (!renderer) return;
  std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& g = geometry_;
  g.clear();
  renderer->Geometry(g);
  // A member list reused by each call and emptied after the draw, so a backend must finish with
  // the pointer before Draw returns.
  std::vector<DrawItem>& items = drawn_;
  items.clear();
  for (auto& [mesh, model] : g) {
    DrawItem it;
    it.mesh = mesh;
    it.model = model;
    // The override wins, then the renderer's own material, then the collector's default, so an
    // item does not go out with a null material just because none was set.
    it.material = material ? material : renderer->sharedMaterial();
    if (!it.material) it.material = RenderCollector::DefaultMaterial();
    it.object = renderer->gameObject();
    it.layer = it.object ? it.object->layer : 0;
    // Column 3 of the matrix is its translation.
    it.worldPosition = Vector3(model[3]);
    items.push_back(std::move(it));
  }
  if (!items.empty()) backend_.Draw(frame_, items.data(), items.size());
  items.clear();
  g.clear();
}

void RenderContext::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                             const std::shared_ptr<Material>& material) {
  if (!mesh) return;
  DrawItem it;
  it.mesh = mesh;
  it.model = model;
  it.material = material ? material : RenderCollector::DefaultMaterial();
  it.worldPosition = Vector3(model[3]);
  backend_.Draw(frame_, &it, 1);
}

void RenderContext::Blit(const std::shared_ptr<RenderTexture>& source,
                         const std::shared_ptr<RenderTexture>& destination,
                         const std::shared_ptr<Material>& material) {
  if (!source) {
    Log::Warning("RenderContext::Blit: no source texture");
    return;
  }
  backend_.Blit(frame_, source, destination, material);
}

void RenderContext::SetGlobalTexture(std::string_view name, const std::shared_ptr<RenderTexture>& rt) {
  Shader::SetGlobalTexture(name, rt);
}

// --- RenderSystem ---

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  // Replacing a null backend here lets the other methods use backend_ without a check.
  if (!backend_) {
    Log::Error("RenderSystem: no backend given; drawing nothing");
    backend_ = std::make_unique<NullBackend>();
  }
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<RenderSystem>() : nullptr;
}

CameraFrame RenderSystem::BuildFrame(Camera& cam) {
  if (!inRender_) receiversBuilt_ = false;  // called from outside a frame: look afresh
  CameraFrame f;
  FillFrame(cam, f);
  return f;
}

void RenderSystem::FillFrame(Camera& cam, CameraFrame& f) {
  // Start from a fresh frame but keep the lists' storage: a frame draws about as much as
  // the last one did.
  std::vector<DrawItem> items = std::move(f.items);
  std::vector<PointLightData> pointLights = std::move(f.pointLights);
  items.clear();
  pointLights.clear();
  f = CameraFrame{};
  f.items = std::move(items);
  f.pointLights = std::move(pointLights);
  f.camera = &cam;
  f.cameraName = cam.name();
  f.view = cam.worldToCameraMatrix();
  f.projection = cam.projectionMatrix();
  if (Transform* t = cam.transform()) {
    f.position = t->position();
    f.forward = t->forward();
  }
  f.nearClip = cam.nearClipPlane();
  f.farClip = cam.farClipPlane();
  f.target = cam.targetTexture();
  int tw = f.target ? f.target->width() : Screen::width();
  int th = f.target ? f.target->height() : Screen::height();
  const Camera::ViewRect& r = cam.rect();
  // Rounds to the nearest pixel, halves away from zero: x 0.25 of a 1366 pixel target is 341.5,
  // which gives 342.
  f.viewportX = static_cast<int>(std::lround(r.x * tw));
  f.viewportY = static_cast<int>(std::lround(r.y * th));
  f.viewportWidth = cam.pixelWidth();
  f.viewportHeight = cam.pixelHeight();
  f.clearFlags = cam.clearFlags();
  f.backgroundColor = cam.backgroundColor();

  if (Light* sun = Light::Sun(); sun && sun->transform()) {
    f.hasSun = true;
    f.sunDirection = sun->transform()->forward();
    f.sunColor = sun->color() * sun->intensity();
  }
  std::vector<std::pair<float, PointLightData>>& points = pointScratch_;
  points.clear();
  RenderWorld::Get().lights.ForEach([&](Light* l) {
    if (!l->isActiveAndEnabled() || l->type() != LightType::Point || !l->transform()) return;
    PointLightData p;
    p.position = l->transform()->position();
    p.color = l->color() * l->intensity();
    p.range = l->range();
    // The sort key is the distance to the camera, so f.position must be filled in before this
    // walk.
    points.emplace_back(glm::length(p.position - f.position), p);
  });
  // Nearest first, so the cut to kMaxPointLights below drops the farthest lights. Lights at equal
  // distance keep their order from the walk.
  std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < points.size() && i < static_cast<size_t>(Light::kMaxPointLights); ++i)
    f.pointLights.push_back(points[i].second);

  Color amb = RenderSettings::ambientLight();
  float ai = RenderSettings::ambientIntensity();
  // Intensity scales the colour only and alpha stays 1: red 0.212 at intensity 0.5 becomes 0.106.
  f.ambient = {amb.r * ai, amb.g * ai, amb.b * ai, 1};
  f.fog = RenderSettings::fog();
  f.fogColor = RenderSettings::fogColor();
  f.fogStart = RenderSettings::fogStartDistance();
  f.fogEnd = RenderSettings::fogEndDistance();
  f.bend = WorldBendController::Current();
  f.skybox = RenderSettings::skybox();
  f.skyColor = RenderSettings::skyColor();
  if (auto* bloom = cam.GetComponent<BloomEffect>(); bloom && bloom->applies()) {
    f.bloom = true;
    f.bloomSettings = *bloom->settings();
  }

  // Geometry.
  RenderCollector col(f);
  int mask = cam.cullingMask();
  auto visible = [mask](const GameObject* go) {
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. A mask of 5 (binary 101) lets layers 0 and 2 through.
    return go && go->layer >= 0 && go->layer < 32 && (mask & (1 << go->layer)) != 0;
  };
  // The surfaces blob shadows land on are every live renderer's, whatever the camera sees;
  // the first camera with a shadow to draw gathers them in the same walk.
  bool gatherReceivers = false;
  // Gathering happens at most once per Render. A camera that sees no active projector leaves the
  // flag false, so a later camera can still do it.
  if (!receiversBuilt_) {
    RenderWorld::Get().projectors.ForEach([&](Projector* p) {
      gatherReceivers = gatherReceivers || (p->isActiveAndEnabled() && visible(p->gameObject()));
    });
    if (gatherReceivers) {
      receiversBuilt_ = true;
      receivers_.clear();
    }
  }
  RenderWorld::Get().renderers.ForEach([&](Renderer* rd) {
    if (!rd->isActiveAndEnabled()) return;
    GameObject* go = rd->gameObject();
    // Collecting depends on this camera's mask, but the receiver code below does not: the list
    // also serves later cameras with other masks.
    if (visible(go)) rd->Collect(col);
    if (!gatherReceivers || !go) return;
    const std::shared_ptr<Material>& mat = rd->sharedMaterialRef();
    if (mat && mat->renderQueue() > 2500) return;  // light through glass: no shadow
    if (mat && (mat->shader().skyDome || mat->shader().projector)) return;
    // Holds a raw renderer pointer, which is why Render empties the list at its end.
    receivers_.push_back({rd->bounds(), go->layer, rd});
  });
  // A separate walk after the renderers, because a projector needs the complete receiver list.
  RenderWorld::Get().projectors.ForEach([&](Projector* p) {
    if (p->isActiveAndEnabled() && visible(p->gameObject())) p->Collect(col, receivers_);
  });

  SortItems(f.items);
}

namespace {
// A float's bits as an unsigned number in the float's own order (zero of either sign the same).
uint32_t Ordered(float d) {
  // Turns -0 into +0. Their bits differ, so without this the two would get different keys and a
  // tie would not fall back to collection order.
  if (d == 0) d = 0;
  const uint32_t u = std::bit_cast<uint32_t>(d);
  // Positive values get the top bit set, which lifts them above the negatives; negatives are
  // inverted, so a larger magnitude sorts lower. For example -1 gives 0x407FFFFF, 1 gives
  // 0xBF800000 and 2 gives 0xC0000000.
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
}  // namespace

void RenderSystem::SortItems(std::vector<DrawItem>& items) {
  // By queue; opaque front to back, blended back to front; ties keep the order of
  // collection. The keys are sorted, then the items moved once into place. A key is one
  // number (queue, depth in its direction, index) when they fit its fields.
  order_.clear();
  order_.reserve(items.size());
  // The index field has 16 bits, so longer lists take the slower SortKey path.
  bool packed = items.size() <= 0xFFFF;
  for (size_t i = 0; i < items.size() && packed; ++i) {
    const DrawItem& it = items[i];
    if (it.queue < 0 || it.queue > 0xFFFF) {
      packed = false;
      break;
    }
    // NaN counts as depth 0. In the comparator further down it would break the strict ordering
    // that std::sort requires.
    const float depth = std::isnan(it.viewDepth) ? 0.f : it.viewDepth;
    // Inverting the depth makes the same ascending sort put the farthest blended item first.
    const uint32_t d = it.queue > 2500 ? ~Ordered(depth) : Ordered(depth);
    // Queue in bits 48 to 63, depth in 16 to 47, index in 0 to 15. Queue 2000, depth 1 and index 3
    // give 0x07D0BF8000000003.
    order_.push_back(static_cast<uint64_t>(it.queue) << 48 | static_cast<uint64_t>(d) << 16 | i);
  }
  if (packed) {
    // The index makes each key unique, so ties come out in collection order although std::sort is
    // not stable.
    std::sort(order_.begin(), order_.end());
    // Leaves only the index, the same form the other branch produces.
    for (uint64_t& k : order_) k &= 0xFFFF;
  } else {
    keys_.clear();
    keys_.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      keys_.push_back({items[i].queue, std::isnan(items[i].viewDepth) ? 0.f : items[i].viewDepth,
                       static_cast<uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.depth != b.depth) return a.queue > 2500 ? a.depth > b.depth : a.depth < b.depth;
      return a.index < b.index;
    });
    // The packed attempt may have stopped partway and left keys behind.
    order_.clear();
    for (const SortKey& k : keys_) order_.push_back(k.index);
  }
  // Skips the moves when the order is already right; an empty list also ends here.
  bool inOrder = true;
  for (size_t i = 0; i < order_.size() && inOrder; ++i) inOrder = order_[i] == i;
  if (inOrder) return;
  sorted_.clear();
  sorted_.reserve(items.size());
  // Each index occurs once, so no item is read after it has been moved from.
  for (uint64_t k : order_) sorted_.push_back(std::move(items[k]));
  // The swap leaves the old storage in sorted_ for the next sort.
  items.swap(sorted_);
  sorted_.clear();
}

// Runs no hooks, image effects or bloom: the null scene target makes the backend draw straight
// into f.target. Refused inside Render, where it could cut into a camera already being drawn.
bool RenderSystem::DrawOffscreen(const CameraFrame& f) {
  if (!drawing_ || inRender_ || !f.target) return false;
  backend_->BeginCamera(f, nullptr);
  backend_->Draw(f, f.items.data(), f.items.size());
  backend_->EndCamera(f);
  return true;
}

void RenderSystem::RenderCamera(Camera& cam) {
  CameraFrame& f = frame_;
  FillFrame(cam, f);
  bool effects = cam.hasImageEffects();
  bool post = effects || f.bloom;
  std::shared_ptr<RenderTexture> scene;
  if (post) {
    // Sized to the viewport, not the whole target, so effects work on this camera's pixels alone.
    scene = RenderTexture::GetTemporary(f.viewportWidth, f.viewportHeight, 24);
    scene->name = "CameraTarget";
  }
  backend_->BeginCamera(f, scene);
  if (cam.hasPreOpaqueHooks()) {
    RenderContext ctx(*backend_, f);
    // Hooks may add or remove hooks; run over a copy.
    std::vector<Camera::PreOpaqueHook> hooks;
    cam.ForEachPreOpaqueHook([&](const Camera::PreOpaqueHook& h) { hooks.push_back(h); });
    for (auto& h : hooks)
      if (h) h(ctx);
    // A hook may have left another target bound; without this the main draw would land there.
    backend_->SetTarget(f, nullptr);
  }
  backend_->Draw(f, f.items.data(), f.items.size());
  if (post) {
    RenderContext ctx(*backend_, f);
    std::vector<Camera::ImageEffect> list;
    cam.ForEachImageEffect([&](const Camera::ImageEffect& e) { list.push_back(e); });
    std::shared_ptr<RenderTexture> src = scene;
    std::vector<std::shared_ptr<RenderTexture>> temps;
    // Each effect reads what the one before wrote. Two effects without bloom go scene to
    // ImageEffect0, then ImageEffect0 to null, the camera's final target. With bloom the second
    // writes ImageEffect1 and Bloom makes the final step.
    for (size_t i = 0; i < list.size(); ++i) {
      bool last = i + 1 == list.size() && !f.bloom;
      std::shared_ptr<RenderTexture> dst;
      if (!last) {
        dst = RenderTexture::GetTemporary(f.viewportWidth, f.viewportHeight, 0);
        dst->name = "ImageEffect" + std::to_string(i);
        temps.push_back(dst);
      }
      if (list[i]) list[i](ctx, src, dst);
      if (dst) src = dst;
    }
    if (f.bloom) backend_->Bloom(f, src, nullptr);
    // Released only after Bloom, which may still read the last one. From here a later camera in
    // the same frame can take them again.
    for (auto& t : temps) RenderTexture::ReleaseTemporary(t);
    RenderTexture::ReleaseTemporary(scene);
  }
  backend_->EndCamera(f);
  // Hold nothing drawn past its frame (the storage stays).
  f.items.clear();
  f.camera = nullptr;
  f.target.reset();
  f.skybox.reset();
}

void RenderSystem::Render() {
  // Runs even with drawing off, so unused pooled textures still age out.
  RenderTexture::CollectTemporaries(Time::frameCount());
  if (!drawing_) {
    overlay_.Clear();
    return;
  }
  receiversBuilt_ = false;
  inRender_ = true;
  backend_->BeginFrame(Screen::width(), Screen::height());
  std::vector<Camera*> cams = Camera::allCameras();
  // Lower depth draws first, so later cameras land on top; equal depths keep their order in the
  // camera list.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  for (Camera* cam : cams) {
    // A camera that only supplies matrices (nothing to draw, nothing to clear) costs nothing.
    if (cam->cullingMask() == 0 && cam->clearFlags() == CameraClearFlags::Nothing &&
        !cam->hasPreOpaqueHooks() && !cam->hasImageEffects())
      continue;
    RenderCamera(*cam);
  }
  // After all cameras, so the UI covers them.
  backend_->DrawOverlay(overlay_);
  backend_->EndFrame();
  overlay_.Clear();
  receivers_.clear();
  inRender_ = false;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return backend_->ReadPixels(rgba, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // Rows arrive top first, the order a PNG stores them in, so the buffer is passed on unflipped.
  if (!backend_->ReadPixels(px, w, h)) {
    Log::Error(std::string("screenshot: the ") + backend_->name() + " renderer has no pixels to save");
    return false;
  }
  std::string err;
  if (!WritePng(path, w, h, px, &err)) {
    Log::Error("screenshot: " + err);
    return false;
  }
  Log::Info("screenshot: wrote " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

}  // namespace platform
