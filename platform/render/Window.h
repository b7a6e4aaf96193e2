#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, or an offscreen surface
// of the same kind for screenshots and pixel tests (SDL's offscreen video driver, EGL on
// Mesa; no display needed). The window sets Screen's size to its drawable size.
//
// Every frame the app calls PollEvents(), which hands each SDL event to the event handler
// (the input layer maps them) and notes a close request; the app ends its loop when
// quitRequested() is true. The GL backend swaps the buffers at the end of each frame.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace platform {

class GameWindow {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;

  // A resizable window (portrait 720x1280 by default). Null, with the reason logged, when
  // no window or no GL 3.3 context can be made (no display, say).
  static std::unique_ptr<GameWindow> Open(int width = 720, int height = 1280, bool fullscreen = false,
                                          const std::string& title = "nitrolane", bool vsync = true);
  // An invisible surface of this size (clamped to 1..8192). Null, logged, when no GL 3.3
  // context can be made.
  static std::unique_ptr<GameWindow> Offscreen(int width, int height);
  // Why the last Open/Offscreen failed.
  static const std::string& lastError();

  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool offscreen() const { return offscreen_; }
  // Size in pixels of what is drawn (the drawable size of a window).
  int width() const { return width_; }
  int height() const { return height_; }
  // An offscreen surface can be resized (tests); a window follows the user.
  void SetOffscreenSize(int width, int height);

  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  // Drains SDL's event queue; handles resizes and close requests.
  void PollEvents();
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Keyboard text events (SDL_TEXTINPUT) on or off; on while a UI text field has focus.
  void SetTextInput(bool on);
  // Drawable pixels per window point (above 1 on high-density displays): SDL reports mouse
  // and touch positions in points.
  float pixelsPerPoint() const;

  void MakeCurrent();
  void SwapBuffers();
  bool SetVsync(bool on);
  const std::string& glRenderer() const { return glRenderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  GameWindow() = default;
  static std::unique_ptr<GameWindow> Create(int width, int height, bool offscreen, bool fullscreen,
                                            const std::string& title, bool vsync);
  void UpdateSize();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool videoInit_ = false;
  int width_ = 0, height_ = 0;
  bool quit_ = false;
  EventHandler handler_;
  std::string glRenderer_;
};

}  // namespace platform
