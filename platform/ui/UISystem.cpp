/*
 * Runs the UI each frame: FrameStart settles focus and processes pointer events, and Render builds
 * the quads and copies them to the render system's overlay. Layout, drawing and hit collection
 * share one recursive walk over the sorted root canvases, with null arguments switching off the
 * outputs not wanted. Each object hands its children a state with alpha, clip, parent rectangle
 * and group permissions. Typed text and keys go to the one focused input field.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// Rectangles that do not meet give zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The corners of `rt`'s rectangle `r` in top-left screen pixels (BL, TL, TR, BR), its
// transform placed.
void ScreenCorners(const RectTransform& rt, const Rect& r, float screenH, Vector2 out[4]) {
  const Vector3 local[4] = {
      {r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
  Matrix4x4 m = rt.transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) {
    Vector4 w = m * Vector4(local[i], 1);
    // World y points up and screen y down: with a height of 600, y = 100 becomes 500.
    out[i] = {w.x, screenH - w.y};
  }
}

// A rotated rectangle gets the upright box around its four corners, which is larger than the
// rectangle itself.
Rect Bounds(const Vector2 c[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct UISystem::WalkState {
  float alpha = 1;
  bool blocks = true;        // pointer hits reach this subtree
  bool interactable = true;  // what the CanvasGroups above allow selectables
  Rect parentRect;           // the parent's rectangle (empty without one)
  bool hasClip = false;
  Rect clip;
  float screenH = 0;
};

UISystem::UISystem() : events_(*this) {
  // Canvases that woke before the system existed.
  if (Engine* e = Engine::Current())
    for (Canvas* c : e->FindObjectsOfType<Canvas>()) Register(c);
}

UISystem::~UISystem() = default;

UISystem* UISystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<UISystem>() : nullptr;
}

EventSystem* EventSystem::current() {
  UISystem* ui = UISystem::Current();
  return ui ? &ui->eventSystem() : nullptr;
}

void UISystem::Register(Canvas* c) {
  if (!c) return;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : canvases_)
    if (r.get() == c) return;
  // Zero marks a canvas without a number. The number is given once, so a canvas that unregisters
  // and comes back keeps its place among those with an equal sortingOrder.
  if (c->registration_ == 0) c->registration_ = nextRegistration_++;
  canvases_.emplace_back(c);
}

void UISystem::Unregister(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

std::vector<Canvas*> UISystem::SortedRootCanvases() const {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Lower orders come first, so their quads enter the draw list and their graphics the target list
  // before those of higher canvases.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->registrationOrder() < b->registrationOrder();
  });
  return out;
}

void UISystem::FrameStart() {
  // A field switched off since the last frame loses focus before this frame's events are
  // processed.
  if (InputField* f = focused_.get(); f && !f->isActiveAndEnabled()) SetFocus(nullptr);
  events_.Process();
}

void UISystem::Render() {
  // Cleared ahead of the early return, so a run that draws nothing leaves an empty list and not an
  // old frame's quads.
  ownList_.Clear();
  RenderSystem* rs = RenderSystem::Current();
  // Nobody sees the quads of a run that draws nothing; pointer hits walk the canvases
  // themselves.
  if (rs && !rs->drawing()) return;
  BuildDrawList(ownList_);
  // The render system draws its overlay (and clears it) right after us; our own copy
  // stays readable until the next frame.
  if (rs) {
    DrawList2D& overlay = rs->overlay();
    for (const Quad2D& q : ownList_.quads()) overlay.Add(q);
  }
}

void UISystem::UpdateLayout() {
  WalkCanvases(nullptr, nullptr);
}

void UISystem::BuildDrawList(DrawList2D& out) {
  WalkCanvases(&out, nullptr);
}

std::vector<UISystem::RaycastTarget> UISystem::CollectRaycastTargets() {
  std::vector<RaycastTarget> targets;
  WalkCanvases(nullptr, &targets);
  return targets;
}

void UISystem::WalkCanvases(DrawList2D* out, std::vector<RaycastTarget>* targets) {
  float h = static_cast<float>(Screen::height());
  for (Canvas* c : SortedRootCanvases()) {
    c->Refresh();
    WalkState st;
    st.screenH = h;
    Walk(c->gameObject(), st, out, targets);
  }
}

void UISystem::Walk(GameObject* go, WalkState& parentState, DrawList2D* out,
                    std::vector<RaycastTarget>* targets) {
  if (!go || !go->activeInHierarchy() || go->destroyRequested()) return;
  // Work on a copy: what this object changes reaches its own subtree but not its siblings, which
  // start from the same parentState.
  WalkState st = parentState;
  RectTransform* rt = nullptr;
  bool masks = false;
  bool hideOwnGraphic = false;
  bool groupDecided = false;  // a group on this object settled what pointers may do here
  // All components are read before anything is drawn, so a group or mask takes effect on this
  // object wherever it stands in the component list.
  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (c->destroyRequested()) continue;
    switch (c->uiKind()) {
      case Component::UiKind::RectTransform:
        if (!rt) rt = static_cast<RectTransform*>(c);
        break;
      case Component::UiKind::CanvasGroup: {
        auto* g = static_cast<CanvasGroup*>(c);
        if (!g->enabled()) break;
        if (g->ignoreParentGroups) {
          // Under a parent alpha of 0.5, a group of 0.8 ends at 0.4 when it multiplies, but at 0.8
          // when it ignores its parents.
          st.alpha = g->alpha();
          st.blocks = g->blocksRaycasts;
        } else {
          st.alpha *= g->alpha();
          st.blocks = st.blocks && g->blocksRaycasts;
        }
        // The first group here that forbids or stops the climb decides, as
        // GroupsAllowInteraction reads it from below.
        if (!groupDecided && (!g->interactable || g->ignoreParentGroups)) {
          st.interactable = g->interactable;
          groupDecided = true;
        }
        break;
      }
      case Component::UiKind::Canvas:
        if (!static_cast<Canvas*>(c)->enabled()) return;  // a switched-off nested canvas hides its subtree
        break;
      case Component::UiKind::Mask:
        if (auto* m = static_cast<Mask*>(c); m->enabled()) {
          masks = true;
          hideOwnGraphic = !m->showMaskGraphic;
        }
        break;
      case Component::UiKind::RectMask2D:
        if (static_cast<RectMask2D*>(c)->enabled()) masks = true;
        break;
      default:
        break;
    }
  }
  // The rectangle from the parent's, carried down the walk (a root canvas sizes its own).
  Rect rect;
  if (rt) {
    if (rt->drivenByCanvas()) {
      rt->Sync();
      rect = rt->rect();
    } else {
      rt->SyncWithin(st.parentRect);
      rect = rt->RectWithin(st.parentRect);
    }
  }

  Vector2 corners[4];
  bool haveCorners = false;
  // Corners are needed only for hit targets and masks, so they are worked out on demand and at
  // most once per object. The first call must come after the rectangle is synced above. Without a
  // RectTransform the array stays unfilled, which is why both callers check rt first.
  auto cornersOf = [&]() -> const Vector2* {
    if (!haveCorners && rt) {
      ScreenCorners(*rt, rect, st.screenH, corners);
      haveCorners = true;
    }
    return corners;
  };

  // Tints go on before the graphics loop, so a change in interactable already shows in the quads
  // drawn by this walk.
  if (out)
    for (auto& comp : go->components()) {
      Component* c = comp.get();
      if (c->uiKind() != Component::UiKind::Selectable || c->destroyRequested()) continue;
      if (auto* s = static_cast<Selectable*>(c); s->isActiveAndEnabled()) s->ApplyTint(st.interactable);
    }
  for (auto& comp : go->components()) {
    if (comp->uiKind() != Component::UiKind::Graphic) continue;
    auto* g = static_cast<Graphic*>(comp.get());
    if (g->destroyRequested() || !g->isActiveAndEnabled()) continue;
    if (out && !hideOwnGraphic && st.alpha > 0) {
      GraphicDrawState ds;
      ds.alpha = st.alpha;
      ds.hasClip = st.hasClip;
      ds.clip = st.clip;
      ds.screenHeight = st.screenH;
      ds.rectTransform = rt;
      ds.rect = rect;
      g->Draw(*out, ds);
    }
    // Alpha and hideOwnGraphic are not consulted here: a fully transparent graphic, or one hidden
    // by its mask, still takes pointer hits. Groups stop hits through blocks alone.
    if (targets && g->raycastTarget() && st.blocks && rt) {
      RaycastTarget t;
      t.graphic.Reset(g);
      const Vector2* cs = cornersOf();
      for (int i = 0; i < 4; ++i) t.corners[i] = cs[i];
      t.hasClip = st.hasClip;
      t.clip = st.clip;
      targets->push_back(t);
    }
  }
  // The clip is narrowed after this object's own graphics are handled, so a mask limits its
  // descendants and not itself. Nested masks intersect, so a child can only shrink the visible
  // area. The clip is an upright box, so a rotated mask clips to its bounds.
  if (masks && rt) {
    Rect r = Bounds(cornersOf());
    st.clip = st.hasClip ? Intersect(st.clip, r) : r;
    st.hasClip = true;
  }
  // An object without a RectTransform passes on an empty rectangle, not the one from its own
  // parent.
  st.parentRect = rt ? rect : Rect{};
  const auto& children = go->children();
  for (size_t i = 0; i < children.size(); ++i) Walk(children[i].get(), st, out, targets);
}

// --- keyboard ---

InputField* UISystem::focusedField() const {
  return focused_.get();
}

bool UISystem::wantsTextInput() const {
  InputField* f = focused_.get();
  return f && f->isActiveAndEnabled();
}

void UISystem::SetFocus(InputField* field, bool endEdit) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The new focus is stored before onEndEdit fires, so a listener that asks for the focused field
  // gets the new one.
  focused_.Reset(field);
  if (old) {
    if (Text* t = old->textComponent()) t->set_caretVisible(false);
    if (endEdit) old->onEndEdit.Invoke(old->text());
  }
  // Focus is read again instead of using field, because an onEndEdit listener may have moved it;
  // the caret then appears only in the field that holds focus now.
  if (InputField* f = focused_.get())
    if (Text* t = f->textComponent()) t->set_caretVisible(true);
}

void UISystem::SendText(const std::string& utf8) {
  // Text that arrives with no active focused field is dropped, not kept for later.
  if (InputField* f = focusedField(); f && f->isActiveAndEnabled()) f->AppendText(utf8);
}

void UISystem::SendKey(Key key) {
  InputField* f = focusedField();
  if (!f || !f->isActiveAndEnabled()) return;
  switch (key) {
    case Key::Backspace:
      f->Backspace();
      break;
    case Key::Return:
      f->DeactivateInputField();
      break;
  }
}

}  // namespace platform
