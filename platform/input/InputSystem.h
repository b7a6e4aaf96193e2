#pragma once
// Builds the input snapshot of each frame at its start. Sources (the SDL mapping, input
// scripts) are pumped in the order they were added, then their events are applied in
// order.
//
// Each key, mouse button and touch changes phase at most once per frame: a key that goes
// down and up between two frames reads GetKeyDown this frame and GetKeyUp the next, and a
// touch that begins and ends that fast reads Began then Ended. Later events of the same
// key or touch wait for the next frame, in order, so no press or tap is lost. Moves of a
// touch within a frame add up into one Moved.
//
// tapCount: a touch that begins within kTapTime real seconds of the last tap's end and
// within kTapDistance pixels of it counts one more than that tap; otherwise 1.
//
// The pointer starts at (0, 0); the first position a source reports is taken as where it
// was, so it reads no "Mouse X"/"Mouse Y" movement.
#include <array>
#include <bitset>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace platform {

class InputSystem : public EngineSystem {
 public:
  static constexpr double kTapTime = 0.5;
  static constexpr float kTapDistance = 40.f;
  static constexpr float kAxisSpeed = 3.f;         // key axes, units per real second
  static constexpr float kMouseAxisScale = 0.1f;   // "Mouse X"/"Mouse Y" per pixel
  static constexpr float kScrollAxisScale = 0.1f;  // "Mouse ScrollWheel" per notch

  InputSystem();
  ~InputSystem() override;

  // The InputSystem of the running engine, or null.
  static InputSystem* Current();

  template <class T, class... A>
  T* AddSource(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    sources_.push_back(std::move(s));
    return raw;
  }
  void RemoveSource(InputSource* source);
  // Adds an event for the next frame start, ahead of the sources' events.
  void Queue(const InputEvent& e) { queued_.push_back(e); }

  void FrameStart() override;
  int order() const override { return -1000; }  // input comes first in the frame

  // --- the snapshot (Input reads these) ---
  const std::vector<Touch>& touches() const { return touchView_; }
  Vector2 mousePosition() const { return mouse_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  bool mouseButton(int b) const {
    return b >= 0 && b < kMouseButtonCount && buttons_[static_cast<size_t>(b)];
  }
  bool mouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtonCount && buttonsDown_[static_cast<size_t>(b)];
  }
  bool mouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtonCount && buttonsUp_[static_cast<size_t>(b)];
  }
  Vector2 scrollDelta() const { return scroll_; }
  bool key(KeyCode k) const { return Valid(k) && keys_[Index(k)]; }
  bool keyDown(KeyCode k) const { return Valid(k) && keysDown_[Index(k)]; }
  bool keyUp(KeyCode k) const { return Valid(k) && keysUp_[Index(k)]; }
  bool anyKey() const { return keys_.any() || buttons_.any(); }
  bool anyKeyDown() const { return keysDown_.any() || buttonsDown_.any(); }
  Vector3 acceleration() const { return acceleration_; }
  // Named axis value; false when the name is unknown (warned once).
  bool axis(std::string_view name, bool raw, float& out);
  // Events waiting for a later frame (see the class comment).
  size_t carriedCount() const { return carried_.size(); }

 private:
  enum class Step { None, Moved, Began, Ended };
  struct TouchRec {
    Touch touch;
    Vector2 frameStartPos{0, 0};
    double lastChange = 0;
    Step step = Step::None;
  };
  using Keys = std::bitset<static_cast<size_t>(kKeyCodeCount)>;
  using Buttons = std::bitset<static_cast<size_t>(kMouseButtonCount)>;

  static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  // False: the event must wait for the next frame.
  bool Apply(const InputEvent& e, double now);
  bool ApplyTouch(const InputEvent& e, double now);
  TouchRec* FindTouch(int fingerId);
  void UpdateAxes(float unscaledDt);

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> carried_;

  std::vector<TouchRec> touchRecs_;
  std::vector<Touch> touchView_;
  Vector2 lastTapPos_{0, 0};
  double lastTapTime_ = -1e9;
  int lastTapCount_ = 0;

  Vector2 mouse_{0, 0}, mouseDelta_{0, 0}, scroll_{0, 0};
  bool mouseKnown_ = false;  // the first reported position is a starting point, not a move
  Buttons buttons_, buttonsDown_, buttonsUp_, buttonsStep_;
  Keys keys_, keysDown_, keysUp_, keysStep_;
  Vector3 acceleration_{0, 0, -1};
  float horizontal_ = 0, vertical_ = 0;
  float horizontalRaw_ = 0, verticalRaw_ = 0;
  std::set<std::string, std::less<>> warnedAxes_;
};

}  // namespace platform
