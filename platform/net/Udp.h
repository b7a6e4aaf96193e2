#pragma once
// Reliable UDP (ENet): a client connection to one server and a server host for many peers.
//
// A connection presents a key: the client's first reliable message after the handshake is
// the key, and the server accepts a peer only when that message matches its own key; any
// other first message, or none within the key wait, disconnects the peer with a reason.
// A flood of connection attempts cannot shut players out: one address holds only a few
// slots, peers without a key hold only some of them and lose them sooner the fuller they get
// (UdpLimits), and a slot that is being closed is freed within a second.
//
// Nothing runs on threads: a host does its work and raises its events only inside Poll().
// Hosts made while an engine is current are polled by it once per frame in the network-poll
// step and flushed at the end of the frame (UdpPollSystem); a standalone program polls its
// hosts itself.
//
// Deliveries and their ENet channels: reliable ordered (channel 0, also the key), sequenced
// (channel 1: unreliable, a packet older than the newest one received is dropped) and
// unreliable (channel 2: unsequenced). Packet and waiting-data limits are low on purpose:
// no message needs more than a few KB, and the library's fragment handling is the part we
// trust least.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Engine.h"

struct _ENetHost;
struct _ENetPeer;

namespace platform::net {

enum class Delivery { ReliableOrdered = 0, Sequenced = 1, Unreliable = 2 };

// Why a connection went down; travels as ENet's disconnect data (0 is what the library
// reports for a time-out, so every reason we send ourselves is non-zero).
enum class DisconnectReason : uint32_t {
  Timeout = 0,           // no answer from the other side (or a refused attempt)
  RemoteClose = 1,       // the other side closed the connection
  WrongKey = 2,          // the server refused the connection key
  KeyTimeout = 3,        // the server got no key in time
  ServerShutdown = 4,    // the server is stopping
  Kicked = 5,            // the server dropped this client
  ConnectionFailed = 6,  // the attempt never came up (no server answered)
  LocalClose = 7,        // we closed it
};
const char* ReasonText(DisconnectReason r);

struct UdpLimits {
  size_t maxPacketBytes = 16 * 1024;
  size_t maxWaitingBytes = 64 * 1024;
  // A peer that has not acknowledged for this long is dropped (ENet's time-out bounds). The
  // library checks its time-outs before it reads what arrived, so one long frame on a busy
  // machine (the race's start is the longest) must not count as a dead peer.
  uint32_t timeoutMinimumMs = 10000;
  uint32_t timeoutMaximumMs = 30000;
  // The server drops a peer that presents no key within this time, counted from its first
  // packet, while the slots for such peers are plentiful; as they fill up the wait shrinks
  // towards keyWaitMinMs (a real client sends its key one round trip after connecting).
  uint32_t keyWaitMs = 5000;
  uint32_t keyWaitMinMs = 1000;
  // Of the server's slots, at most this many hold peers that have not presented the key (the
  // longest waiting is dropped first); the others are kept for players who have.
  size_t maxWaiting = 16;
  // Connections one address may hold at once, in any state. Games that share an address (a
  // LAN behind one router, tests on 127.0.0.1) need the largest room and some more.
  size_t maxPerAddress = 16;
  // A refused or closed peer's slot is freed after this long even when it never answers.
  uint32_t closeGraceMs = 1000;
};

// What a host can be asked to do once per frame.
class UdpPollable {
 public:
  UdpPollable();
  virtual ~UdpPollable();
  UdpPollable(const UdpPollable&) = delete;
  UdpPollable& operator=(const UdpPollable&) = delete;
  virtual void Poll() = 0;
  virtual void Flush() = 0;
  // False: the engine leaves this host alone (its owner polls it).
  bool autoPoll = true;
};

// Polls every live host in the network-poll step and flushes them at the end of the frame,
// so a message sent during a frame leaves in that frame.
class UdpPollSystem : public EngineSystem {
 public:
  void NetworkPoll() override;
  void FrameEnd() override;
  // Adds the system to `engine` unless it has one.
  static UdpPollSystem* Install(Engine& engine);
};

// One connection to a server.
class UdpClientConnection : public UdpPollable {
 public:
  struct Events {
    std::function<void(const std::string& address, int port)> connected;
    // Raised when a connection drops and when an attempt fails.
    std::function<void(DisconnectReason reason)> disconnected;
    std::function<void(std::string text)> received;
  };
  explicit UdpClientConnection(Events events, UdpLimits limits = {});
  ~UdpClientConnection() override;  // drops the connection at once, raising nothing

  // Makes the host (one peer, three channels). False (logged) when the library fails.
  bool Start();
  // Starts an attempt; its outcome comes as connected or disconnected from Poll. The host
  // is a numeric address or a name (resolved here, blocking).
  bool Connect(const std::string& host, int port, std::string key);
  void Poll() override;
  void Flush() override;
  // False (logged) when not connected, or the message is over the packet limit.
  bool Send(std::string_view text, Delivery delivery);
  // Sends bytes as they are, not framed (tests use it to send malformed packets).
  bool SendRaw(std::string_view bytes, Delivery delivery);
  // Asks the server politely to close and flushes; disconnected follows from a later Poll
  // (or never, when the host is destroyed first).
  void DisconnectAll();
  bool connected() const { return state_ == State::Connected; }
  bool started() const { return host_ != nullptr; }

 private:
  enum class State { Idle, Connecting, Connected, Closing };
  Events events_;
  UdpLimits limits_;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  State state_ = State::Idle;
  std::string key_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A server: many peers, each accepted only with the key.
class UdpServerHost : public UdpPollable {
 public:
  using PeerId = uint32_t;
  struct Events {
    // The peer presented the right key.
    std::function<void(PeerId, const std::string& address, int port)> connected;
    // Only for peers that were connected (accepted).
    std::function<void(PeerId, DisconnectReason)> disconnected;
    std::function<void(PeerId, std::string text)> received;
  };
  UdpServerHost(std::string key, Events events, UdpLimits limits = {});
  ~UdpServerHost() override;

  // Binds to `bindAddress` ("0.0.0.0" for every interface) and `port` (0: any free port),
  // with room for `maxPeers` connections in any state.
  bool Listen(const std::string& bindAddress, int port, size_t maxPeers = 64);
  int port() const { return port_; }
  void Poll() override;
  void Flush() override;
  bool Send(PeerId peer, std::string_view text, Delivery delivery);
  bool SendRaw(PeerId peer, std::string_view bytes, Delivery delivery);
  void Disconnect(PeerId peer, DisconnectReason reason);
  void DisconnectAll(DisconnectReason reason);
  size_t acceptedCount() const;
  // The refused attempts so far (wrong key, no key).
  int refusedCount() const { return refused_; }
  // For tests: the key the server accepts.
  void set_key(std::string key) { key_ = std::move(key); }

 private:
  struct PeerInfo {
    _ENetPeer* peer = nullptr;
    bool accepted = false;
    std::string address;
    int port = 0;
  };
  // A slot of the library's that holds no accepted player: a handshake under way, a peer
  // waiting to present its key, or one being closed.
  struct Slot {
    uint32_t connectID = 0;
    uint32_t sinceMs = 0;
    uint32_t closingSinceMs = 0;
    bool closing = false;
  };
  void Refuse(PeerId id, PeerInfo& info, DisconnectReason reason, const char* why);
  // Frees the slots of peers that are too slow with their key or too slow to close.
  void ReapSlots();
  void MarkClosing(_ENetPeer* peer);
  std::string key_;
  Events events_;
  UdpLimits limits_;
  _ENetHost* host_ = nullptr;
  int port_ = 0;
  PeerId nextId_ = 1;
  int refused_ = 0;
  std::unordered_map<PeerId, PeerInfo> peers_;
  std::unordered_map<_ENetPeer*, Slot> slots_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::net
