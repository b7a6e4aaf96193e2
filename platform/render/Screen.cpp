/*
 * Keeps the surface size and dpi in one shared state that starts at the defaults, and filters new
 * values as they are set.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {
namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() {
  return State().width;
}
int Screen::height() {
  return State().height;
}
float Screen::dpi() {
  return State().dpi;
}

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
  // NaN fails this test too, so it is ignored like zero.
  if (dpi > 0) State().dpi = dpi;
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace platform
