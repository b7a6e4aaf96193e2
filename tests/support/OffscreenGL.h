#pragma once
// Picture tests draw into an offscreen OpenGL window. CI promises a GL context (Mesa
// llvmpipe): there a missing one is a fault; elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GLBackend.h"
#include "platform/render/Window.h"
#include "platform/runtime/StandardSystems.h"

namespace testsupport {

inline bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

}  // namespace testsupport

// In a SetUp or a test body: fails under CI, else skips, when `window` could not be made.
#define NL_REQUIRE_GL_WINDOW(window)                                                   \
  do {                                                                                 \
    if (!(window)) {                                                                   \
      if (testsupport::OnCi())                                                         \
        FAIL() << "no OpenGL context under CI: " << platform::GameWindow::lastError(); \
      GTEST_SKIP() << "no OpenGL context: " << platform::GameWindow::lastError();      \
    }                                                                                  \
  } while (false)

namespace testsupport {

// A fixture whose engine draws into one offscreen `W`x`H` window for its whole suite: `Base`
// builds its engine from the virtual `Options()` in its `SetUp()`.
template <class Base, int W, int H>
class OffscreenGLFixture : public Base {
 protected:
  static inline platform::GameWindow* window_ = nullptr;
  static void SetUpTestSuite() { window_ = platform::GameWindow::Offscreen(W, H).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  platform::StandardSystemsOptions Options() override {
    platform::StandardSystemsOptions o;
    if (window_) o.renderer = std::make_unique<platform::GLBackend>(*window_);
    return o;
  }
  void SetUp() override {
    NL_REQUIRE_GL_WINDOW(window_);
    Base::SetUp();
  }
};

}  // namespace testsupport
