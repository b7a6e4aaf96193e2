#include "foundation/utility/ButtonHelper.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

bool Check(const platform::Button* button, const char* what) {
  if (button) return true;
  platform::LogLine(platform::LogLevel::Error, "ButtonHelper.", what, ": no button given");
  return false;
}

}  // namespace

void ButtonHelper::SetListener(platform::Button* button, Action action) {
  if (!Check(button, "SetListener")) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void ButtonHelper::SetListener(platform::Button* button, const std::vector<Action>& actions) {
  if (!Check(button, "SetListener")) return;
  button->onClick.RemoveAllListeners();
  for (const Action& a : actions) button->onClick.AddListener(a);
}

void ButtonHelper::AddListener(platform::Button* button, const std::vector<Action>& actions) {
  if (!Check(button, "AddListener")) return;
  for (const Action& a : actions) button->onClick.AddListener(a);
}

}  // namespace game
