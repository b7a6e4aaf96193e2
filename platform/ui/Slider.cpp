/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Value changes go through Set, which clamps, updates the visuals and then notifies.
 * Pointer input takes the reverse path: UpdateDrag turns a screen position into a fraction of the
 * area and passes it to set_normalizedValue. OnPointerDown must run before OnDrag, because it sets
 * the dragOffset_ that the drag subtracts.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

namespace {
constexpr const char* kDirectionNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
}

std::span<const char* const> EnumNames<Slider::Direction>::names() {
  return kDirectionNames;
}

// Accepts a minimum above the maximum by ordering them first. NaN and both infinities become the
// lower bound; this check precedes the clamp, which would let NaN through.
float Slider::ClampValue(float v) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const {
  return ClampValue(value_);
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  bool changed = nv != value_;
  value_ = nv;
  // The visuals are updated before listeners run, so they see the rectangles at the new value.
  // They are refreshed even for an unchanged value, since the range may have changed.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::set_value(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::set_minValue(float v) {
  minValue_ = v;
  // Fits the stored value to the new range and notifies if that alters it: value 2 with the
  // minimum raised to 5 becomes 5.
  Set(value_, true);
}
void Slider::set_maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::set_wholeNumbers(bool w) {
  wholeNumbers_ = w;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range has no fraction, so it reads as 0.
  if (minValue_ == maxValue_) return 0.f;
  return math::InverseLerp(minValue_, maxValue_, value());
}

void Slider::set_normalizedValue(float n) {
  set_value(minValue_ + (maxValue_ - minValue_) * math::Clamp01(n));
}

void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* r) {
  fillRect_.Reset(r);
  UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* r) {
  handleRect_.Reset(r);
  UpdateVisuals();
}

// Only anchors change, so the rectangles keep their sizeDelta and anchoredPosition. At 0.25 the
// fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed, and the handle sits at 0.25 or
// 0.75. Across the other axis both stretch fully.
void Slider::UpdateVisuals() {
  int axis = horizontal() ? 0 : 1;
  float n = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 aMin{0, 0}, aMax{1, 1};
    if (reversed())
      aMin[axis] = 1 - n;
    else
      aMax[axis] = n;
    fill->set_anchorMin(aMin);
    fill->set_anchorMax(aMax);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 aMin{0, 0}, aMax{1, 1};
    aMin[axis] = aMax[axis] = reversed() ? 1 - n : n;
    handle->set_anchorMin(aMin);
    handle->set_anchorMax(aMax);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The value follows the pointer across the area the handle (or else the fill) moves in.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect_.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect_.get()) area = f->parentRect();
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
  local -= dragOffset_;
  Rect r = area->rect();
  int axis = horizontal() ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Measured from the area's lower-left corner: with r.x -100, width 200 and local x -50, pos is
  // 50 and the fraction 0.25.
  float pos = axis == 0 ? local.x - r.x : local.y - r.y;
  float n = math::Clamp01(pos / size);
  set_normalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != 0 || !IsInteractable()) return;
  // Drops the offset of an earlier press, so a press beside the handle brings the value straight
  // to the pointer.
  dragOffset_ = {0, 0};
  // A press on the handle keeps the handle where it was grabbed.
  if (RectTransform* h = handleRect_.get();
      h && h->gameObject()->activeInHierarchy() &&
      RectTransformUtility::RectangleContainsScreenPoint(h, e.position)) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, local)) {
      Rect hr = h->rect();
      Vector2 centre{hr.x + hr.width * 0.5f, hr.y + hr.height * 0.5f};
      // The offset is wanted in the area's units; the handle sits unscaled in it.
      dragOffset_ = local - centre;
    }
    // Grabbing the handle leaves the value alone. If it was grabbed 6 units right of its centre,
    // later drags subtract those 6, so the handle doesn't jump.
    return;
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnActivated() {
  Selectable::OnActivated();
  // Assigned directly rather than through Set, so activation calls no listeners.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

}  // namespace platform
