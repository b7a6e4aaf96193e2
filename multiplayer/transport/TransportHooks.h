#pragma once
// Calls of the UDP client into the match controller, which is built beside it. Each slot
// does nothing until the controller fills it; Reset puts the defaults back (tests).
#include <functional>

namespace game {

struct TransportHooks {
  // UDPServerController.Login: sends the local profile (e01) when the connection comes up.
  static inline std::function<void()> UDPServerController_Login = [] {};
  // UDPServerController.LoginToServer = false, on every connection-down event.
  static inline std::function<void()> UDPServerController_ClearLogin = [] {};
  // UDPServerController.PoorConnection, on a drop during an online race or matchmaking.
  static inline std::function<void()> UDPServerController_PoorConnection = [] {};

  static void Reset();
};

}  // namespace game
