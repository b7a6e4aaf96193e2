#pragma once
// ScrollRect: a viewport onto a larger content rectangle that a drag moves. The content
// is kept clamped so it never leaves a gap at the viewport's edges (a content smaller
// than the viewport is held at the side of its pivot). normalizedPosition is (0, 0) with the
// content's lower-left corner at the viewport's, (1, 1) with its upper-right corner there.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  UIEvent<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* c) { content_.Reset(c); }
  // The visible area (this object's rectangle when not set).
  RectTransform* viewport() const;
  void set_viewport(RectTransform* v) { viewport_.Reset(v); }
  bool horizontal = true;
  bool vertical = true;

  Vector2 normalizedPosition() const;
  void set_normalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void set_horizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void set_verticalNormalizedPosition(float v);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // Content moved by code past the edges is brought back here.
  void LateUpdate() override;
  void OnActivated() override;

  template <class V>
  void Fields(V& v) {
    v("content", content_);
    v("viewport", viewport_);
    v("horizontal", horizontal);
    v("vertical", vertical);
  }

 private:
  struct Bounds {
    Vector2 min{0, 0}, max{0, 0};
  };
  // Viewport rectangle and content bounds, both in viewport-local units.
  bool GetBounds(Bounds& view, Bounds& content) const;
  // How far the content must move (in its anchoredPosition) to close the gaps, after it
  // moved by `delta`.
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentPosition(Vector2 anchored);
  void SetNormalized(int axis, float value);
  void NotifyIfMoved();

  Ref<RectTransform> content_, viewport_;
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  Vector2 lastNormalized_{-1, -1};
};

}  // namespace platform
