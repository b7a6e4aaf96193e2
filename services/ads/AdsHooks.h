#pragma once
// The ad manager's calls into the UI's standard dialogs, which come later. Each defaults to
// doing nothing until the dialog's owner fills it in when it starts. Reset() puts every hook
// back (tests).
#include <functional>
#include <string>

namespace game {

struct AdsHooks {
  // The message dialog: a fixed text and the action of its OK button.
  static inline std::function<void(const std::string& text, std::function<void()> ok)> UIHelper_ShowMessage =
      [](const std::string&, std::function<void()>) {};
  // The no-internet dialog and the action of its button.
  static inline std::function<void(std::function<void()> action)> UIHelper_ShowNoInternet =
      [](std::function<void()>) {};

  static void Reset();
};

}  // namespace game
