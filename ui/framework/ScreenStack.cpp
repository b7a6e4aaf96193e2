#include "ui/framework/ScreenStack.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPage.h"

namespace game::screens {

namespace {

using platform::GameObject;
using platform::Transform;

bool IsPanel(const UIPageCore* screen) {
  return dynamic_cast<const UIPageMinimalBase*>(screen) != nullptr;
}

bool TakesTouches(const UIPageCore* screen) {
  for (platform::Graphic* g : screen->gameObject()->GetComponentsInChildren<platform::Graphic>(true))
    if (g->raycastTarget()) return true;
  return false;
}

// The object's place in the hierarchy's pre-order: what is drawn later compares greater.
std::vector<int> DrawPath(const GameObject* go) {
  std::vector<int> path;
  for (const Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// The gate of a screen or of the header: a canvas group of its own on its root object.
void SetGate(GameObject* go, bool open) {
  if (!go) return;
  auto* gate = go->GetComponent<platform::CanvasGroup>();
  if (!gate) {
    if (open) return;  // nothing closed it yet
    gate = go->AddComponent<platform::CanvasGroup>();
  }
  gate->blocksRaycasts = open;
}

}  // namespace

UIPageCore* Top() {
  UIPageCore* top = nullptr;
  std::vector<int> topPath;
  for (UIPageCore* screen : platform::FindObjectsOfType<UIPageCore>(true)) {
    if (!screen->show || screen->destroyRequested() || !TakesTouches(screen)) continue;
    std::vector<int> path = DrawPath(screen->gameObject());
    if (!top || path > topPath) {
      top = screen;
      topPath = std::move(path);
    }
  }
  return top;
}

void UpdateTouches() {
  UIPageCore* top = Top();
  for (UIPageCore* screen : platform::FindObjectsOfType<UIPageCore>(true))
    SetGate(screen->gameObject(), screen == top);
  if (UIManager* ui = UIManager::Instance())
    if (ui->headerAnimator) SetGate(ui->headerAnimator->gameObject(), !top || !IsPanel(top));
}

void Raise(UIPageCore& screen) {
  Transform* t = screen.transform();
  Transform* parent = t->parent();
  if (IsPanel(&screen) || !parent) {
    t->SetAsLastSibling();
  } else {
    // Over the other pages, under the first panel still open beside it.
    t->SetAsLastSibling();
    for (int i = 0; i < parent->childCount(); ++i) {
      Transform* sibling = parent->GetChild(i);
      auto* panel = sibling->gameObject()->GetComponent<UIPageMinimalBase>();
      if (panel && panel->show && sibling != t) {
        t->SetSiblingIndex(i);
        break;
      }
    }
  }
  UpdateTouches();
}

}  // namespace game::screens
