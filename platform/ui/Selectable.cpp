/*
 * Keeps two pointer flags and derives a widget's state and tint from them. The pointer handlers
 * only set or clear the flags; the colour changes at the next ApplyTint, which combines them with
 * interactable_ and the canvas groups' permission.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
constexpr const char* kTransitionNames[] = {"None", "ColorTint"};
}

std::span<const char* const> EnumNames<Selectable::Transition>::names() {
  return kTransitionNames;
}

bool Selectable::IsInteractable() const {
  return interactable_ && GroupsAllowInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

Selectable::State Selectable::currentState() const {
  return StateFor(IsInteractable());
}

// The order sets the priority: disabled hides any pointer state. A press dragged off the widget
// shows Normal, and Pressed again on return, because pointerDown_ lasts until the release.
Selectable::State Selectable::StateFor(bool interactable) const {
  if (!interactable) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyTint() {
  ApplyTint(GroupsAllowInteraction(gameObject()));
}

void Selectable::ApplyTint(bool groupsAllowInteraction) {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White clears a tint left from before the transition was switched off.
    g->SetTint(Color::white());
    return;
  }
  Color c;
  switch (StateFor(interactable_ && groupsAllowInteraction)) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  // Each channel, alpha included, is scaled and capped at 1: 0.78 with multiplier 2 gives 1.
  float k = colors.colorMultiplier;
  g->SetTint(
      {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), std::min(c.a * k, 1.f)});
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != 0) return;
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != 0) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
}

// Clears the flags so that a press or hover doesn't carry over to the next activation.
void Selectable::OnDeactivated() {
  pointerDown_ = false;
  pointerInside_ = false;
  if (Graphic* g = targetGraphic()) g->SetTint(Color::white());
  Behaviour::OnDeactivated();
}

}  // namespace platform
