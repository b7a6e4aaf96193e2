/*
 * Turns an item's 3D model into a square sprite with a transparent background. The overloads for
 * vehicles, characters and weapons build a resource path and pass it to the one taking a prefab,
 * which looks in the cache held by UIHelper before drawing. Drawing sets up a temporary stage with
 * the model and a camera, renders one offscreen frame, reads the pixels back and destroys the
 * stage. When nothing can be drawn the sprite stays fully transparent, and that result is cached
 * too. Without a UIHelper each call draws afresh.
 */
#include "ui/framework/ItemPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "ui/framework/UIHelper.h"

namespace game::widgets {

namespace {

using platform::Vector3;

// The layer only the picture camera draws; the model lives for one draw between frames.
constexpr int kPictureLayer = 31;
constexpr float kFieldOfView = 30.f;
// Far below any road, so nothing of the world stands in the picture.
const Vector3 kStage{0.f, -5000.f, 0.f};

// The camera picks objects by their own layer, so the whole tree has to be marked, not just the
// root.
void SetLayer(platform::Transform* t) {
  if (!t) return;
  t->gameObject()->layer = kPictureLayer;
  for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i));
}

// The transparent fill is what the sprite shows if the drawing fails.
std::shared_ptr<platform::Texture2D> ClearTexture(const std::string& name) {
  auto tex = std::make_shared<platform::Texture2D>(kItemPictureSize, kItemPictureSize, name);
  tex->Fill(platform::Color(0.f, 0.f, 0.f, 0.f));
  return tex;
}

// Draws the model into `tex`; false when the renderer makes no pixels or the model is missing.
bool Draw(const platform::Prefab& model, platform::Texture2D& tex) {
  platform::Engine* engine = platform::Engine::Current();
  platform::RenderSystem* rs = platform::RenderSystem::Current();
  if (!engine || !rs || !rs->drawing() || !rs->backend().ok() || rs->backendAs<platform::NullBackend>())
    return false;
  // The model and the camera both hang below this object, so the single destroy at the end removes
  // everything on each path from here on.
  platform::GameObject* stage = platform::GameObject::Create("ItemPicture");
  stage->transform()->set_position(kStage);
  platform::GameObject* instance = platform::Resources::Instantiate(model, stage->transform());
  bool drawn = false;
  if (instance) {
    instance->transform()->set_localPosition(Vector3(0.f));
    // A model's own shadow would fall on nothing here.
    for (auto* p : instance->GetComponentsInChildren<platform::Projector>(true)) p->set_enabled(false);
    SetLayer(instance->transform());
    platform::Box3 box;
    for (auto* r : instance->GetComponentsInChildren<platform::Renderer>())
      if (r->isActiveAndEnabled()) box.Encapsulate(r->bounds());
    if (box.valid) {
      const Vector3 centre = box.center();
      // Half the box's diagonal, which reaches every corner from the centre. The floor of 0.01
      // keeps the distance and the clip range above zero for a model with no size.
      const float radius = std::max(glm::length(box.extents()), 0.01f);
      // Three-quarter view: from the front right, a little above; near enough that the box's
      // farthest corner from the view's axis just fits (the camera looks down -toEye).
      const Vector3 toEye = glm::normalize(Vector3(0.8f, 0.45f, 1.f));
      const Vector3 right = glm::normalize(glm::cross(Vector3(0.f, 1.f, 0.f), -toEye));
      const Vector3 up = glm::cross(-toEye, right);
      // Half of 30 degrees is 15, whose tangent is about 0.268. The picture is square, so the same
      // value serves for width and height.
      const float tanHalf = std::tan(glm::radians(kFieldOfView * 0.5f));
      float distance = radius;
      // The three low bits of i choose max or min for x, y and z, which visits all eight corners:
      // i = 5 is max x, min y, max z.
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z);
        const Vector3 v = corner - centre;
        const float off = std::max(std::abs(glm::dot(v, right)), std::abs(glm::dot(v, up)));
        // A corner lies at depth distance - dot(v, toEye), where the view reaches depth * tanHalf
        // to each side; solved for distance, that gives this line. A corner 1 nearer the eye and 2
        // off the axis needs 1 + 2 * 1.08 / 0.268, about 9.06. The factor 1.08 leaves a small
        // margin at the edge, and the largest need among the corners wins.
        distance = std::max(distance, glm::dot(v, toEye) + off * 1.08f / tanHalf);
      }
      const Vector3 eye = centre + toEye * distance;

      platform::GameObject* camGo = platform::GameObject::Create("ItemPictureCamera", stage->transform());
      camGo->transform()->set_position(eye);
      camGo->transform()->LookAt(centre);
      auto* cam = camGo->AddComponent<platform::Camera>();
      auto target = std::make_shared<platform::RenderTexture>(kItemPictureSize, kItemPictureSize, 24);
      target->name = "ItemPicture";
      cam->set_targetTexture(target);
      cam->set_fieldOfView(kFieldOfView);
      // The planes lie two radii before and behind the centre: distance 5 with radius 1 gives 3 to
      // 7. The lower limit keeps the near plane positive when the eye is closer than two radii.
      cam->set_nearClipPlane(std::max(distance - radius * 2.f, 0.01f));
      cam->set_farClipPlane(distance + radius * 2.f);
      cam->set_clearFlags(platform::CameraClearFlags::SolidColor);
      // Zero alpha keeps the area around the model transparent in the finished sprite.
      cam->set_backgroundColor(platform::Color(0.f, 0.f, 0.f, 0.f));
      cam->set_cullingMask(1 << kPictureLayer);

      // The same light wherever the picture is made: no world bend, fog or lamps of the level.
      platform::CameraFrame f = rs->BuildFrame(*cam);
      f.bend = {};
      f.fog = false;
      f.bloom = false;
      f.pointLights.clear();
      f.hasSun = true;
      f.sunDirection = glm::normalize(Vector3(-0.4f, -1.f, -0.6f));
      f.sunColor = platform::Color(0.9f, 0.9f, 0.85f, 1.f);
      f.ambient = platform::Color(0.5f, 0.5f, 0.55f, 1.f);
      std::vector<uint8_t> rgba;
      int w = 0, h = 0;
      // The pixels replace the texture's whole buffer, so they are accepted only if the size read
      // back equals the texture's; otherwise the transparent fill stays.
      if (rs->DrawOffscreen(f) && rs->backend().ReadPixels(target, rgba, w, h) && w == tex.width() &&
          h == tex.height()) {
        tex.MutablePixels() = std::move(rgba);
        drawn = true;
      }
    } else {
      platform::LogLine(platform::LogLevel::Warning, "item picture: the model '", model.path,
                        "' has nothing to draw");
    }
  }
  // Destroyed at once, so that neither the model nor its camera is left for the next regular
  // frame.
  engine->DestroyImmediate(stage);
  return drawn;
}

}  // namespace

platform::Sprite ItemPicture(const platform::Prefab& model) {
  if (model.empty()) return {};
  UIHelper* store = UIHelper::Instance();
  if (store)
    if (auto it = store->itemPictures.find(model.path); it != store->itemPictures.end()) return it->second;
  auto tex = ClearTexture(model.path);
  // The result is not needed: after a failure the texture is still transparent and makes a valid,
  // empty-looking sprite.
  Draw(model, *tex);
  platform::Sprite s = platform::Sprite::FromTexture(tex);
  s.name = model.path;
  // The path is the only key, so a model that changes under the same path keeps its old picture
  // while the entry stands.
  if (store) store->itemPictures.emplace(model.path, s);
  return s;
}

// An item with three types accepts 0 to 2; any other index gives an empty sprite with nothing
// drawn or cached.
platform::Sprite ItemPicture(const VehiclesClass::ItemClass& item, int type) {
  if (type < 0 || type >= static_cast<int>(item.types.size())) return {};
  return ItemPicture(
      platform::Prefab{VehiclesClass::Folder + item.types[static_cast<size_t>(type)].nameInResource});
}

platform::Sprite ItemPicture(const CharactersClass::ItemClass& item, int type) {
  if (type < 0 || type >= static_cast<int>(item.types.size())) return {};
  return ItemPicture(
      platform::Prefab{CharactersClass::Folder + item.types[static_cast<size_t>(type)].nameInResource});
}

// Weapons have no types, so there is no index to check. The folder is part of the path and so of
// the cache key.
platform::Sprite ItemPicture(const WeaponClass::ItemClass& item) {
  return ItemPicture(platform::Prefab{WeaponClass::Folder + item.nameInResource});
}

}  // namespace game::widgets
