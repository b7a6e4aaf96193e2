/*
 * Keeps an on/off value and mirrors it in the alpha of a graphic; clicks go through set_isOn,
 * which updates the mark before it notifies listeners, so they see the new state.
 */
#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::set_isOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  UpdateMark();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateMark();
}

void Toggle::set_graphic(Graphic* g) {
  graphic_.Reset(g);
  UpdateMark();
}

void Toggle::UpdateMark() {
  if (Graphic* g = graphic_.get()) g->set_rendererAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void Toggle::OnActivated() {
  Selectable::OnActivated();
  UpdateMark();
}

}  // namespace platform
