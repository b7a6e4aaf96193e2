#pragma once
// The backend client's calls into the user interface (the registration form and the menu
// shell), which may not be in this build. Each does nothing until its owner fills it in;
// Reset() puts them back (tests).
#include <functional>

namespace game {

struct BackendHooks {
  // The menu shell's `UpdateHeader`, after the guest login stored the server user name.
  static inline std::function<void()> UIManager_UpdateHeader = [] {};

  static void Reset();
};

}  // namespace game
