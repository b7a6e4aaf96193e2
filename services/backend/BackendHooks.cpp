#include "services/backend/BackendHooks.h"

namespace game {

void BackendHooks::Reset() {
  LoginRegister_ForceCompleteProfile = [] {};
  UIManager_UpdateHeader = [] {};
}

}  // namespace game
