#pragma once
// The game's one link to the match server: a reliable-UDP connection, a sender that turns
// an event name and a payload into one message, the receive queue, the handler table and
// the reconnect check. All state is static, so the connection, the table and the queue are
// process-wide; the component only hosts the reconnect check and closes the connection when
// the application quits. The transport is serviced once per frame in the frame's
// network-poll step, and its events (up, down, received) fire there, on the main thread.
//
// The dispatcher that hands queued messages to the handlers is ClientListener.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/net/Udp.h"

namespace game {

class UDPClient : public platform::Behaviour {
 public:
  enum class ConnectingStatus : int { Disconnected = 0, Connected = 1, ConnectionError = 2, Noun = 3 };
  using DeliveryMethod = platform::net::Delivery;  // ReliableOrdered, Sequenced, Unreliable
  // A handler takes the payload (the message less its "eNN:" key). It returns false when it
  // could not use the message; the dispatcher then logs the whole message as an error.
  using Handler = std::function<bool(const std::string& payload)>;

  // The key the client presents; the server accepts only its own. It is a setting: the
  // environment variable NITROLANE_MATCH_KEY overrides this default (the server reads the
  // same variable). Never logged.
  static constexpr const char* kDefaultKey = "nitrolane-mp-key";
  // The key setting: NITROLANE_MATCH_KEY when set and not empty, else the default.
  static std::string KeyFromEnvironment();
  static inline std::string Key = KeyFromEnvironment();
  static inline std::string ServerIp = "127.0.0.1";
  static inline int Port = 9050;
  static inline ConnectingStatus ConnectingStat = ConnectingStatus::Noun;
  static inline bool performReconnect = false;
  // Handler table: key = event name + ":". ActionsType: true when removable.
  static inline std::map<std::string, Handler> Actions;
  static inline std::map<std::string, bool> ActionsType;
  // The receive queue of whole inbound messages, in arrival order, bounded and drained by
  // ClientListener. Never cleared.
  static inline std::deque<std::string> TasksResult;
  // Invoked when the dispatcher first sees the connection up (once per process).
  static inline std::function<void(ConnectingStatus)> ConnectResult;
  // Invoked when a dispatch routine ends because the status is no longer Connected.
  static inline std::function<void()> Disconnected;

  // Starts an attempt only when the status is Noun (sets Disconnected, ConnectToServer).
  static void InitServer();
  // One attempt: new listener, the scene's ClientListener Init (endpoint and a new dispatch
  // routine), a new transport replacing the old one, connect to ServerIp:Port with Key.
  static void ConnectToServer();
  // eventName + ":" + eventMessage as one message to the server.
  static void Send(const std::string& eventName, const std::string& eventMessage,
                   DeliveryMethod delivery = DeliveryMethod::ReliableOrdered);
  // "Retrying": clears performReconnect, status Noun, InitServer.
  static void Reconnect();
  // Whether a transport exists and its connection is up (the status may lag behind a drop).
  static bool TransportConnected();

  // Drops the transport and puts every static back to its start (tests, between runs).
  static void ResetState();

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Waits 10 s of scaled time; when a drop was seen, reconnects; for ever.
  platform::Routine IeCheckForReconnect();

 private:
  static void OnConnected(const std::string& address, int port);
  static void OnDisconnected(platform::net::DisconnectReason reason);
  static void OnReceived(std::string text);
  static inline std::unique_ptr<platform::net::UdpClientConnection> transport_;
};

}  // namespace game
