#pragma once
// Selectable: the base of widgets a pointer operates (buttons, toggles, sliders, input
// fields). It tints its target graphic by state: normal, highlighted (a pointer is over
// it), pressed (a pointer went down on it and is still over it) and disabled (not
// interactable, or a CanvasGroup above says so). The tint multiplies the graphic's own
// colour, which stays as set.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;

  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
  }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Selectable() { uiKind_ = UiKind::Selectable; }

  bool interactable() const { return interactable_; }
  void set_interactable(bool i) { interactable_ = i; }
  // Interactable itself and allowed by every CanvasGroup above.
  bool IsInteractable() const;
  // The graphic that shows the state (its own object's graphic when not set).
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g) { targetGraphic_.Reset(g); }
  ColorBlock colors;
  Transition transition = Transition::ColorTint;

  State currentState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Puts the state's tint on the target graphic (the canvas walk calls it before drawing).
  void ApplyTint();
  // The same, for a walk down the tree that knows what the CanvasGroups above allow.
  void ApplyTint(bool groupsAllowInteraction);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  template <class V>
  void SelectableFields(V& v) {
    v("interactable", interactable_);
    v("targetGraphic", targetGraphic_);
    v("colors", colors);
    v("transition", transition);
  }

 protected:
  void OnDeactivated() override;
  State StateFor(bool interactable) const;
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

template <>
struct EnumNames<Selectable::Transition> {
  static std::span<const char* const> names();
};

}  // namespace platform
