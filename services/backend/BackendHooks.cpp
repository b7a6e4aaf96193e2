/*
 * Drops whatever callback was installed in the shared header-update hook.
 */
#include "services/backend/BackendHooks.h"

namespace game {

void BackendHooks::Reset() {
  // A no-op lambda, not nullptr: calling an empty std::function throws.
  UIManager_UpdateHeader = [] {};
}

}  // namespace game
