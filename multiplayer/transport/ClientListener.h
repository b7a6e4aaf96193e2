#pragma once
// The message dispatcher. Its routine (CheckEvents) waits for the connection, then at the
// end of every frame hands what arrived to the handlers registered for the event names: the
// control messages of the match (login, room, start, rank, end, ...) in their order (the
// three that start a match one a frame), then the rider traffic (states, actions, damage,
// delays, frame numbers) in its order, up to a budget a frame that keeps up with the largest
// room. A message without a handler is dropped silently. Its object survives scene loads
// once it has woken.
#include <cstddef>
#include <string>
#include <string_view>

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

  // Rider traffic handled a frame: eight riders' states and actions at 20 a second each
  // fit many times over even at 10 frames a second; a burst beyond waits for the next frame.
  static constexpr size_t kRiderTrafficPerFrame = 128;
  // The receive queue's bound: past it the oldest rider traffic goes (a newer state of the
  // same rider is behind it); control messages are kept.
  static constexpr size_t kMaxQueued = 2048;
  // States, actions, damage, delays and frame numbers of the riders (e09, e10, e13, e20,
  // e28, e29): the many messages that must never hold up the match's control messages.
  static bool IsRiderTraffic(std::string_view message);
  // The riders, the start order and the race's start (e21, e11, e07): each builds much, so
  // each takes a frame of its own.
  static bool StartsLongWork(std::string_view message);
  // Appends an arrived message to UDPClient's queue, keeping it within its bound.
  static void Enqueue(std::string message);
  // What the routine does at the end of each frame: the queued control messages (up to and
  // including one that starts long work), then up to kRiderTrafficPerFrame of the rider
  // traffic.
  static void DispatchQueued();

  // The dispatch routine.
  platform::Routine CheckEvents();
  // Hands one message to its handler now. False when no handler took it.
  static bool Dispatch(const std::string& message);
  // Puts the statics back (tests).
  static void ResetState();

 private:
  static inline platform::RoutineHandle checkEvents_;
  static inline bool droppingWarned_ = false;
  static inline bool overrideSet_ = false;
  static inline std::string overrideHost_;
  static inline int overridePort_ = 0;
};

}  // namespace game
