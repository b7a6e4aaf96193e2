/*
 * Keeps a copy of the default hook functions, so that Reset can put them back after the slots have
 * been filled.
 */
#include "multiplayer/transport/TransportHooks.h"

namespace game {

namespace {
struct Defaults {
  decltype(TransportHooks::UDPServerController_Login) UDPServerController_Login =
      TransportHooks::UDPServerController_Login;
  decltype(TransportHooks::UDPServerController_ClearLogin) UDPServerController_ClearLogin =
      TransportHooks::UDPServerController_ClearLogin;
  decltype(TransportHooks::UDPServerController_PoorConnection) UDPServerController_PoorConnection =
      TransportHooks::UDPServerController_PoorConnection;
};
const Defaults& TheDefaults() {
  // Built on the first call only, so later calls return the same copy whatever the slots hold by
  // then. The reference at namespace scope below makes that first call early.
  static const Defaults d;
  return d;
}
// Taken before main, while the slots still hold the header's defaults.
[[maybe_unused]] const Defaults& kTaken = TheDefaults();
}  // namespace

void TransportHooks::Reset() {
  const Defaults& d = TheDefaults();
  UDPServerController_Login = d.UDPServerController_Login;
  UDPServerController_ClearLogin = d.UDPServerController_ClearLogin;
  UDPServerController_PoorConnection = d.UDPServerController_PoorConnection;
}

}  // namespace game
