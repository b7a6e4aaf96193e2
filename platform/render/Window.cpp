/*
 * Opens an SDL window, or a hidden one for offscreen drawing, with an OpenGL 3.3 core context, and
 * keeps the Screen size in step with it. Open and Offscreen both go through Create, which returns
 * null on failure and leaves the reason in lastError. After that, PollEvents drives the window: it
 * tracks size changes and quit requests and passes the events on to the handler. Offscreen
 * surfaces take their size from the caller, never from the window.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {
std::string& LastError() {
  static std::string e;
  return e;
}

// The stored text stays until the next failure; a later success does not clear it.
void Fail(const std::string& what) {
  LastError() = what;
  Log::Error("window: " + what);
}

// Starts SDL's video subsystem; for an offscreen surface prefers the offscreen driver, so
// no display is needed and every machine draws with the same software rasteriser.
bool InitVideo(bool offscreen) {
  // SDL counts subsystem starts. With video already running this only adds to the count, and the
  // driver in use stays whatever the offscreen flag says.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // A driver named in the environment wins over the offscreen preference.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
  }
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

const std::string& GameWindow::lastError() {
  return LastError();
}

std::unique_ptr<GameWindow> GameWindow::Open(int width, int height, bool fullscreen, const std::string& title,
                                             bool vsync) {
  return Create(width, height, false, fullscreen, title, vsync);
}

std::unique_ptr<GameWindow> GameWindow::Offscreen(int width, int height) {
  return Create(width, height, true, false, "nitrolane offscreen", false);
}

// The steps must run in this order: video, GL library, attributes, window, context, then GL
// queries. A failure after the object exists just returns; the unique_ptr runs the destructor,
// which frees only what was made so far.
std::unique_ptr<GameWindow> GameWindow::Create(int width, int height, bool offscreen, bool fullscreen,
                                               const std::string& title, bool vsync) {
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (!InitVideo(offscreen)) {
    Fail(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // Keep the GL driver loaded for the whole run: SDL would unload it with the last GL
  // window, and surfaces come and go (tests) while the driver's own allocations live on.
  static bool glLoaded = false;
  if (!glLoaded) {
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      Fail(std::string("cannot load the OpenGL library: ") + SDL_GetError());
      return nullptr;
    }
    // Set only after success, so a failed load is tried again by the next Create.
    glLoaded = true;
  }
  std::unique_ptr<GameWindow> w(new GameWindow());
  w->videoInit_ = true;
  w->offscreen_ = offscreen;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // The offscreen surface draws into the backend's own framebuffer; its window stays small.
  int ww = offscreen ? 16 : width, wh = offscreen ? 16 : height;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
  if (!w->window_) {
    Fail(std::string("cannot create a window: ") + SDL_GetError());
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;
  }
  // The version and renderer queries below need a current context.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // epoxy reports major * 10 + minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) {
    Fail("the OpenGL context is older than 3.3");
    return nullptr;
  }
  const GLubyte* r = glGetString(GL_RENDERER);
  w->glRenderer_ = r ? reinterpret_cast<const char*>(r) : "unknown";
  if (offscreen) {
    w->width_ = width;
    w->height_ = height;
    Screen::SetSize(width, height);
  } else {
    // The result is ignored: a driver that refuses the swap interval does not stop the window from
    // opening.
    w->SetVsync(vsync);
    w->UpdateSize();
    float ddpi = 0;
    // The Screen's DPI is left as it was when SDL cannot tell or reports zero.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
      Screen::SetDpi(ddpi);
  }
  Log::Info("window: " + std::string(offscreen ? "offscreen " : "") + std::to_string(w->width_) + "x" +
            std::to_string(w->height_) + " on " + w->glRenderer_);
  return w;
}

GameWindow::~GameWindow() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: shutting it down unloads the GL driver,
  // and tests open and close surfaces many times.
  (void)videoInit_;
}

// Changes the reported size only; the hidden window keeps its 16x16. Does nothing for an on-screen
// window.
void GameWindow::SetOffscreenSize(int width, int height) {
  if (!offscreen_) return;
  width_ = std::clamp(width, 1, 8192);
  height_ = std::clamp(height, 1, 8192);
  Screen::SetSize(width_, height_);
}

void GameWindow::UpdateSize() {
  if (offscreen_ || !window_) return;
  int w = 0, h = 0;
  // The drawable size is in pixels and can exceed the window size on high-DPI displays. The window
  // size is the fallback, and 1 the floor, so code dividing by the size never meets zero.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::SetSize(width_, height_);
}

// Empties the whole event queue. Window events count only when they carry this window's id, but
// the handler gets every event, and gets it after the size has been updated.
void GameWindow::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateSize();
    }
    if (handler_) handler_(e);
  }
}

void GameWindow::SetTextInput(bool on) {
  if (offscreen_) return;
  // SDL is called only when the state really changes, so this can be called every frame.
  if (on && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!on && SDL_IsTextInputActive()) SDL_StopTextInput();
}

// A window 800 points wide with a 1600 pixel drawable gives 2. The pixel width is the one stored
// by the last UpdateSize, while the point width is asked for now.
float GameWindow::pixelsPerPoint() const {
  if (offscreen_ || !window_) return 1.f;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.f;
}

void GameWindow::MakeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GameWindow::SwapBuffers() {
  // Offscreen surfaces are never presented, so there is nothing to swap.
  if (window_ && !offscreen_) SDL_GL_SwapWindow(window_);
}

bool GameWindow::SetVsync(bool on) {
  // The interval applies to the context that is current, so call MakeCurrent first when several
  // surfaces are open. True means the driver accepted it.
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

}  // namespace platform
