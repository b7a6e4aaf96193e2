/*
 * Resolves sprites to a texture and a pixel region, and gives graphics their shared lookups,
 * colour and coordinate arithmetic. A sprite loads its texture on first use, and PixelRect
 * measures the region against it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureAssets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> tex, const Rect& region) {
  Sprite s;
  if (tex) s.name = tex->name();
  s.rect = {region.x, region.y, region.width, region.height};
  s.tex_ = std::move(tex);
  // Stops GetTexture from trying a resource path later, even when tex is null.
  s.loadTried_ = true;
  return s;
}

std::shared_ptr<Texture2D> Sprite::GetTexture() const {
  if (!tex_ && !loadTried_ && !texture.empty()) {
    // Set before the load, so a missing texture is tried once and not at every draw.
    loadTried_ = true;
    tex_ = TextureAssets::Load(texture);  // logs when missing
  }
  return tex_;
}

Rect Sprite::PixelRect() const {
  auto tex = GetTexture();
  if (!tex) return {0, 0, rect.z, rect.w};
  float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  if (rect.z <= 0 || rect.w <= 0) return {0, 0, tw, th};
  // A region reaching past the texture is cut to it.
  float x = std::clamp(rect.x, 0.f, tw), y = std::clamp(rect.y, 0.f, th);
  // On a texture 64 wide, a region at x 48 with width 32 is cut to 16.
  return {x, y, std::clamp(rect.z, 0.f, tw - x), std::clamp(rect.w, 0.f, th - y)};
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  // The walk goes on to the root, so with nested canvases the outermost one is returned.
  Canvas* found = nullptr;
  for (GameObject* g = gameObject(); g; g = g->parentObject())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

Color Graphic::DrawColor(float groupAlpha) const {
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  c.a *= rendererAlpha_ * groupAlpha;
  return c;
}

void Graphic::OnActivated() {
  Behaviour::OnActivated();
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

Vector2 Graphic::ToScreen(const Matrix4x4& m, float x, float y, float screenHeight) {
  Vector4 w = m * Vector4(x, y, 0, 1);
  return {w.x, screenHeight - w.y};
}

}  // namespace platform
