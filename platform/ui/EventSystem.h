#pragma once
// The pointer event system: turns touches (or, with no touches, the left mouse button)
// into enter, exit, down, up, click and drag events on UI objects.
//
// Hit test: the raycast targets of all canvases in draw order; the one drawn last under
// the point wins (only one object is hit). CanvasGroups with blocksRaycasts off let
// pointers through their subtree; masks cut hits outside their rectangle.
// Handlers: an event goes to the first object, from the hit object up through its
// parents, that has a component taking it (IPointerDownHandler...), and to every such
// component on that object. A click goes to the object that took the press when the
// release hits the same handler. Movement beyond pixelDragThreshold from the press
// starts a drag (and a press taken by another object than the drag handler is released
// without a click, so dragging a scroll view never clicks the button under the finger).
// Pointers behave like fingers: they enter what they touch when they go down and exit
// it when they lift.
//
// Tests inject pointers directly, in top-left screen pixels (as GetScreenRect gives).
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class UISystem;

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;  // the mouse when there are no touches
  static constexpr int kAnyPointer = -1000000;

  explicit EventSystem(UISystem& ui) : ui_(ui) {}

  // The running engine's event system (its UISystem's), or null.
  static EventSystem* current();

  float pixelDragThreshold = 10;

  // Reads this frame's Input and dispatches (the UI system calls it at frame start).
  void Process();

  // --- injection (top-left pixels) ---
  void PointerDown(const Vector2& screenTopLeft, int pointerId = 0);
  void PointerMove(const Vector2& screenTopLeft, int pointerId = 0);
  void PointerUp(const Vector2& screenTopLeft, int pointerId = 0);
  // Lifts a pointer without a click (the system took the touch away).
  void PointerCancel(int pointerId = 0);
  // Down and up at one point; returns the object whose click handlers ran, or null.
  GameObject* SimulateClick(const Vector2& screenTopLeft, int pointerId = 0);

  // The top raycast target under a point, or null; all of them, top first.
  GameObject* RaycastTop(const Vector2& screenTopLeft);
  std::vector<GameObject*> RaycastAll(const Vector2& screenTopLeft);
  // Whether the pointer (by default any) is down over a UI object.
  bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;
  // The object that received the last click, or null.
  GameObject* lastClicked() const { return lastClicked_.get(); }

  // Drops every pointer's state without events (the UI system's objects are going).
  void Reset();

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
    std::vector<Ref<GameObject>> hovered;  // objects told the pointer entered, deepest first
  };
  PointerState& State(int id);
  void Down(PointerState& p, const Vector2& bottomLeft);
  void Move(PointerState& p, const Vector2& bottomLeft);
  void Up(PointerState& p, const Vector2& bottomLeft, bool cancelled);
  void HandleEnterExit(PointerState& p, GameObject* newEnter);
  void ProcessDrag(PointerState& p);
  GameObject* HitAt(const Vector2& bottomLeft);

  UISystem& ui_;
  std::map<int, PointerState> pointers_;
  Ref<GameObject> lastClicked_;
  bool mouseDown_ = false;
};

}  // namespace platform
