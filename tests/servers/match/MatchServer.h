#pragma once
// The match server (server/MatchServer.h) as tests run it: in process, polled by the engine
// once per frame and timed by its clock, with an inbox of what it was sent and scripted
// faults layered over it:
//
//   - a wrong key (set_key, or a client with another key);
//   - silence (SetSilent: nothing is answered or relayed; DropEvents: only these events);
//   - a frozen socket (SetFrozen: not even the transport answers, so clients time out);
//   - disconnects (Kick, KickAll) and malformed messages (SendTo, SendRawTo).
//
//   matchserver::MatchServerOptions o;        // port 0: any free port
//   o.roomSize = 2;
//   auto* sys = engine.AddSystem<matchserver::MatchServerSystem>(o);
//   matchserver::MatchServer& server = sys->server();
//   game::ClientListener::SetServerOverride("127.0.0.1", server.port());
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "server/MatchServer.h"

namespace matchserver {

using MatchServerOptions = matchhost::MatchServerOptions;

class MatchServer : public matchhost::MatchServer {
 public:
  // `clock`: seconds; empty: the server's steady clock.
  explicit MatchServer(MatchServerOptions options = {}, std::function<double()> clock = {});

  void Poll();
  void Flush();

  // ---- scripted faults
  void set_key(std::string key);
  void SetSilent(bool silent) { silent_ = silent; }
  void SetFrozen(bool frozen) { frozen_ = frozen; }
  // Inbound events that are dropped unanswered (for example {"e25"}: pings go unanswered).
  void DropEvents(std::set<std::string> events) { dropEvents_ = std::move(events); }
  void Kick(int64_t playerId);
  void KickAll();
  bool SendTo(int64_t playerId, std::string_view eventName, std::string_view payload);
  bool SendRawTo(int64_t playerId, std::string_view bytes);

  // ---- what tests look at
  struct Inbound {
    int64_t playerId;  // 0 before login
    std::string event;
    std::string payload;
  };
  const std::vector<Inbound>& inbox() const { return inbox_; }
  int Count(std::string_view event, int64_t playerId = 0) const;  // playerId 0: anyone
  std::optional<game::Map> lastMap() const { return lastMap_; }
  std::vector<int64_t> lastStartOrder() const { return lastStartOrder_; }

 protected:
  void Receive(PeerId peer, int64_t playerId, std::string_view event, std::string_view payload) override;
  bool Deliver(PeerId peer, std::string_view text, platform::net::Delivery delivery) override;
  double Now() const override;

 private:
  std::function<double()> clock_;
  std::vector<Inbound> inbox_;
  bool silent_ = false, frozen_ = false;
  std::set<std::string> dropEvents_;
  std::optional<game::Map> lastMap_;
  std::vector<int64_t> lastStartOrder_;
};

// Runs a match server inside an engine: polled in the network-poll step, flushed at the
// end of the frame, timed by the engine's real-time clock (the fixed step in tests).
class MatchServerSystem : public platform::EngineSystem {
 public:
  explicit MatchServerSystem(MatchServerOptions options = {});
  MatchServer& server() { return *server_; }
  void NetworkPoll() override { server_->Poll(); }
  void FrameEnd() override { server_->Flush(); }

 private:
  std::unique_ptr<MatchServer> server_;
};

}  // namespace matchserver
