#pragma once
// Finding UI objects by path, and pressing them the way a player would (for tests).
//
// A path starts with the name of a root object in any loaded scene (the keep-alive scene
// included) and goes down by child names: "Canvas/Menu/PlayButton". Inactive objects are
// found too.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace platform {

class UI {
 public:
  static GameObject* FindByPath(std::string_view path);
  template <class T>
  static T* Find(std::string_view path) {
    GameObject* go = FindByPath(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

class UITest {
 public:
  // Clicks the centre of the object's rectangle through the event system. True when the
  // click reached a click handler on that object or one of its parents (a button's
  // caption counts as the button); false, with the reason logged, when the object is
  // missing, inactive, off screen or covered by something else.
  static bool Click(std::string_view path);
  // The centre of the object's rectangle in top-left screen pixels (false when missing).
  static bool ScreenCenter(std::string_view path, Vector2& out);
  // Presses, drags by `delta` pixels (top-left, so +y is down) in `steps` moves, releases.
  static bool Drag(std::string_view path, const Vector2& delta, int steps = 4);
};

}  // namespace platform
