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

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The rectangle's corners in top-left screen pixels (BL, TL, TR, BR), its transform placed.
void ScreenCorners(const RectTransform& rt, float screenH, Vector2 out[4]) {
  Vector3 local[4];
  rt.GetLocalCorners(local);
  Matrix4x4 m = rt.transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) {
    Vector4 w = m * Vector4(local[i], 1);
    out[i] = {w.x, screenH - w.y};
  }
}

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
  bool blocks = true;  // pointer hits reach this subtree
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
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->registrationOrder() < b->registrationOrder();
  });
  return out;
}

void UISystem::FrameStart() {
  if (InputField* f = focused_.get(); f && !f->isActiveAndEnabled()) SetFocus(nullptr);
  events_.Process();
}

void UISystem::Render() {
  ownList_.Clear();
  BuildDrawList(ownList_);
  // The render system draws its overlay (and clears it) right after us; our own copy
  // stays readable until the next frame.
  if (RenderSystem* rs = RenderSystem::Current()) {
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
  WalkState st = parentState;
  RectTransform* rt = nullptr;
  bool masks = false;
  bool hideOwnGraphic = false;
  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (c->destroyRequested()) continue;
    if (auto* r = dynamic_cast<RectTransform*>(c)) {
      if (!rt) rt = r;
    } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) {
        st.alpha = g->alpha();
        st.blocks = g->blocksRaycasts;
      } else {
        st.alpha *= g->alpha();
        st.blocks = st.blocks && g->blocksRaycasts;
      }
    } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
      if (!cv->enabled()) return;  // a switched-off nested canvas hides its subtree
    } else if (auto* m = dynamic_cast<Mask*>(c)) {
      if (m->enabled()) {
        masks = true;
        hideOwnGraphic = !m->showMaskGraphic;
      }
    } else if (auto* rm = dynamic_cast<RectMask2D*>(c)) {
      if (rm->enabled()) masks = true;
    }
  }
  if (rt) rt->Sync();

  Vector2 corners[4];
  bool haveCorners = false;
  auto cornersOf = [&]() -> const Vector2* {
    if (!haveCorners && rt) {
      ScreenCorners(*rt, st.screenH, corners);
      haveCorners = true;
    }
    return corners;
  };

  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (c->destroyRequested()) continue;
    if (out)
      if (auto* s = dynamic_cast<Selectable*>(c); s && s->isActiveAndEnabled()) s->ApplyTint();
  }
  for (auto& comp : go->components()) {
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || g->destroyRequested() || !g->isActiveAndEnabled()) continue;
    if (out && !hideOwnGraphic && st.alpha > 0) {
      GraphicDrawState ds;
      ds.alpha = st.alpha;
      ds.hasClip = st.hasClip;
      ds.clip = st.clip;
      ds.screenHeight = st.screenH;
      g->Draw(*out, ds);
    }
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
  if (masks && rt) {
    Rect r = Bounds(cornersOf());
    st.clip = st.hasClip ? Intersect(st.clip, r) : r;
    st.hasClip = true;
  }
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
  focused_.Reset(field);
  if (old) {
    if (Text* t = old->textComponent()) t->set_caretVisible(false);
    if (endEdit) old->onEndEdit.Invoke(old->text());
  }
  if (InputField* f = focused_.get())
    if (Text* t = f->textComponent()) t->set_caretVisible(true);
}

void UISystem::SendText(const std::string& utf8) {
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
