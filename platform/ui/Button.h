#pragma once
// Button: fires onClick once for every click on it (a press and a release over it) while
// it is interactable.
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
  }
};

}  // namespace platform
