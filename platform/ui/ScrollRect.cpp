/*
 * Moves a content rectangle under a viewport by dragging or by normalized position, and reports
 * changes through onValueChanged. GetBounds puts both rectangles in viewport-local units, and
 * clamping and normalizing build on it. A drag records its start, then each OnDrag derives a
 * position from that start, corrects it with CalculateOffset and applies it through
 * SetContentPosition. While no drag runs, LateUpdate closes gaps and notices moves made elsewhere.
 * NotifyIfMoved compares against lastNormalized_, so an unchanged position raises no event.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

namespace {
// A vector in `from`'s local space expressed in the local space of `to`.
Vector2 Convert(const Transform* from, const Transform* to, const Vector2& v) {
  if (!from || !to || from == to) return v;
  Vector3 w = from->TransformVector({v.x, v.y, 0});
  // The w of 0 drops translation: this converts a movement, not a point.
  Vector4 l = to->worldToLocalMatrix() * Vector4(w, 0);
  return {l.x, l.y};
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& content) const {
  RectTransform* vp = viewport();
  RectTransform* ct = content_.get();
  if (!vp || !ct || !vp->transform() || !ct->transform()) return false;
  Rect vr = vp->rect();
  view.min = {vr.x, vr.y};
  view.max = {vr.x + vr.width, vr.y + vr.height};
  Vector3 corners[4];
  // GetWorldCorners also syncs the content's chain of parent rectangles, so the corners reflect
  // current anchors. Taking the minimum and maximum of all four in view space covers a content
  // that is scaled or rotated.
  ct->GetWorldCorners(corners);
  Matrix4x4 toView = vp->transform()->worldToLocalMatrix();
  content.min = {INFINITY, INFINITY};
  content.max = {-INFINITY, -INFINITY};
  for (auto& c : corners) {
    Vector4 l = toView * Vector4(c, 1);
    content.min = glm::min(content.min, Vector2(l.x, l.y));
    content.max = glm::max(content.max, Vector2(l.x, l.y));
  }
  // A content smaller than the view counts as view-sized, held at the side of its pivot.
  Vector2 pivot = ct->pivot();
  // Example: view 0 to 100, content 60 to 100, pivot 1. The excess is 60 and the centre is 80 - 60
  // * 0.5 = 50, so the bounds become 0 to 100 and the content counts as aligned at its upper end.
  // Afterwards the content is at least view-sized, so hidden extents don't come out negative
  // beyond rounding.
  for (int a = 0; a < 2; ++a) {
    float viewSize = view.max[a] - view.min[a];
    float size = content.max[a] - content.min[a];
    float excess = viewSize - size;
    if (excess > 0) {
      float centre = (content.min[a] + content.max[a]) * 0.5f - excess * (pivot[a] - 0.5f);
      content.min[a] = centre - viewSize * 0.5f;
      content.max[a] = centre + viewSize * 0.5f;
    }
  }
  return true;
}

// Both delta and the result are in the units of the content's parent, while the gaps are measured
// in view units. With view 0 to 100, content -50 to 150 and a move of 70, the lower edge would
// land at 20, so the offset is -20. The 0.001 tolerance keeps rounding from causing endless tiny
// corrections.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Bounds view, content;
  Vector2 offset{0, 0};
  if (!GetBounds(view, content)) return offset;
  Vector2 d = Convert(content_->transform()->parent(), viewport()->transform(), delta);
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float minOffset = view.min[a] - (content.min[a] + d[a]);
    float maxOffset = view.max[a] - (content.max[a] + d[a]);
    if (minOffset < -0.001f)
      offset[a] = minOffset;
    else if (maxOffset > 0.001f)
      offset[a] = maxOffset;
  }
  return Convert(viewport()->transform(), content_->transform()->parent(), offset);
}

// An axis that is switched off keeps its current position. The notification runs even when nothing
// is set here, since the content may have been moved elsewhere.
void ScrollRect::SetContentPosition(Vector2 anchored) {
  RectTransform* ct = content_.get();
  if (!ct) return;
  Vector2 cur = ct->anchoredPosition();
  if (!horizontal) anchored.x = cur.x;
  if (!vertical) anchored.y = cur.y;
  if (anchored != cur) ct->set_anchoredPosition(anchored);
  NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds view, content;
  if (!GetBounds(view, content)) return {0, 0};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    // The hidden extent is the distance the content can travel. View 0 to 100 over content -50 to
    // 150 hides 100, and 50 of it lies below, giving 0.5. With nothing hidden the division is
    // avoided and the result is 0 or 1.
    float hidden = (content.max[a] - content.min[a]) - (view.max[a] - view.min[a]);
    if (hidden <= 0.001f)
      out[a] = view.min[a] > content.min[a] ? 1.f : 0.f;
    else
      out[a] = (view.min[a] - content.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
  Bounds view, content;
  RectTransform* ct = content_.get();
  if (!ct || !GetBounds(view, content)) return;
  float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
  // The inverse of normalizedPosition: with 100 hidden, 0.25 wants the content's lower edge 25
  // below the view's.
  float wantMin = view.min[axis] - math::Clamp01(value) * hidden;
  Vector2 moveView{0, 0};
  moveView[axis] = wantMin - content.min[axis];
  Vector2 move = Convert(viewport()->transform(), ct->transform()->parent(), moveView);
  if (std::abs(move.x) + std::abs(move.y) < 1e-4f) return;
  // Code may position either axis, whatever the drag flags say.
  ct->set_anchoredPosition(ct->anchoredPosition() + move);
  NotifyIfMoved();
}

// The axes are applied one after the other, so listeners can be called twice, first with only x
// changed.
void ScrollRect::set_normalizedPosition(const Vector2& p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}
void ScrollRect::set_horizontalNormalizedPosition(float v) {
  SetNormalized(0, v);
}
void ScrollRect::set_verticalNormalizedPosition(float v) {
  SetNormalized(1, v);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local)) return;
  // The start is kept in viewport space, which doesn't move with the content.
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local)) return;
  Vector2 delta = Convert(viewport()->transform(), content_->transform()->parent(), local - pointerStart_);
  Vector2 pos = contentStart_ + delta;
  // The position comes from the drag's start, not from the last event, so clamping doesn't
  // accumulate: a pointer 50 past the limit must come back 50 before the content follows.
  // CalculateOffset measures the content where it is now, so it gets the difference from there.
  pos += CalculateOffset(pos - content_->anchoredPosition());
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != 0) return;
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content_ || dragging_) return;
  Vector2 offset = CalculateOffset({0, 0});
  if (offset != Vector2(0, 0)) {
    SetContentPosition(content_->anchoredPosition() + offset);
  } else {
    // A move by code that leaves no gap needs no correction but is still reported.
    NotifyIfMoved();
  }
}

void ScrollRect::NotifyIfMoved() {
  Vector2 n = normalizedPosition();
  if (n == lastNormalized_) return;
  // Stored before the call, so a listener that changes the position is compared with the new
  // value.
  lastNormalized_ = n;
  onValueChanged.Invoke(n);
}

void ScrollRect::OnActivated() {
  Behaviour::OnActivated();
  // Takes the current position as the baseline, so activation itself raises no event.
  lastNormalized_ = normalizedPosition();
}

}  // namespace platform
