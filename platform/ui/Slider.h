#pragma once
// Slider: a value in [minValue, maxValue] shown by a fill rectangle that stretches to the
// value and a handle placed at it; pressing or dragging over the slider sets the value.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UIEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool w);
  float value() const;
  // Clamped (and rounded with wholeNumbers); fires onValueChanged when it changes.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float n);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  RectTransform* fillRect() const { return fillRect_.get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void set_handleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnActivated() override;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("direction", direction_);
    v("fillRect", fillRect_);
    v("handleRect", handleRect_);
  }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  bool horizontal() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }

  float minValue_ = 0, maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_, handleRect_;
  Vector2 dragOffset_{0, 0};  // where on the handle the press landed
};

template <>
struct EnumNames<Slider::Direction> {
  static std::span<const char* const> names();
};

}  // namespace platform
