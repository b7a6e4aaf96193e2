#pragma once
#include "platform/ui/Selectable.h"

namespace platform {

// Toggle: a switch flipped by clicks; its check mark graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on);  // fires onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void set_graphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnActivated() override;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("isOn", isOn_);
    v("graphic", graphic_);
  }

 private:
  void UpdateMark();
  bool isOn_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace platform
