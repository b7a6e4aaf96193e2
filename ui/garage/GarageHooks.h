#pragma once
// The garage stores' calls into the main menu page, which another part of the UI builds:
// its preview models on the garage stage. Each does nothing until the main menu fills it
// in. Reset() puts every hook back (tests).
#include <functional>

namespace game {

struct GarageHooks {
  // Removes the main menu's preview models from the garage stage.
  static inline std::function<void()> MainMenu_DestroyPreviewItem = [] {};
  // Rebuilds the main menu's preview (its Init).
  static inline std::function<void()> MainMenu_Init = [] {};

  static void Reset();
};

}  // namespace game
