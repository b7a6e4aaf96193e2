/*
 * Carries messages between a client and a server over ENet, with a connection key presented before
 * anything else. Each Poll first drains the library's events, updating peer state as it goes, and
 * then raises callbacks from a local queue, so they never run inside the library's event loop. The
 * server keeps its peers by id, plus a table of slots without an accepted player, which it trims
 * on each Poll. Hosts register themselves in a shared list that the engine's poll system walks.
 */
#include "platform/net/Udp.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/UdpMessage.h"

namespace platform::net {
namespace {

constexpr size_t kChannels = 3;

bool InitLibrary() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok)
      std::atexit(enet_deinitialize);
    else
      Log::Error("UDP: the network library failed to start");
  });
  return ok;
}

std::vector<UdpPollable*>& Live() {
  // Never destroyed: hosts held in statics are destroyed at exit, after any static here.
  static auto* live = new std::vector<UdpPollable*>();
  return *live;
}
bool IsLive(UdpPollable* p) {
  auto& l = Live();
  return std::find(l.begin(), l.end(), p) != l.end();
}

ENetPacket* MakePacket(std::string_view bytes, Delivery d) {
  enet_uint32 flags = 0;
  if (d == Delivery::ReliableOrdered) flags = ENET_PACKET_FLAG_RELIABLE;
  if (d == Delivery::Unreliable) flags = ENET_PACKET_FLAG_UNSEQUENCED;
  return enet_packet_create(bytes.data(), bytes.size(), flags);
}

// Sends on the channel whose number equals the Delivery value, so the enum's values must stay
// below kChannels. True means queued: the packet leaves at the next service or flush.
bool SendOn(ENetPeer* peer, std::string_view bytes, Delivery d, size_t limit) {
  if (bytes.size() > limit) {
    LogLine(LogLevel::Error, "UDP: a message of ", bytes.size(), " bytes is over the ", limit, " byte limit");
    return false;
  }
  ENetPacket* p = MakePacket(bytes, d);
  if (!p) return false;
  if (enet_peer_send(peer, static_cast<enet_uint8>(d), p) < 0) {
    // ENet takes over the packet only when the send succeeds; after a refusal it is still ours to
    // free.
    enet_packet_destroy(p);
    Log::Error("UDP: the library refused a message");
    return false;
  }
  return true;
}

std::string AddressText(const ENetAddress& a) {
  char buf[64] = {0};
  if (enet_address_get_host_ip(&a, buf, sizeof buf) != 0) return "?";
  return buf;
}

void ApplyLimits(ENetHost* h, const UdpLimits& l) {
  h->maximumPacketSize = l.maxPacketBytes;
  h->maximumWaitingData = l.maxWaitingBytes;
}

// Compares without stopping at the first difference, so timing tells nothing of the key.
bool SameKey(std::string_view a, std::string_view b) {
  // A length difference sets a bit that later steps can only add to: "ab" against "abc" starts at
  // 1 and ends at 0x63, so the two never compare equal.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= x ^ y;
  }
  return diff == 0;
}

}  // namespace

const char* ReasonText(DisconnectReason r) {
  switch (r) {
    case DisconnectReason::Timeout:
      return "Timeout";
    case DisconnectReason::RemoteClose:
      return "RemoteConnectionClose";
    case DisconnectReason::WrongKey:
      return "ConnectionRejected: wrong connection key";
    case DisconnectReason::KeyTimeout:
      return "ConnectionRejected: no connection key";
    case DisconnectReason::ServerShutdown:
      return "ServerShutdown";
    case DisconnectReason::Kicked:
      return "DisconnectedByServer";
    case DisconnectReason::ConnectionFailed:
      return "ConnectionFailed";
    case DisconnectReason::LocalClose:
      return "DisconnectPeerCalled";
  }
  return "Unknown";
}

// ------------------------------------------------------------------ poll system

UdpPollable::UdpPollable() {
  Live().push_back(this);
  if (Engine* e = Engine::Current()) UdpPollSystem::Install(*e);
}

UdpPollable::~UdpPollable() {
  auto& l = Live();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void UdpPollSystem::NetworkPoll() {
  // Walks a copy, because a callback raised by Poll may create or destroy hosts and so change the
  // list. IsLive compares addresses without reading through them, so it can be asked about a host
  // that is gone. A host made during the walk waits for the next one.
  std::vector<UdpPollable*> list = Live();
  for (UdpPollable* p : list)
    if (IsLive(p) && p->autoPoll) p->Poll();
}

void UdpPollSystem::FrameEnd() {
  std::vector<UdpPollable*> list = Live();
  for (UdpPollable* p : list)
    if (IsLive(p) && p->autoPoll) p->Flush();
}

UdpPollSystem* UdpPollSystem::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<UdpPollSystem>()) return s;
  return engine.AddSystem<UdpPollSystem>();
}

// ------------------------------------------------------------------ client

UdpClientConnection::UdpClientConnection(Events events, UdpLimits limits)
    : events_(std::move(events)), limits_(limits) {}

// The cleared flag stops a Poll that is still raising events further up the stack. The immediate
// disconnect tells the server why and raises no event here.
UdpClientConnection::~UdpClientConnection() {
  *alive_ = false;
  if (host_) {
    if (peer_) {
      enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::LocalClose));
      peer_ = nullptr;
    }
    enet_host_destroy(host_);
    host_ = nullptr;
  }
}

bool UdpClientConnection::Start() {
  if (host_) return true;
  if (!InitLibrary()) return false;
  host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!host_) {
    Log::Error("UDP: could not open a client socket");
    return false;
  }
  ApplyLimits(host_, limits_);
  return true;
}

// True means an attempt is under way, not that it succeeded. peer_ stays set until the connection
// has ended, so a new attempt is also refused while the old one is still closing.
bool UdpClientConnection::Connect(const std::string& host, int port, std::string key) {
  if (!host_ && !Start()) return false;
  if (peer_) {
    Log::Warning("UDP: a connection attempt is already under way");
    return false;
  }
  if (port <= 0 || port > 65535) {
    LogLine(LogLevel::Error, "UDP: port ", port, " is not a port");
    return false;
  }
  ENetAddress addr{};
  if (enet_address_set_host_ip(&addr, host.c_str()) != 0 && enet_address_set_host(&addr, host.c_str()) != 0) {
    LogLine(LogLevel::Error, "UDP: unknown host '", host, "'");
    return false;
  }
  addr.port = static_cast<enet_uint16>(port);
  peer_ = enet_host_connect(host_, &addr, kChannels, 0);
  if (!peer_) {
    Log::Error("UDP: the library could not start a connection");
    return false;
  }
  enet_peer_timeout(peer_, 0, limits_.timeoutMinimumMs, limits_.timeoutMaximumMs);
  key_ = std::move(key);
  state_ = State::Connecting;
  return true;
}

void UdpClientConnection::Poll() {
  if (!host_) return;
  struct Ev {
    ENetEventType type;
    std::string text;
    int port = 0;
    DisconnectReason reason = DisconnectReason::Timeout;
  };
  std::vector<Ev> evs;
  ENetEvent ev;
  int r;
  while ((r = enet_host_service(host_, &ev, 0)) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        state_ = State::Connected;
        // The key goes first, on the reliable ordered channel, so the server sees it before
        // anything the game sends.
        SendOn(ev.peer, EncodeMessage(key_), Delivery::ReliableOrdered, limits_.maxPacketBytes);
        evs.push_back({ev.type, AddressText(ev.peer->address), ev.peer->address.port});
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        std::string text, why;
        bool ok = DecodeMessage(ev.packet->data, ev.packet->dataLength, text, why);
        enet_packet_destroy(ev.packet);
        if (!ok) {
          LogLine(LogLevel::Warning, "UDP: dropped a malformed message from the server: ", why);
          break;
        }
        evs.push_back({ev.type, std::move(text)});
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto reason = static_cast<DisconnectReason>(ev.data);
        // The number comes from the other side, so one outside the enum, such as 42, is read as an
        // ordinary remote close.
        if (ev.data > static_cast<enet_uint32>(DisconnectReason::LocalClose))
          reason = DisconnectReason::RemoteClose;
        // ENet reports 0 both for a lost connection and for an attempt nobody answered. The state
        // tells them apart, so it must be read before it is reset below.
        if (state_ == State::Connecting && reason == DisconnectReason::Timeout)
          reason = DisconnectReason::ConnectionFailed;
        if (state_ == State::Closing) reason = DisconnectReason::LocalClose;
        state_ = State::Idle;
        peer_ = nullptr;
        Ev e{ev.type, {}, 0, reason};
        evs.push_back(std::move(e));
        break;
      }
      default:
        break;
    }
  }
  if (r < 0) Log::Warning("UDP: the client socket reported an error");
  // This local copy of the pointer outlives the connection: if a callback destroys the object, the
  // flag reads false and the loop leaves without touching a member.
  std::shared_ptr<bool> alive = alive_;
  for (auto& e : evs) {
    if (!*alive) return;
    if (e.type == ENET_EVENT_TYPE_CONNECT && events_.connected) events_.connected(e.text, e.port);
    if (e.type == ENET_EVENT_TYPE_RECEIVE && events_.received) events_.received(std::move(e.text));
    if (e.type == ENET_EVENT_TYPE_DISCONNECT && events_.disconnected) events_.disconnected(e.reason);
  }
}

void UdpClientConnection::Flush() {
  if (host_) enet_host_flush(host_);
}

bool UdpClientConnection::Send(std::string_view text, Delivery delivery) {
  return SendRaw(EncodeMessage(text), delivery);
}

bool UdpClientConnection::SendRaw(std::string_view bytes, Delivery delivery) {
  if (state_ != State::Connected || !peer_) {
    Log::Warning("UDP: not connected; message not sent");
    return false;
  }
  return SendOn(peer_, bytes, delivery, limits_.maxPacketBytes);
}

// A connected peer is closed by handshake: peer_ stays set and the state is Closing until Poll
// gets the disconnect event. An attempt still connecting, or a second call while closing, resets
// the peer at once; ENet raises no event for a reset.
void UdpClientConnection::DisconnectAll() {
  if (!host_ || !peer_) return;
  if (state_ == State::Connected) {
    enet_peer_disconnect(peer_, static_cast<enet_uint32>(DisconnectReason::LocalClose));
    state_ = State::Closing;
  } else {
    enet_peer_reset(peer_);
    peer_ = nullptr;
    state_ = State::Idle;
  }
  enet_host_flush(host_);
}

// ------------------------------------------------------------------ server

UdpServerHost::UdpServerHost(std::string key, Events events, UdpLimits limits)
    : key_(std::move(key)), events_(std::move(events)), limits_(limits) {
  autoPoll = false;
}

UdpServerHost::~UdpServerHost() {
  *alive_ = false;
  if (host_) {
    for (auto& [id, info] : peers_)
      if (info.peer)
        enet_peer_disconnect_now(info.peer, static_cast<enet_uint32>(DisconnectReason::ServerShutdown));
    enet_host_destroy(host_);
  }
}

bool UdpServerHost::Listen(const std::string& bindAddress, int port, size_t maxPeers) {
  if (host_) return false;
  if (!InitLibrary()) return false;
  if (port < 0 || port > 65535) {
    LogLine(LogLevel::Error, "UDP: port ", port, " is not a port");
    return false;
  }
  ENetAddress addr{};
  if (bindAddress.empty() || bindAddress == "0.0.0.0") {
    addr.host = ENET_HOST_ANY;
  } else if (enet_address_set_host_ip(&addr, bindAddress.c_str()) != 0) {
    LogLine(LogLevel::Error, "UDP: '", bindAddress, "' is not an address");
    return false;
  }
  addr.port = static_cast<enet_uint16>(port);
  host_ = enet_host_create(&addr, maxPeers, kChannels, 0, 0);
  if (!host_) {
    LogLine(LogLevel::Error, "UDP: could not listen on port ", port);
    return false;
  }
  ApplyLimits(host_, limits_);
  // The library itself ignores a connect packet from an address that holds this many slots.
  host_->duplicatePeers = std::max<size_t>(1, limits_.maxPerAddress);
  ENetAddress bound{};
  // With port 0 the system picks one, so the bound port is read back from the socket. The
  // requested number stands in when that query fails.
  port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
  return true;
}

// Ends a peer that was not accepted and counts it, raising no callback. info lives inside peers_,
// so the erase must come last. With its data cleared the peer maps to id 0, and ids start at 1, so
// its later packets and its disconnect event find no entry and are ignored.
void UdpServerHost::Refuse(PeerId id, PeerInfo& info, DisconnectReason reason, const char* why) {
  ++refused_;
  LogLine(LogLevel::Warning, "UDP: connection ", id, " from ", info.address, ":", info.port,
          " refused: ", why);
  if (info.peer) {
    enet_peer_disconnect(info.peer, static_cast<enet_uint32>(reason));
    info.peer->data = nullptr;
    MarkClosing(info.peer);
  }
  peers_.erase(id);
}

void UdpServerHost::MarkClosing(ENetPeer* peer) {
  Slot& s = slots_[peer];
  s.connectID = peer->connectID;
  // Only the first call stamps the time, so closing a peer again does not extend its grace.
  if (!s.closing) {
    s.closing = true;
    s.closingSinceMs = enet_time_get();
  }
}

// Goes through ENet's own peer array, because a handshake still under way holds a slot without
// having raised an event. It brings slots_ up to date, sorts the held slots by which should go
// first, then drops those over the cap or past their wait.
void UdpServerHost::ReapSlots() {
  const uint32_t now = enet_time_get();
  struct Held {
    ENetPeer* peer;
    uint32_t since;
    bool closing;
  };
  std::vector<Held> held;
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    const PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(p->data));
    auto info = id ? peers_.find(id) : peers_.end();
    if (p->state == ENET_PEER_STATE_DISCONNECTED || (info != peers_.end() && info->second.accepted)) {
      slots_.erase(p);
      continue;
    }
    auto [it, fresh] = slots_.try_emplace(p, Slot{p->connectID, now, 0, false});
    // ENet reuses its peer objects. A different connectID means another connection now has this
    // one, so its clock starts afresh.
    if (!fresh && it->second.connectID != p->connectID) it->second = Slot{p->connectID, now, 0, false};
    Slot& slot = it->second;
    // States from DISCONNECT_LATER upward in ENet's enum are all stages of closing, so this also
    // catches a close the client began.
    if (!slot.closing && p->state >= ENET_PEER_STATE_DISCONNECT_LATER) {
      slot.closing = true;
      slot.closingSinceMs = now;
    }
    held.push_back({p, slot.closing ? slot.closingSinceMs : slot.sinceMs, slot.closing});
  }
  // Frees a slot at once: a peer that never finished its handshake has nobody to tell; one
  // that did is told why, and its slot goes once it answers or its grace is over.
  auto drop = [&](const Held& h) {
    const PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(h.peer->data));
    auto info = id ? peers_.find(id) : peers_.end();
    if (!h.closing && info != peers_.end()) {
      Refuse(id, info->second, DisconnectReason::KeyTimeout, "no connection key");
      return;
    }
    if (info != peers_.end()) peers_.erase(info);
    // Counts an unfinished handshake; Refuse above does its own counting, and a slot already
    // closing is not counted again. The reset raises no event and leaves data alone, so data is
    // cleared by hand.
    if (!h.closing) ++refused_;
    h.peer->data = nullptr;
    enet_peer_reset(h.peer);
    slots_.erase(h.peer);
  };
  // Closing first, then the longest waiting: a real client presents its key within a round
  // trip, so the newest peers are the last to go.
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
    // The unsigned difference is read as signed, which keeps the order when the millisecond clock
    // wraps: 0xfffffff0 against 0x10 gives -32, so the first is older.
    return a.closing != b.closing ? a.closing : static_cast<int32_t>(a.since - b.since) < 0;
  });
  const size_t cap = std::max<size_t>(1, limits_.maxWaiting);
  // As cap is at least 1, cap - half is too, and the division below never meets a zero divisor.
  const size_t half = cap / 2;
  // The key wait shrinks from keyWaitMs to keyWaitMinMs as the second half of the waiting
  // slots fills up.
  double fill =
      held.size() <= half ? 0.0 : static_cast<double>(held.size() - half) / static_cast<double>(cap - half);
  fill = std::min(fill, 1.0);
  const uint32_t minWait = std::min(limits_.keyWaitMinMs, limits_.keyWaitMs);
  // With the default limits, 12 held slots give a fill of 0.5 and a wait of 5000 - 4000 * 0.5 =
  // 3000 ms; 16 or more give 1000 ms.
  const auto keyWait = static_cast<uint32_t>(limits_.keyWaitMs - (limits_.keyWaitMs - minWait) * fill);
  size_t over = held.size() > cap ? held.size() - cap : 0;
  for (const Held& h : held) {
    const uint32_t age = now - h.since;
    // The list is in dropping order, so the excess comes off the front whatever its age: 20 held
    // with a cap of 16 drops the first 4. The rest go only when their own time is up.
    if (over > 0) {
      --over;
      drop(h);
    } else if (h.closing ? age > limits_.closeGraceMs : age > keyWait) {
      drop(h);
    }
  }
}

void UdpServerHost::Poll() {
  if (!host_) return;
  struct Ev {
    ENetEventType type;
    PeerId id;
    std::string text;
    int port = 0;
    DisconnectReason reason = DisconnectReason::Timeout;
  };
  std::vector<Ev> evs;
  ENetEvent ev;
  int r;
  while ((r = enet_host_service(host_, &ev, 0)) > 0) {
    auto idOf = [](ENetPeer* p) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(p->data)); };
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        // Ids count up instead of following ENet's slots, so an id the game still holds does not
        // reach the next peer in the same slot. The number itself is stored in the peer's data
        // pointer. The game hears nothing yet: connected waits for the key.
        PeerId id = nextId_++;
        ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet_peer_timeout(ev.peer, 0, limits_.timeoutMinimumMs, limits_.timeoutMaximumMs);
        peers_[id] = PeerInfo{ev.peer, false, AddressText(ev.peer->address), ev.peer->address.port};
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        std::string text, why;
        bool ok = DecodeMessage(ev.packet->data, ev.packet->dataLength, text, why);
        enet_packet_destroy(ev.packet);
        PeerId id = idOf(ev.peer);
        auto it = peers_.find(id);
        if (it == peers_.end()) break;  // refused already
        PeerInfo& info = it->second;
        if (!info.accepted) {
          // The first message decides, and a malformed one counts as a wrong key. The key is not
          // passed on to the game, and later messages in this same Poll already find accepted set.
          if (ok && SameKey(text, key_)) {
            info.accepted = true;
            evs.push_back({ENET_EVENT_TYPE_CONNECT, id, info.address, info.port});
          } else {
            Refuse(id, info, DisconnectReason::WrongKey, "wrong connection key");
          }
          break;
        }
        if (!ok) {
          LogLine(LogLevel::Warning, "UDP: dropped a malformed message from connection ", id, ": ", why);
          break;
        }
        evs.push_back({ev.type, id, std::move(text)});
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        PeerId id = idOf(ev.peer);
        ev.peer->data = nullptr;
        auto it = peers_.find(id);
        // Peers refused or disconnected from this side carry id 0 by now, so their closing ends
        // here in silence.
        if (it == peers_.end()) break;
        bool accepted = it->second.accepted;
        peers_.erase(it);
        if (!accepted) break;
        auto reason = static_cast<DisconnectReason>(ev.data);
        if (ev.data > static_cast<enet_uint32>(DisconnectReason::LocalClose))
          reason = DisconnectReason::RemoteClose;
        if (reason == DisconnectReason::LocalClose)
          reason = DisconnectReason::RemoteClose;  // the client closed
        Ev e{ev.type, id, {}, 0, reason};
        evs.push_back(std::move(e));
        break;
      }
      default:
        break;
    }
  }
  if (r < 0) Log::Warning("UDP: the server socket reported an error");
  // Runs after the drain, so a key that has just arrived saves its peer, and before the callbacks,
  // since one of them may destroy the host.
  ReapSlots();

  std::shared_ptr<bool> alive = alive_;
  // Events already gathered are still raised after a callback disconnects their peer, so received
  // can come for an id that Send now refuses.
  for (auto& e : evs) {
    if (!*alive) return;
    if (e.type == ENET_EVENT_TYPE_CONNECT && events_.connected) events_.connected(e.id, e.text, e.port);
    if (e.type == ENET_EVENT_TYPE_RECEIVE && events_.received) events_.received(e.id, std::move(e.text));
    if (e.type == ENET_EVENT_TYPE_DISCONNECT && events_.disconnected) events_.disconnected(e.id, e.reason);
  }
}

void UdpServerHost::Flush() {
  if (host_) enet_host_flush(host_);
}

bool UdpServerHost::Send(PeerId peer, std::string_view text, Delivery delivery) {
  return SendRaw(peer, EncodeMessage(text), delivery);
}

bool UdpServerHost::SendRaw(PeerId peer, std::string_view bytes, Delivery delivery) {
  auto it = peers_.find(peer);
  if (it == peers_.end() || !it->second.accepted || !it->second.peer) return false;
  return SendOn(it->second.peer, bytes, delivery, limits_.maxPacketBytes);
}

// Forgets the peer at once: it can no longer be sent to, and disconnected is not raised for a
// close made here. The flush sends the reason now instead of at the next Poll.
void UdpServerHost::Disconnect(PeerId peer, DisconnectReason reason) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  if (it->second.peer) {
    enet_peer_disconnect(it->second.peer, static_cast<enet_uint32>(reason));
    it->second.peer->data = nullptr;
    MarkClosing(it->second.peer);
  }
  peers_.erase(it);
  if (host_) enet_host_flush(host_);
}

void UdpServerHost::DisconnectAll(DisconnectReason reason) {
  // Ids are collected first because Disconnect erases from peers_, which would break a loop over
  // it. Peers still waiting to present their key are closed too.
  std::vector<PeerId> ids;
  for (auto& [id, info] : peers_) ids.push_back(id);
  for (PeerId id : ids) Disconnect(id, reason);
}

size_t UdpServerHost::acceptedCount() const {
  size_t n = 0;
  for (auto& [id, info] : peers_) n += info.accepted ? 1 : 0;
  return n;
}

}  // namespace platform::net
