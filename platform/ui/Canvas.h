#pragma once
// Canvas: the root of a tree of UI objects drawn over the 3D image (screen-space overlay).
// A root canvas (one with no canvas above it) covers the whole screen: its rectangle is
// the screen divided by its scale factor and its transform puts canvas units onto screen
// pixels. Canvases draw in sortingOrder (higher on top), each in hierarchy pre-order.
// A canvas nested in another is an ordinary part of the outer one.
//
// CanvasScaler on the canvas object scales it with the screen: the factor blends the
// width and height ratios to the reference resolution (in log space) by `match`
// (0 width, 1 height).
//
// CanvasGroup multiplies the alpha of everything under it, and can make its subtree
// non-interactable or transparent to pointer hits.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class RectTransform;
class UISystem;

class CanvasScaler : public Behaviour {
 public:
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;  // 0..1

  float ScaleFactorFor(int screenWidth, int screenHeight) const;

  template <class V>
  void Fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }
};

class Canvas : public Behaviour {
 public:
  Canvas() { uiKind_ = UiKind::Canvas; }
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int o) { sortingOrder_ = o; }
  // Screen pixels per canvas unit (the scaler's, else the authored value).
  float scaleFactor() const;
  void set_scaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.f; }
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;

  // Sizes and places a root canvas for the current screen.
  void Refresh();

  template <class V>
  void Fields(V& v) {
    v("sortingOrder", sortingOrder_);
    v("scaleFactor", scaleFactor_);
  }

  void OnActivated() override;
  void OnDeactivated() override;
  uint64_t registrationOrder() const { return registration_; }

 private:
  friend class UISystem;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  uint64_t registration_ = 0;
};

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { uiKind_ = UiKind::CanvasGroup; }
  float alpha() const { return alpha_; }
  void set_alpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha_);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

 private:
  float alpha_ = 1;
};

// Whether pointers can interact with objects at `go` (every CanvasGroup above allows it).
bool GroupsAllowInteraction(const GameObject* go);

}  // namespace platform
