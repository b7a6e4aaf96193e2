/*
 * Translates SDL window events into the engine's focus and pause notices. Focus events pass
 * straight through, while a flag reduces repeated hide or restore events to one pause and one
 * resume.
 */
#include "platform/runtime/WindowLifecycle.h"

#include <SDL2/SDL.h>

#include "platform/core/Engine.h"

namespace platform {

void WindowLifecycle::Handle(Engine& engine, const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine.SendApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine.SendApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (paused_) break;
      paused_ = true;
      engine.SendApplicationPause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // A window shown without an earlier pause sends no resume.
      if (!paused_) break;
      paused_ = false;
      engine.SendApplicationPause(false);
      break;
    default:
      break;
  }
}

}  // namespace platform
