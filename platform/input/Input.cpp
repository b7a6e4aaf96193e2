/*
 * Answers the game's input queries by finding the running engine's InputSystem on each call and
 * reading its snapshot. No state is kept here, so calls made within one frame agree with each
 * other. When there is no system, each query returns a resting value instead of failing.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace platform {

int Input::touchCount() {
  InputSystem* s = InputSystem::Current();
  return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = InputSystem::Current();
  // Without a system the count is 0, so the range test rejects every index and the null pointer is
  // not reached below.
  int count = s ? static_cast<int>(s->touches().size()) : 0;
  if (index < 0 || index >= count) {
    LogLine(LogLevel::Error, "Input.GetTouch: index ", index, " out of range (touchCount ", count, ")");
    return Touch{};
  }
  return s->touches()[static_cast<size_t>(index)];
}

Vector3 Input::mousePosition() {
  InputSystem* s = InputSystem::Current();
  Vector2 p = s ? s->mousePosition() : Vector2(0, 0);
  return {p.x, p.y, 0.f};
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseButtonUp(button);
}

Vector2 Input::mouseScrollDelta() {
  InputSystem* s = InputSystem::Current();
  return s ? s->scrollDelta() : Vector2(0, 0);
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s && s->key(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s && s->keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s && s->keyUp(key);
}

bool Input::anyKey() {
  InputSystem* s = InputSystem::Current();
  return s && s->anyKey();
}

bool Input::anyKeyDown() {
  InputSystem* s = InputSystem::Current();
  return s && s->anyKeyDown();
}

float Input::GetAxis(std::string_view axisName) {
  InputSystem* s = InputSystem::Current();
  float v = 0;
  // The result of axis() can be dropped: it writes 0 for an unknown name, the same value v keeps
  // when there is no system.
  if (s) s->axis(axisName, false, v);
  return v;
}

float Input::GetAxisRaw(std::string_view axisName) {
  InputSystem* s = InputSystem::Current();
  float v = 0;
  if (s) s->axis(axisName, true, v);
  return v;
}

Vector3 Input::acceleration() {
  InputSystem* s = InputSystem::Current();
  // Same value as the system's own acceleration before the first event.
  return s ? s->acceleration() : Vector3(0, 0, -1);
}

}  // namespace platform
