#pragma once
// The garage stores' call into the main menu page, which another part of the UI builds:
// removing its preview models from the garage stage (rebuilding them is the framework's
// MainMenu_Init). It does nothing until the main menu is built. Reset() puts it back (tests).
#include <functional>

namespace game {

struct GarageHooks {
  // Removes the main menu's preview models from the garage stage.
  static inline std::function<void()> MainMenu_DestroyPreviewItem = [] {};

  static void Reset();
};

}  // namespace game
