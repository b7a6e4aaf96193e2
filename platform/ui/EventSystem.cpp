/*
 * Turns pointer positions into handler calls on UI objects. Process, or the injection methods,
 * feed Down, Move and Up, which work in bottom-left pixels and keep one PointerState per pointer
 * id. Down picks the press and drag targets, Move may turn the press into a drag, and Up delivers
 * release, click and end of drag before clearing them. All three use HitAt to find the object
 * under the pointer and HandleEnterExit to keep the entered objects in step. Handlers can destroy
 * objects halfway through, so a Ref is read again after a call instead of trusting an earlier
 * pointer.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

// A Behaviour must be enabled as well as on an active object; other components need only the
// active object. A component waiting to be destroyed takes nothing.
bool Takes(const Component* c) {
  if (c->destroyRequested()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

template <class I>
bool HasHandler(const GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && Takes(c.get())) return true;
  return false;
}

// The first object from `go` up through its parents with a handler of this kind.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    if (g->activeInHierarchy() && HasHandler<I>(g)) return g;
  return nullptr;
}

// Calls `f` on every handler of this kind on `go`; handlers may destroy or switch off
// objects, so each is checked again just before its call.
template <class I, class F>
bool Execute(GameObject* go, F&& f) {
  if (!go) return false;
  // The handlers are gathered before the first call, because a handler that adds or removes
  // components would upset a loop over the live list.
  std::vector<Ref<Component>> found;
  for (auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && Takes(c.get())) found.emplace_back(c.get());
  bool any = false;
  for (auto& r : found) {
    Component* c = r.get();
    if (!c || !Takes(c)) continue;
    f(*dynamic_cast<I*>(c));
    any = true;
  }
  return any;
}

// Only the nearest object with such a handler gets the event; it does not travel further up. That
// object is returned so that Down can remember it as the press.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
  GameObject* target = GetEventHandler<I>(go);
  if (target) Execute<I>(target, f);
  return target;
}

// Each cross product tells on which side of an edge the point lies, and mixed signs mean outside,
// so either winding works. For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50
// four times, while (15,5) gives 50 for the first edge and -50 for the second. A point on an edge
// gives 0 and still counts as inside.
bool InQuad(const Vector2 c[4], const Vector2& p) {
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = c[i];
    const Vector2& b = c[(i + 1) % 4];
    float cr = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cr > 0) pos = true;
    if (cr < 0) neg = true;
  }
  if (pos && neg) return false;
  // A quad with no area takes no hits.
  float area = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[3].x - c[1].x) * (c[2].y - c[0].y);
  // Without this, a quad shrunk to one point would give 0 for all its edges and be hit everywhere.
  return area != 0;
}

// The same flip works both ways: on a screen 600 high, y 100 becomes 500 here and 100 again in
// HitAt.
Vector2 ToBottomLeft(const Vector2& topLeft) {
  return {topLeft.x, static_cast<float>(Screen::height()) - topLeft.y};
}

}  // namespace

// Creates the pointer's entry on first use. Adding entries to a std::map leaves references to the
// others valid, so a caller's reference lasts until the map is cleared.
EventSystem::PointerState& EventSystem::State(int id) {
  auto& p = pointers_[id];
  p.data.pointerId = id;
  return p;
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& screenTopLeft) {
  std::vector<GameObject*> out;
  auto targets = ui_.CollectRaycastTargets();
  // Targets come in draw order, so walking them backwards puts the topmost first, which RaycastTop
  // relies on.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    Graphic* g = it->graphic.get();
    if (!g) continue;
    if (it->hasClip && !it->clip.Contains(screenTopLeft)) continue;
    if (!InQuad(it->corners, screenTopLeft)) continue;
    out.push_back(g->gameObject());
  }
  return out;
}

GameObject* EventSystem::RaycastTop(const Vector2& screenTopLeft) {
  auto all = RaycastAll(screenTopLeft);
  return all.empty() ? nullptr : all.front();
}

GameObject* EventSystem::HitAt(const Vector2& bottomLeft) {
  return RaycastTop({bottomLeft.x, static_cast<float>(Screen::height()) - bottomLeft.y});
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, p] : pointers_)
    if ((pointerId == kAnyPointer || id == pointerId) && p.data.pointerEnter) return true;
  return false;
}

void EventSystem::Reset() {
  pointers_.clear();
  lastClicked_.Reset();
  mouseDown_ = false;
}

// Moves the pointer from the object it was in to newEnter, telling the objects left and then those
// entered. With no newEnter, or when the old object is gone, every surviving hovered object gets
// an exit first. Going from C in A/B/C to D in A/D exits C and B and enters D, while A hears
// nothing.
void EventSystem::HandleEnterExit(PointerState& p, GameObject* newEnter) {
  PointerEventData& d = p.data;
  GameObject* cur = d.pointerEnter.get();
  if (!newEnter || !cur) {
    // The loop runs over a copy, so handlers that change the hovered list cannot disturb it.
    auto hovered = p.hovered;
    p.hovered.clear();
    for (auto& h : hovered)
      if (GameObject* g = h.get())
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    if (!newEnter) {
      d.pointerEnter.Reset();
      return;
    }
    cur = nullptr;
  }
  if (cur == newEnter) return;
  // The nearest object both are under keeps the pointer; only the parts below it change.
  GameObject* common = nullptr;
  if (cur)
    for (GameObject* g = newEnter; g && !common; g = g->parentObject())
      if (cur->transform()->IsChildOf(g->transform())) common = g;
  // Exit handlers may destroy the new object; then nothing is entered and pointerEnter is cleared.
  Ref<GameObject> target(newEnter);
  for (GameObject* g = cur; g && g != common; g = g->parentObject()) {
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    std::erase_if(p.hovered, [g](const Ref<GameObject>& r) { return !r || r.get() == g; });
  }
  if (!target) {
    d.pointerEnter.Reset();
    return;
  }
  d.pointerEnter = target;
  std::vector<Ref<GameObject>> chain;
  // The parents are listed before any enter call, since a handler may move or destroy objects on
  // the way up.
  for (GameObject* g = target.get(); g && g != common; g = g->parentObject()) chain.emplace_back(g);
  for (auto& r : chain) {
    GameObject* g = r.get();
    if (!g) continue;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    p.hovered.push_back(r);
  }
}

void EventSystem::Down(PointerState& p, const Vector2& pos) {
  PointerEventData& d = p.data;
  if (p.down) Up(p, d.position, true);  // a press we never saw end
  d.position = pos;
  d.delta = {0, 0};
  d.pressPosition = pos;
  d.eligibleForClick = true;
  d.dragging = false;
  d.button = 0;
  // Entering, ending an edit and the press itself can each run handlers, so hit is read from
  // hitRef again after each of them.
  GameObject* hit = HitAt(pos);
  Ref<GameObject> hitRef(hit);
  d.pointerCurrentRaycast = hitRef;
  HandleEnterExit(p, hit);
  hit = hitRef.get();
  // A press away from the field being edited ends the edit.
  if (InputField* f = ui_.focusedField())
    if (!hit || !hit->transform()->IsChildOf(f->transform())) ui_.SetFocus(nullptr);
  hit = hitRef.get();
  p.down = true;
  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  hit = hitRef.get();
  // When nothing takes the down event, the object that would take the click counts as pressed, so
  // an object with only a click handler can still be clicked.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress.Reset(pressed);
  d.rawPointerPress = hitRef;
  d.clickCount = 1;
  // The drag target is looked up apart from the press and may be a parent further up, such as a
  // scrolling area around a button.
  d.pointerDrag.Reset(GetEventHandler<IDragHandler>(hitRef.get()));
}

void EventSystem::Move(PointerState& p, const Vector2& pos) {
  PointerEventData& d = p.data;
  d.delta = pos - d.position;
  d.position = pos;
  if (!p.down) return;  // pointers act like fingers: nothing happens while lifted
  GameObject* hit = HitAt(pos);
  d.pointerCurrentRaycast.Reset(hit);
  HandleEnterExit(p, hit);
  ProcessDrag(p);
}

void EventSystem::ProcessDrag(PointerState& p) {
  PointerEventData& d = p.data;
  if (!d.pointerDrag || d.delta == Vector2(0, 0)) return;
  if (!d.dragging) {
    Vector2 moved = d.position - d.pressPosition;
    // Squared lengths are compared, which avoids a square root. With the default threshold of 10,
    // a move of (6,7) gives 85 against 100 and waits, while (6,8) gives 100 and starts the drag.
    if (glm::dot(moved, moved) < pixelDragThreshold * pixelDragThreshold) return;
    Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  // When one object holds both press and drag, the press survives the drag. Otherwise pointerPress
  // is emptied on the first pass, so later moves send no second release.
  if (d.pointerPress.get() != d.pointerDrag.get()) {
    // The drag took over: the press ends here, without a click.
    if (GameObject* pressed = d.pointerPress.get())
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  if (GameObject* drag = d.pointerDrag.get())
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Up(PointerState& p, const Vector2& pos, bool cancelled) {
  PointerEventData& d = p.data;
  if (!p.down) return;
  // Cleared before any handler runs, so a second Up for this pointer, even from inside a handler,
  // does nothing.
  p.down = false;
  d.delta = pos - d.position;
  d.position = pos;
  GameObject* hit = HitAt(pos);
  d.pointerCurrentRaycast.Reset(hit);
  Ref<GameObject> pressed = d.pointerPress;
  if (GameObject* g = pressed.get())
    Execute<IPointerUpHandler>(g, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Looked up after the release handlers, which may have changed what can take a click. Pressing a
  // button's label and releasing on its icon still clicks, as both lead up to the same handler.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.get());
  if (!cancelled && pressed && pressed.get() == clickHandler && d.eligibleForClick) {
    lastClicked_ = pressed;
    Execute<IPointerClickHandler>(pressed.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  // Sent for cancelled pointers too, so a drag that began is ended while its target exists.
  if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  HandleEnterExit(p, nullptr);  // the finger lifted
}

void EventSystem::PointerDown(const Vector2& screenTopLeft, int pointerId) {
  Down(State(pointerId), ToBottomLeft(screenTopLeft));
}

void EventSystem::PointerMove(const Vector2& screenTopLeft, int pointerId) {
  Move(State(pointerId), ToBottomLeft(screenTopLeft));
}

void EventSystem::PointerUp(const Vector2& screenTopLeft, int pointerId) {
  Up(State(pointerId), ToBottomLeft(screenTopLeft), false);
}

// Uses find rather than State, so cancelling an unknown id adds no entry. The release is placed at
// the last known position.
void EventSystem::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Up(it->second, it->second.data.position, true);
}

GameObject* EventSystem::SimulateClick(const Vector2& screenTopLeft, int pointerId) {
  // Cleared first so that an earlier click is not reported when this one reaches no handler.
  lastClicked_.Reset();
  PointerDown(screenTopLeft, pointerId);
  PointerUp(screenTopLeft, pointerId);
  return lastClicked_.get();
}

void EventSystem::Process() {
  int n = Input::touchCount();
  if (n > 0) {
    // Touches take over from the mouse: its press is cancelled without a click, so two pointers do
    // not follow one gesture.
    if (mouseDown_) {
      PointerCancel(kMousePointer);
      mouseDown_ = false;
    }
    for (int i = 0; i < n; ++i) {
      Touch t = Input::GetTouch(i);
      PointerState& p = State(t.fingerId);
      switch (t.phase) {
        case TouchPhase::Began:
          Down(p, t.position);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          // A finger that has not moved is skipped, so no hit test runs and an object sliding
          // under it is not entered.
          if (p.down && t.position != p.data.position) Move(p, t.position);
          break;
        case TouchPhase::Ended:
          Up(p, t.position, false);
          break;
        case TouchPhase::Canceled:
          Up(p, t.position, true);
          break;
      }
    }
    return;
  }
  // No touches: the left mouse button acts as a finger.
  Vector3 m3 = Input::mousePosition();
  Vector2 m{m3.x, m3.y};
  PointerState& p = State(kMousePointer);
  if (Input::GetMouseButtonDown(0)) {
    Down(p, m);
    mouseDown_ = true;
  } else if (p.down && Input::GetMouseButton(0) && m != p.data.position) {
    Move(p, m);
  }
  // Tested apart from the press above, so a button pressed and released within one frame still
  // gives both events.
  if (Input::GetMouseButtonUp(0) && p.down) {
    Up(p, m, false);
    mouseDown_ = false;
  }
}

}  // namespace platform
