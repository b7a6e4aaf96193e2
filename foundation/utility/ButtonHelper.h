#pragma once
// Click listeners of a button, replaced or added in one call.
#include <functional>
#include <vector>

namespace platform {
class Button;
}

namespace game {

class ButtonHelper {
 public:
  using Action = std::function<void()>;

  // Every listener of the click is removed, then `action` is added.
  static void SetListener(platform::Button* button, Action action);
  // Every listener is removed, then each action is added in order.
  static void SetListener(platform::Button* button, const std::vector<Action>& actions);
  // Each action is added in order; the listeners already there stay.
  static void AddListener(platform::Button* button, const std::vector<Action>& actions);
};

}  // namespace game
