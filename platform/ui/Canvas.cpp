/*
 * Fits root canvases to the screen and answers whether canvas groups permit interaction.
 * Activation makes a root canvas the driver of its RectTransform and registers the canvas with the
 * current UISystem; Refresh then writes the rectangle and transform from the screen size and scale
 * factor. Deactivation gives both up again.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
    return 1.f;
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // For 1440x1280 against 720x1280 the logs are 1 and 0: a match of 0 gives 2, 1 gives 1, and 0.5
  // gives 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ScaleFactorFor(Screen::width(), Screen::height());
  return scaleFactor_ > 0 ? scaleFactor_ : 1.f;
}

bool Canvas::isRootCanvas() const {
  GameObject* go = gameObject();
  if (!go) return false;
  for (GameObject* p = go->parentObject(); p; p = p->parentObject())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  for (GameObject* p = gameObject() ? gameObject()->parentObject() : nullptr; p; p = p->parentObject())
    if (Canvas* c = p->GetComponent<Canvas>()) found = c;
  return found;
}

void Canvas::Refresh() {
  auto* rt = GetComponent<RectTransform>();
  Transform* t = transform();
  // Only the canvas that drives the rectangle may write it, so a nested canvas stops here.
  if (!rt || !t || rt->driver_ != this) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = scaleFactor();
  rt->anchorMin_ = {0, 0};
  rt->anchorMax_ = {0, 0};
  rt->pivot_ = {0.5f, 0.5f};
  rt->sizeDelta_ = {w / s, h / s};
  rt->anchored_ = {0, 0};
  // Canvas units onto screen pixels: the centre of the screen, bottom-left origin.
  Vector3 centre{w * 0.5f, h * 0.5f, 0};
  // Under a parent the world position and rotation are set, so the parent's own placement does not
  // shift the canvas.
  if (t->parent()) {
    if (t->position() != centre) t->set_position(centre);
    if (t->rotation() != math::Identity()) t->set_rotation(math::Identity());
  } else {
    if (t->localPosition() != centre) t->set_localPosition(centre);
    if (t->localRotation() != math::Identity()) t->set_localRotation(math::Identity());
  }
  Vector3 scale{s, s, 1};
  if (t->localScale() != scale) t->set_localScale(scale);
}

void Canvas::OnActivated() {
  Behaviour::OnActivated();
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  if (isRootCanvas()) {
    // Must precede Refresh, which does nothing without it.
    if (auto* rt = GetComponent<RectTransform>()) rt->driver_ = this;
    Refresh();
  }
  if (UISystem* ui = UISystem::Current()) ui->Register(this);
}

void Canvas::OnDeactivated() {
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->driver_ == this) rt->driver_ = nullptr;
  if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
  Behaviour::OnDeactivated();
}

void CanvasGroup::set_alpha(float a) {
  alpha_ = std::clamp(a, 0.f, 1.f);
}

// Walks from the object upwards. A blocking group wins over its own ignoreParentGroups, because
// interactable is tested first; a permitting group with that flag hides blocking groups further
// up.
bool GroupsAllowInteraction(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parentObject()) {
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!cg->interactable) return false;
      if (cg->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace platform
