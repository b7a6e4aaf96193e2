#pragma once
// What the window's state means to the app: minimising the window sends the app to the
// background (a pause) and restoring it brings it back (a resume), the way a phone pauses an
// app the player leaves; focus moves between windows while the game stays on screen, so it
// is only a focus change.
union SDL_Event;

namespace platform {

class Engine;

class WindowLifecycle {
 public:
  // Forwards one window event to the engine's behaviours; other events are ignored.
  void Handle(Engine& engine, const SDL_Event& e);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;  // a restore after a restore is no second resume
};

}  // namespace platform
