#pragma once
// The message dispatcher. Its routine (CheckEvents) waits for the connection, then at the
// end of every frame takes at most one message off UDPClient's receive queue and hands its
// payload to the handler registered for its event name; a message without a handler is
// dropped silently. The rest wait in the queue, so a burst is spread over the frames that
// follow. Its object survives scene loads once it has woken.
#include <string>

#include "multiplayer/transport/UDPClient.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"

namespace game {

class ClientListener : public platform::Behaviour {
 public:
  std::string ip = "127.0.0.1";  // scene data: the match server
  int port = 9050;
  // The ConnectResult hook has been invoked in this process.
  static inline bool SuccessInvoke = false;

  template <class V>
  void Fields(V& v) {
    v("ip", ip);
    v("port", port);
  }

  void Awake() override;

  // Copies the endpoint (ip and port, or the command line's server when one was given) into
  // UDPClient and starts a new dispatch routine, which replaces any earlier one.
  void Init();

  // Registers `action` for `eventName` (replacing handler and flag of a registered name).
  // A name holding ':' is refused: false, "not valid event name" logged as an error.
  static bool On(const std::string& eventName, UDPClient::Handler action, bool removable = true);
  // Removes every removable handler; permanent ones stay.
  static void Clear();

  // The server named on the command line (--match-server HOST:PORT) wins over scene data.
  static void SetServerOverride(const std::string& host, int port);
  static void ClearServerOverride();
  static bool HasServerOverride();
  // Reads "HOST:PORT" (port 1..65535); false on anything else.
  static bool ParseHostPort(const std::string& text, std::string& host, int& port);

  // The dispatch routine.
  platform::Routine CheckEvents();
  // Hands one message to its handler now (what the routine does once per frame). False when
  // no handler took it.
  static bool Dispatch(const std::string& message);
  // Puts the statics back (tests).
  static void ResetState();

 private:
  static inline platform::RoutineHandle checkEvents_;
  static inline bool overrideSet_ = false;
  static inline std::string overrideHost_;
  static inline int overridePort_ = 0;
};

}  // namespace game
