/*
 * Swaps the hook for an empty lambda, so calling it stays valid.
 */
#include "ui/garage/GarageHooks.h"

namespace game {

void GarageHooks::Reset() {
  MainMenu_DestroyPreviewItem = [] {};
}

}  // namespace game
