#pragma once
// Pointer events: what a handler is told, the handler interfaces a component implements
// to receive them, and PointerEvents, a component whose listener lists can be bound from
// code (an arrow area that steers while a finger is on it, say).
//
// Positions in PointerEventData are screen pixels with the origin at the BOTTOM left, the
// same as Input::mousePosition and touches, so handlers can mix them freely.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/UIEvent.h"

namespace platform {

struct PointerEventData {
  int pointerId = 0;            // finger id; -1 for the mouse without touches
  int button = 0;               // 0 left (every touch)
  Vector2 position{0, 0};       // now
  Vector2 delta{0, 0};          // since the last event of this pointer
  Vector2 pressPosition{0, 0};  // where it went down
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  // The object under the pointer (the top raycast target), the one that took the press,
  // the raw object pressed and the one being dragged.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Listener lists for every pointer event on its object's area (the raycast targets of the
// object and of its children).
class PointerEvents : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  UIEvent<PointerEventData&> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  UIEvent<PointerEventData&> onBeginDrag, onDrag, onEndDrag;

  void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }

  template <class V>
  void Fields(V&) {}
};

}  // namespace platform
