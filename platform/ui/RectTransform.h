#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// Units are canvas units: the root canvas spans the screen divided by its scale factor
// (see CanvasScaler). Local coordinates are y-up with the origin at the object's pivot,
// as the object's Transform sees them; world coordinates of a screen canvas are screen
// pixels with the origin at the BOTTOM left (so a UI object's transform position can be
// compared with Input positions). GetScreenRect gives top-left pixels, as drawn.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; the rectangle's size is
// the anchors' span plus sizeDelta; anchoredPosition is the pivot's offset from the
// anchor reference point (the anchors' span interpolated by the pivot). The position is
// kept on the Transform: moving the transform (localPosition) moves the rectangle, and
// anchoredPosition reads back the change; when the parent is resized the rectangle keeps
// its anchoredPosition, so anchored edges stay where they belong.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList2D.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() { uiKind_ = UiKind::RectTransform; }

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(const Vector2& v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(const Vector2& v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(const Vector2& v);
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(const Vector2& v);
  // Corners relative to the anchors (the lower-left and the upper-right one).
  Vector2 offsetMin() const;
  void set_offsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void set_offsetMax(const Vector2& v);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local coordinates: x, y are its lower-left corner relative to the
  // pivot, y up.
  Rect rect() const;
  // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 out[4]) const;
  void GetWorldCorners(Vector3 out[4]) const;
  // The on-screen bounding rectangle in pixels, origin top left (what DrawList2D uses).
  Rect GetScreenRect() const;

  RectTransform* parentRect() const;
  // The root canvas this rectangle is drawn by, or null.
  Canvas* rootCanvas() const;

  // Puts the Transform's position where the rectangle says (parents first). Layout and
  // drawing call it; so does every query above.
  void SyncChain() const;
  void Sync() const;
  // rect() and Sync() for a walk down the tree that knows the parent's rectangle already
  // (`parent`: the parent's rect(), empty when the parent has no RectTransform).
  Rect RectWithin(const Rect& parent) const;
  void SyncWithin(const Rect& parent) const;
  // True for the rectangle of a root canvas, which its canvas sizes.
  bool drivenByCanvas() const { return driver_ != nullptr; }

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("sizeDelta", sizeDelta_);
    if constexpr (V::reading) {
      if (v.source().is_object() && v.source().contains("anchoredPosition")) explicitPosition_ = true;
      v("anchoredPosition", anchored_);
    } else {
      Vector2 a = anchoredPosition();
      v("anchoredPosition", a);
    }
  }

  void OnActivated() override;

 private:
  friend class Canvas;
  Vector2 AnchorReference(const Rect& parent) const;
  Rect ParentLocalRect() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // The position: the truth once synced; read back from the Transform when it moved.
  mutable Vector2 anchored_{0, 0};
  mutable Vector2 written_{0, 0};  // the local xy last put on the Transform
  mutable bool synced_ = false;
  bool explicitPosition_ = false;  // set by a field or the setter before the first sync
  Canvas* driver_ = nullptr;       // a root canvas sizes and places this rectangle
  // The parent's RectTransform as last found, for the parent transform it was found on.
  mutable const Transform* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
};

// Screen-point helpers. Screen points are pixels with the origin at the bottom left.
class RectTransformUtility {
 public:
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);
};

}  // namespace platform
