/*
 * Translates SDL events into the engine's input events in two steps: HandleEvent converts an event
 * when it is polled and queues the result in pending_, and Pump passes the queue on in arrival
 * order. The mouse touch and real fingers draw their ids from one pool, usedFingers_, so two live
 * touches do not share an id. Held keys and buttons are recorded beside the queue, which lets
 * ReleaseAll make up the missing releases when focus goes. Tilt is not queued; Pump works it out
 * from the arrow keys held at that moment.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <optional>

namespace platform {
namespace {

std::optional<KeyCode> MapKey(const SDL_Keysym& ks) {
  // Tested by scancode before the symbol, so the back key gives Escape whatever symbol comes with
  // it.
  if (ks.scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;
  SDL_Keycode s = ks.sym;
  // Relies on KeyCode keeping A to Z in a row, as SDL's letter symbols are: SDLK_c is 2 past
  // SDLK_a and becomes A + 2. The digit and function-key ranges below need the same of Alpha0 to
  // Alpha9 and F1 to F12.
  if (s >= SDLK_a && s <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDLK_a));
  if (s >= SDLK_0 && s <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (s - SDLK_0));
  if (s >= SDLK_F1 && s <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDLK_F1));
  switch (s) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    default:
      return std::nullopt;
  }
}

// SDL numbers buttons left 1, middle 2, right 3; ours are left 0, right 1, middle 2.
int MapButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Other buttons, such as the side ones, give -1, and HandleEvent drops them before any state
      // changes.
      return -1;
  }
}

}  // namespace

SdlInput::Mapping SdlInput::MappingFor(uint32_t windowID) const {
  Mapping m;
  m.widthPx = static_cast<float>(screenW_);
  m.heightPx = static_cast<float>(screenH_);
  SDL_Window* w = windowID != 0 ? SDL_GetWindowFromID(windowID) : nullptr;
  if (!w) return m;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowSizeInPixels(w, &pw, &ph);
  // Without a usable window size the mapping keeps scale 1 and the set_screenSize dimensions,
  // which also avoids dividing by zero below. A window of 800x600 points drawn at 1600x1200 pixels
  // gets scale 2 on both axes.
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return m;
  m.scaleX = static_cast<float>(pw) / static_cast<float>(ww);
  m.scaleY = static_cast<float>(ph) / static_cast<float>(wh);
  m.widthPx = static_cast<float>(pw);
  m.heightPx = static_cast<float>(ph);
  return m;
}

Vector2 SdlInput::FromWindowPoints(uint32_t windowID, float x, float y) const {
  Mapping m = MappingFor(windowID);
  // SDL's y grows downward, so it is scaled and then taken from the height: with scale 2 and a
  // height of 1200, point (100, 50) becomes (200, 1100).
  return {x * m.scaleX, m.heightPx - y * m.scaleY};
}

// Takes the lowest free id and reserves it; the caller must erase it from usedFingers_ when the
// touch ends. With 0 and 1 in use and 0 lifted, the next touch gets 0 again.
int SdlInput::AllocateFinger() {
  int id = 0;
  while (usedFingers_.count(id)) ++id;
  usedFingers_.insert(id);
  return id;
}

// Touches from real fingers are left alone here; they end through their own SDL_FINGERUP. The
// cancel uses lastMouse_ because a focus event carries no position.
void SdlInput::ReleaseAll() {
  using K = InputEvent::Kind;
  if (mouseTouch_ >= 0) {
    pending_.push_back(InputEvent::Touch(K::TouchCanceled, mouseTouch_, lastMouse_));
    usedFingers_.erase(mouseTouch_);
    mouseTouch_ = -1;
  }
  for (int k : heldKeys_) pending_.push_back(InputEvent::Key(static_cast<KeyCode>(k), false));
  heldKeys_.clear();
  for (int b : heldButtons_) pending_.push_back(InputEvent::MouseButton(b, false));
  heldButtons_.clear();
  // Clearing these makes Pump's target 0, so the tilt eases back instead of staying where it was.
  leftHeld_ = rightHeld_ = false;
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key queues a single down.
      if (e.key.repeat) return;
      auto k = MapKey(e.key.keysym);
      if (!k) return;
      bool down = e.type == SDL_KEYDOWN;
      if (*k == KeyCode::LeftArrow) leftHeld_ = down;
      if (*k == KeyCode::RightArrow) rightHeld_ = down;
      if (down) {
        heldKeys_.insert(static_cast<int>(*k));
      } else {
        heldKeys_.erase(static_cast<int>(*k));
      }
      pending_.push_back(InputEvent::Key(*k, down));
      return;
    }
    case SDL_MOUSEMOTION: {
      Vector2 p =
          FromWindowPoints(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      lastMouse_ = p;
      pending_.push_back(InputEvent::MouseMove(p));
      // Motion that SDL makes up from a finger must not drag a touch the real mouse is holding.
      if (mouseTouch_ >= 0 && e.motion.which != SDL_TOUCH_MOUSEID)
        pending_.push_back(InputEvent::Touch(K::TouchMoved, mouseTouch_, p));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = MapButton(e.button.button);
      if (b < 0) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vector2 p =
          FromWindowPoints(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      lastMouse_ = p;
      // The move goes first so that the press or release is applied at its own position.
      pending_.push_back(InputEvent::MouseMove(p));
      pending_.push_back(InputEvent::MouseButton(b, down));
      if (down) {
        heldButtons_.insert(b);
      } else {
        heldButtons_.erase(b);
      }
      if (b != 0 || e.button.which == SDL_TOUCH_MOUSEID) return;  // real fingers are touches already
      // A second down while the touch lives, or an up after ReleaseAll canceled it, changes no
      // touch.
      if (down && mouseTouch_ < 0) {
        mouseTouch_ = AllocateFinger();
        pending_.push_back(InputEvent::Touch(K::TouchBegan, mouseTouch_, p));
      } else if (!down && mouseTouch_ >= 0) {
        pending_.push_back(InputEvent::Touch(K::TouchEnded, mouseTouch_, p));
        usedFingers_.erase(mouseTouch_);
        mouseTouch_ = -1;
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports both axes negated; multiplying by -1 restores the usual sign.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      pending_.push_back(
          InputEvent::Scroll({dir * static_cast<float>(e.wheel.x), dir * static_cast<float>(e.wheel.y)}));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Mapping m = MappingFor(e.tfinger.windowID);
      // Finger coordinates are fractions of the window measured from its top-left corner: (0.25,
      // 0.25) in 1000x2000 pixels becomes (250, 1500).
      Vector2 p(e.tfinger.x * m.widthPx, (1.f - e.tfinger.y) * m.heightPx);
      auto it = fingers_.find(static_cast<int64_t>(e.tfinger.fingerId));
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;  // already down
        int id = AllocateFinger();
        fingers_[static_cast<int64_t>(e.tfinger.fingerId)] = id;
        pending_.push_back(InputEvent::Touch(K::TouchBegan, id, p));
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          pending_.push_back(InputEvent::Touch(K::TouchMoved, it->second, p));
        } else {
          pending_.push_back(InputEvent::Touch(K::TouchEnded, it->second, p));
          usedFingers_.erase(it->second);
          fingers_.erase(it);
        }
      }
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    default:
      return;
  }
}

void SdlInput::Pump(std::vector<InputEvent>& out, int /*frame*/, float unscaledDeltaTime) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Only the arrows held now count, so a tap that starts and ends between two pumps does not move
  // the target; both held cancel out to 0. A 20 ms frame allows a step of 2.5 * 0.02 = 0.05. Once
  // the tilt equals the target, no further acceleration is sent.
  float target = (rightHeld_ ? kTiltTarget : 0.f) - (leftHeld_ ? kTiltTarget : 0.f);
  if (tilt_ != target) {
    tilt_ = math::MoveTowards(tilt_, target, kTiltRate * unscaledDeltaTime);
    out.push_back(InputEvent::Acceleration(TiltAcceleration(tilt_)));
  }
}

}  // namespace platform
