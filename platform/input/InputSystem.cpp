/*
 * Turns the raw events of a frame into the state the query methods read. FrameStart clears the
 * per-frame flags, gathers held-over, queued and pumped events into one batch and offers each to
 * Apply, which hands touches on to ApplyTouch. An event answered with false goes into carried_ and
 * is offered again next frame. The touch view, mouse delta and axes are derived last, because they
 * depend on the whole batch.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// What an event is about, for the one-change-per-frame rule; kind -1: nothing to order.
struct Entity {
  int kind = -1;  // 0 touch, 1 key, 2 mouse button
  int id = 0;
  bool operator==(const Entity&) const = default;
};

// Kind and id must both match, so key 1 and touch 1 never hold each other up. Pointer moves,
// scrolls and acceleration get kind -1 and are not made to wait.
Entity EntityOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchBegan:
    case K::TouchMoved:
    case K::TouchEnded:
    case K::TouchCanceled:
      return {0, e.id};
    case K::KeyDown:
    case K::KeyUp:
      return {1, e.id};
    case K::MouseButtonDown:
    case K::MouseButtonUp:
      return {2, e.id};
    default:
      return {};
  }
}

const char* KindName(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  switch (k) {
    case K::TouchBegan:
      return "began";
    case K::TouchMoved:
      return "moved";
    case K::TouchEnded:
      return "ended";
    case K::TouchCanceled:
      return "canceled";
    default:
      return "event";
  }
}

}  // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::RemoveSource(InputSource* source) {
  std::erase_if(sources_, [source](const std::unique_ptr<InputSource>& s) { return s.get() == source; });
}

InputSystem::TouchRec* InputSystem::FindTouch(int fingerId) {
  for (auto& t : touchRecs_)
    if (t.touch.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::FrameStart() {
  const double now = Time::unscaledTimeAsDouble();
  const float udt = Time::unscaledDeltaTime();
  const int frame = Time::frameCount();

  // Touches that ended last frame are gone; the rest start the frame stationary.
  std::erase_if(touchRecs_, [](const TouchRec& t) {
    // Ended records stay until here so the game sees that phase for a whole frame. Removing them
    // also frees the finger id, so a held-over "began" for it can now start a new touch.
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : touchRecs_) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {0, 0};
    // lastChange is left alone, so the time grows while a finger rests: last moved at 2.0 s, it
    // reads 0.5 at 2.5 s.
    t.touch.deltaTime = static_cast<float>(now - t.lastChange);
    t.frameStartPos = t.touch.position;
    t.step = Step::None;
  }
  // Only the edge and step flags are cleared; keys_ and buttons_ carry on holding what is down.
  keysDown_.reset();
  keysUp_.reset();
  keysStep_.reset();
  buttonsDown_.reset();
  buttonsUp_.reset();
  buttonsStep_.reset();
  scroll_ = {0, 0};
  const bool mouseKnownBefore = mouseKnown_;
  const Vector2 mouseBefore = mouse_;

  // Events held over from earlier frames go first, then direct ones, then the sources'.
  std::vector<InputEvent> batch;
  // The swap empties carried_, so the loop below can refill it while walking the batch.
  batch.swap(carried_);
  batch.insert(batch.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (auto& s : sources_) s->Pump(batch, frame, udt);

  std::vector<Entity> waiting;
  for (const InputEvent& e : batch) {
    Entity ent = EntityOf(e);
    // Once an event is held back, later ones of the same key, button or touch follow it, which
    // keeps their order. Down, up, down in one batch takes three frames: one change is applied in
    // each.
    if (ent.kind >= 0 && std::find(waiting.begin(), waiting.end(), ent) != waiting.end()) {
      carried_.push_back(e);
      continue;
    }
    if (!Apply(e, now)) {
      carried_.push_back(e);
      waiting.push_back(ent);
    }
  }

  touchView_.clear();
  for (const auto& t : touchRecs_) touchView_.push_back(t.touch);
  mouseDelta_ = mouseKnownBefore ? mouse_ - mouseBefore : Vector2(0, 0);
  UpdateAxes(udt);
}

// True means the event is finished with, even if it was ignored. Invalid ids must return true, or
// they would be carried over every frame.
bool InputSystem::Apply(const InputEvent& e, double now) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchBegan:
    case K::TouchMoved:
    case K::TouchEnded:
    case K::TouchCanceled:
      return ApplyTouch(e, now);
    case K::MouseMove:
      mouse_ = e.position;
      mouseKnown_ = true;
      return true;
    case K::MouseButtonDown:
    case K::MouseButtonUp: {
      if (e.id < 0 || e.id >= kMouseButtonCount) {
        LogLine(LogLevel::Warning, "Input: mouse button ", e.id, " is not tracked (0 to ",
                kMouseButtonCount - 1, ")");
        return true;
      }
      auto b = static_cast<size_t>(e.id);
      if (buttonsStep_[b]) return false;
      bool down = e.kind == K::MouseButtonDown;
      // A repeated "down" sets no step flag, so it raises no second press and a real "up" can
      // still be applied this frame.
      if (buttons_[b] == down) return true;  // already in that state
      buttons_[b] = down;
      (down ? buttonsDown_ : buttonsUp_)[b] = true;
      buttonsStep_[b] = true;
      return true;
    }
    case K::Scroll:
      scroll_ += Vector2(e.vector.x, e.vector.y);
      return true;
    case K::KeyDown:
    case K::KeyUp: {
      auto k = static_cast<KeyCode>(e.id);
      if (!Valid(k)) {
        LogLine(LogLevel::Warning, "Input: key code ", e.id, " is not a key");
        return true;
      }
      size_t i = Index(k);
      if (keysStep_[i]) return false;
      bool down = e.kind == K::KeyDown;
      if (keys_[i] == down) return true;
      keys_[i] = down;
      (down ? keysDown_ : keysUp_)[i] = true;
      keysStep_[i] = true;
      return true;
    }
    case K::Acceleration:
      acceleration_ = e.vector;
      return true;
  }
  return true;
}

bool InputSystem::ApplyTouch(const InputEvent& e, double now) {
  using K = InputEvent::Kind;
  TouchRec* t = FindTouch(e.id);
  // A touch that has only moved may still move again or end this frame; one that began or ended
  // takes nothing more.
  if (t && (t->step == Step::Began || t->step == Step::Ended)) return false;

  if (e.kind == K::TouchBegan) {
    if (t) {
      // A second "began" for a finger that is down: keep the touch, take the new spot.
      LogLine(LogLevel::Warning, "Input: touch ", e.id, " began while already down; taken as a move");
    } else {
      TouchRec r;
      r.touch.fingerId = e.id;
      r.touch.position = e.position;
      r.touch.phase = TouchPhase::Began;
      r.touch.deltaTime = 0;
      // Example: a single tap ended at 10.0 s at (100, 100). A touch beginning at 10.3 s at (110,
      // 100) is 0.3 s and 10 pixels away, so its tapCount is 2.
      bool repeat = now - lastTapTime_ <= kTapTime && glm::length(e.position - lastTapPos_) <= kTapDistance;
      r.touch.tapCount = repeat ? lastTapCount_ + 1 : 1;
      r.frameStartPos = e.position;
      r.lastChange = now;
      r.step = Step::Began;
      touchRecs_.push_back(r);
      return true;
    }
  }
  if (!t) {
    LogLine(LogLevel::Warning, "Input: touch ", e.id, " ", KindName(e.kind), " but it is not down; ignored");
    return true;
  }

  // Measured from the frame's start, not the previous event, so moves from x 10 to 14 to 20 give
  // 10. A touch that returns to its starting spot reads Stationary.
  Vector2 delta = e.position - t->frameStartPos;
  t->touch.position = e.position;
  t->touch.deltaPosition = delta;
  if (e.kind == K::TouchBegan || e.kind == K::TouchMoved) {
    bool moved = delta != Vector2(0, 0);
    t->touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    if (moved) t->lastChange = now;
    t->step = Step::Moved;
    return true;
  }
  t->touch.phase = e.kind == K::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
  t->step = Step::Ended;
  // A canceled touch is not a tap, so it leaves the tap record as it was.
  if (e.kind == K::TouchEnded) {
    lastTapPos_ = e.position;
    lastTapTime_ = now;
    lastTapCount_ = t->touch.tapCount;
  }
  return true;
}

// Must run after the batch is applied, since it reads the held keys. Opposite keys cancel to 0.
void InputSystem::UpdateAxes(float unscaledDt) {
  auto held = [this](KeyCode a, KeyCode b) { return key(a) || key(b); };
  horizontalRaw_ = (held(KeyCode::RightArrow, KeyCode::D) ? 1.f : 0.f) -
                   (held(KeyCode::LeftArrow, KeyCode::A) ? 1.f : 0.f);
  verticalRaw_ =
      (held(KeyCode::UpArrow, KeyCode::W) ? 1.f : 0.f) - (held(KeyCode::DownArrow, KeyCode::S) ? 1.f : 0.f);
  auto ease = [&](float& value, float raw) {
    // Example: with value 0.6, raw -1 and a 0.1 s frame, the value snaps to 0 and then moves to
    // -0.3. A released key has raw 0, so it eases back without the snap.
    if (raw != 0 && value != 0 && (raw > 0) != (value > 0)) value = 0;  // snap on reversal
    value = math::MoveTowards(value, raw, kAxisSpeed * unscaledDt);
  };
  ease(horizontal_, horizontalRaw_);
  ease(vertical_, verticalRaw_);
}

// Only the two key axes look at raw; the mouse axes give the same value either way.
bool InputSystem::axis(std::string_view name, bool raw, float& out) {
  if (name == "Horizontal") {
    out = raw ? horizontalRaw_ : horizontal_;
  } else if (name == "Vertical") {
    out = raw ? verticalRaw_ : vertical_;
  } else if (name == "Mouse X") {
    out = mouseDelta_.x * kMouseAxisScale;
  } else if (name == "Mouse Y") {
    out = mouseDelta_.y * kMouseAxisScale;
  } else if (name == "Mouse ScrollWheel") {
    out = scroll_.y * kScrollAxisScale;
  } else {
    out = 0;
    // insert reports true only for a name not seen before, which limits the warning to one per
    // name.
    if (warnedAxes_.insert(std::string(name)).second)
      LogLine(LogLevel::Warning, "Input: no axis named \"", name, "\"; it reads 0");
    return false;
  }
  return true;
}

}  // namespace platform
