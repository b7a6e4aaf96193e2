#pragma once
// A match server on the game's own transport, for tests and for players on one network
// (the nitrolane-match-server executable runs it). It does what the client relies on:
//
//   - accepts a connection only with the connection key (a wrong key is disconnected with
//     the reason "wrong connection key");
//   - e01 with a profile -> e01 with a new player id, then e02 (settings) and e08 (server
//     time); e19 (players online) to everyone logged in whenever the count changes;
//   - e25 -> e12; e24 stores the rider's delay; e23 updates the profile;
//   - e03 -> e03, then the rider waits in the room: e04 (seconds left) to the joiner, e05
//     ("n/size") and e06 ("False") to the room as it changes; a full room starts a match;
//     when the wait runs out, two or more riders start one anyway, a lone rider gets a bot
//     (or e16 when bots are off); e22 -> e17;
//   - a match start sends e06 "True", then to each rider e21 (the other riders' profiles;
//     one record with "IB" true for a bot), e11 (every id in start order), e07 (the map
//     with the shared seed), e13 for every other rider and e29 (delays in milliseconds);
//   - during the race e09 and e10 are relayed to the other riders with the sender's id;
//     e20 as float text becomes a Damage record {"UI": sender, "DV": value} for the others,
//     e20 as a Damage record is relayed as it is (a hit on that rider); e26 -> e14 with the
//     riders who finished before (0 first); e27 marks a death (an e10 Continue lifts it); once every rider
//     has finished, stayed dead for deadGraceSeconds or left, or the time limit passed, every rider still
//     connected gets e15;
//   - optional e28 frame numbers; echoes are taken and ignored.
// Bad input (no colon, unknown event, malformed payload, a message out of turn) gets one
// logged warning and changes nothing.
//
// Scripted faults for tests: a wrong key (set_key, or a client with another key), silence
// (SetSilent: nothing is answered or relayed; DropEvents: only these events), a frozen
// socket (SetFrozen: not even the transport answers, so clients time out), disconnects
// (Kick, KickAll) and malformed messages (SendTo, SendRawTo).
//
// In a test, in process, polled by the engine once per frame and timed by its clock:
//
//   matchserver::MatchServerOptions o;        // port 0: any free port
//   o.roomSize = 2;
//   auto* sys = engine.AddSystem<matchserver::MatchServerSystem>(o);
//   matchserver::MatchServer& server = sys->server();
//   game::ClientListener::SetServerOverride("127.0.0.1", server.port());
//
// Standalone: construct, Start(), then call Poll() in a loop (see app/match_server.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/Udp.h"

namespace matchserver {

struct MatchServerOptions {
  std::string bindAddress = "127.0.0.1";
  int port = 0;  // 0: any free port (read it back with port())
  // Empty: NITROLANE_MATCH_KEY when set, else the game's default key.
  std::string key;
  int roomSize = 2;                  // riders that start a match at once
  double matchMakingSeconds = 10.0;  // the room's wait before it starts or times out
  bool botWhenAlone = true;          // a lone rider at the end of the wait races a bot
  int pingCount = 3;                 // e02
  float maxAcceptablePing = 0.5f;    // e02, seconds
  std::optional<int32_t> seed;       // the match seed; random when not set
  std::optional<int32_t> location;   // 0..3; random when not set
  int32_t difficulty = 10;
  int32_t reward = 500;
  double deadGraceSeconds = 8.0;        // a death not followed by Continue in this time is out
  double raceTimeLimitSeconds = 600.0;  // e15 at the latest after this
  double frameCallBackSeconds = 0.0;    // > 0: an e28 frame number this often during races
  std::function<double()> clock;        // seconds; empty: a steady wall clock
  platform::net::UdpLimits limits;
  uint32_t rngSeed = 0;  // 0: from the system
};

class MatchServer {
 public:
  using PeerId = platform::net::UdpServerHost::PeerId;

  explicit MatchServer(MatchServerOptions options = {});
  ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  bool Start();
  int port() const;
  // Services the socket and runs the timers (the room's wait, deaths, the time limit).
  void Poll();
  void Flush();
  void Stop();  // closes every connection with "ServerShutdown"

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
  size_t connectedCount() const;
  std::vector<int64_t> LoggedInIds() const;
  const game::MultiPlayerData* Profile(int64_t playerId) const;
  bool InRoom(int64_t playerId) const;
  bool InMatch(int64_t playerId) const;
  int matchesStarted() const { return matchesStarted_; }
  int matchesEnded() const { return matchesEnded_; }
  std::optional<game::Map> lastMap() const { return lastMap_; }
  std::vector<int64_t> lastStartOrder() const { return lastStartOrder_; }
  int refusedCount() const;

 private:
  struct Client {
    PeerId peer = 0;
    int64_t id = 0;  // 0 until login
    game::MultiPlayerData profile;
    float delay = 0;  // seconds, from e24
    enum class Where { Menu, Room, Match } where = Where::Menu;
    int match = 0;
    double matchEndedAt = -1;  // when its last match ended (its states go on for a moment)
  };
  struct Rider {
    int64_t id = 0;
    bool bot = false;
    bool finished = false, dead = false, gone = false;
    double deadAt = 0;
    int rank = 0;
  };
  struct Match {
    int id = 0;
    std::vector<Rider> riders;
    game::Map map;
    double startedAt = 0, nextFrameCallBack = 0;
    uint32_t frame = 0;
    int finishers = 0;
    bool ended = false;
  };

  double Now() const;
  Client* ByPeer(PeerId p);
  Client* ById(int64_t id);
  void Send(const Client& c, std::string_view event, std::string_view payload,
            platform::net::Delivery d = platform::net::Delivery::ReliableOrdered);
  void OnConnected(PeerId p, const std::string& address, int port);
  void OnDisconnected(PeerId p, platform::net::DisconnectReason reason);
  void OnMessage(PeerId p, std::string text);
  void Handle(Client& c, std::string_view event, std::string_view payload);
  void BroadcastOnline();
  void RoomChanged();
  void LeaveRoom(Client& c);
  void StartMatch(std::vector<int64_t> humans, bool withBot);
  void Relay(Match& m, const Client& from, std::string_view event, const std::string& payload);
  void CheckEnd(Match& m);
  void EndMatch(Match& m, const char* why);
  Match* MatchOf(const Client& c);
  Rider* RiderOf(Match& m, int64_t id);
  void Warn(const Client& c, const std::string& why);
  static void Log(platform::LogLevel level, const std::string& line);

  MatchServerOptions o_;
  std::unique_ptr<platform::net::UdpServerHost> host_;
  std::map<PeerId, Client> clients_;
  std::vector<int64_t> room_;
  double roomOpenedAt_ = 0;
  std::map<int, Match> matches_;
  int nextMatch_ = 1;
  int64_t nextPlayerId_ = 1001;
  int64_t nextBotId_ = 900001;
  int matchesStarted_ = 0, matchesEnded_ = 0;
  std::optional<game::Map> lastMap_;
  std::vector<int64_t> lastStartOrder_;
  std::vector<Inbound> inbox_;
  bool silent_ = false, frozen_ = false;
  std::set<std::string> dropEvents_;
  std::mt19937 rng_;
  std::function<double()> wallClock_;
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
