/*
 * Finds objects by following names down from the scene roots, and lets tests press them through
 * the event system at the centre of their rectangle. Click and Drag first run CenterFor, which
 * refreshes the layout, then Usable; either one stops them with a logged reason before any input
 * is sent.
 */
#include "platform/ui/UI.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

GameObject* UI::FindByPath(std::string_view path) {
  Engine* e = Engine::Current();
  if (!e || path.empty()) return nullptr;
  size_t slash = path.find('/');
  // "Canvas/Menu/PlayButton" gives first "Canvas" and rest "Menu/PlayButton". Without a slash,
  // substr takes the whole path as first.
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Scene* s : e->scenes().allScenes()) {
    for (auto& root : s->roots()) {
      GameObject* r = root.get();
      if (!r || r->destroyRequested() || r->name != first) continue;
      if (rest.empty()) return r;
      // Roots can share a name, so a miss below this one lets the search go on to the next.
      if (Transform* t = r->transform()->Find(rest)) return t->gameObject();
    }
  }
  return nullptr;
}

namespace {

// The object's on-screen centre, or false with the reason logged.
bool CenterFor(std::string_view path, GameObject*& go, Vector2& out) {
  std::string p(path);
  go = UI::FindByPath(path);
  if (!go) {
    Log::Error("UITest: no object at '" + p + "'");
    return false;
  }
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) {
    Log::Error("UITest: '" + p + "' has no RectTransform");
    return false;
  }
  // Changes made since the last walk may not have reached the transforms yet, so the layout is
  // brought up to date before measuring.
  if (UISystem* ui = UISystem::Current()) ui->UpdateLayout();
  Rect r = rt->GetScreenRect();
  out = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  return true;
}

bool Usable(std::string_view path, GameObject* go, const Vector2& c) {
  std::string p(path);
  if (!go->activeInHierarchy()) {
    Log::Error("UITest: '" + p + "' is not active");
    return false;
  }
  if (!EventSystem::current()) {
    Log::Error("UITest: no UISystem in the running engine");
    return false;
  }
  if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) ||
      c.y > static_cast<float>(Screen::height())) {
    LogLine(LogLevel::Error, "UITest: '", p, "' is off screen at (", c.x, ", ", c.y, ")");
    return false;
  }
  return true;
}

}  // namespace

bool UITest::ScreenCenter(std::string_view path, Vector2& out) {
  GameObject* go = nullptr;
  return CenterFor(path, go, out);
}

bool UITest::Click(std::string_view path) {
  GameObject* go = nullptr;
  Vector2 c;
  if (!CenterFor(path, go, c) || !Usable(path, go, c)) return false;
  EventSystem* es = EventSystem::current();
  // Handlers may destroy objects during the click, so the target is watched through a Ref and the
  // top object's name is copied beforehand.
  Ref<GameObject> target(go);
  GameObject* top = es->RaycastTop(c);
  std::string topName = top ? top->name : std::string("nothing");
  GameObject* clicked = es->SimulateClick(c);
  if (!target) return clicked != nullptr;  // the click destroyed it: it got there
  if (clicked && target->transform()->IsChildOf(clicked->transform())) return true;
  LogLine(LogLevel::Error, "UITest: the click on '", std::string(path), "' at (", c.x, ", ", c.y, ") hit ",
          topName, clicked ? " and went to '" + clicked->name + "'" : std::string(" and clicked nothing"));
  return false;
}

bool UITest::Drag(std::string_view path, const Vector2& delta, int steps) {
  GameObject* go = nullptr;
  Vector2 c;
  if (!CenterFor(path, go, c) || !Usable(path, go, c)) return false;
  EventSystem* es = EventSystem::current();
  GameObject* top = es->RaycastTop(c);
  bool onTarget = top && top->transform()->IsChildOf(go->transform());
  // A covered start is logged, but the drag still runs; the result tells only whether the press
  // began on the target or something below it.
  if (!onTarget)
    Log::Error("UITest: the drag on '" + std::string(path) + "' starts on " +
               (top ? "'" + top->name + "'" : "nothing"));
  steps = std::max(1, steps);
  es->PointerDown(c);
  // Each point is measured from c, so rounding does not pile up: a delta of (100, 0) in 4 steps
  // visits offsets 25, 50, 75 and 100.
  for (int i = 1; i <= steps; ++i)
    es->PointerMove(c + delta * (static_cast<float>(i) / static_cast<float>(steps)));
  es->PointerUp(c + delta);
  return onTarget;
}

}  // namespace platform
