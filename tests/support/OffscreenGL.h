#pragma once
// Picture tests draw into an offscreen OpenGL window. CI promises a GL context (Mesa
// llvmpipe): there a missing one is a fault; elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Window.h"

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
