#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

// RectMask2D: hides the parts of its children outside its rectangle (and pointer hits
// there). Mask does the same; its own graphic shows unless showMaskGraphic is off.
class RectMask2D : public Behaviour {
 public:
  RectMask2D() { uiKind_ = UiKind::RectMask2D; }
  template <class V>
  void Fields(V&) {}
};

class Mask : public Behaviour {
 public:
  Mask() { uiKind_ = UiKind::Mask; }
  bool showMaskGraphic = true;
  template <class V>
  void Fields(V& v) {
    v("showMaskGraphic", showMaskGraphic);
  }
};

}  // namespace platform
