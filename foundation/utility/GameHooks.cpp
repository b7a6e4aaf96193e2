/*
 * Reassigns every static hook the same do-nothing, zero or false default that its initialiser in
 * the header gives.
 */
#include "foundation/utility/GameHooks.h"

namespace game {

void GameHooks::Reset() {
  gameMode = [] { return 0; };
  multiPlayerMode = [] { return false; };
  currentPage = [] { return 0; };
  changePage = [](int) {};
  showExitDialog = [] {};
  hudShown = [] { return false; };
  mainMenuShown = [] { return false; };
  hudPauseProcess = [] {};
}

}  // namespace game
