#pragma once
// The match server: hosts online races for the game's clients on its own UDP transport (the
// nitrolane-match-server executable runs it). It does what the client relies on:
//
//   - accepts a connection only with the connection key (a wrong key is disconnected with
//     the reason "wrong connection key"), at most a few connections per address, and drops a
//     connection that presents no key in time (platform/net/Udp.h);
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
//     e20 as float text (damage the sender's bike took) becomes a Damage record
//     {"UI": sender, "DV": value} for the others; e20 as a Damage record (a weapon's hit on
//     another rider of the same match) is relayed to the others as it is;
//   - e26 -> e14 with the riders who finished before (0 first); e27 marks a death (an e10
//     Continue lifts it); once every rider has finished, stayed dead for deadGraceSeconds,
//     was disqualified or left, or the time limit passed, every rider still connected gets e15;
//   - optional e28 frame numbers; echoes are taken and ignored.
//
// It does not trust its clients (MatchRules, from the shipped content): a hit names another
// rider of the sender's match and deals at most what the strongest weapon deals, at most as
// often as a weapon swings; a finish sooner than the route allows at the top speed any bike
// reaches disqualifies the rider. Bad input (no colon, unknown event, malformed payload, a
// message out of turn) gets one logged warning and changes nothing. A message counts the same
// on every delivery channel.
//
// Construct, Start(), then call Poll() and Flush() in a loop (see app/match_server.cpp).
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/match/MatchRecords.h"
#include "platform/net/Udp.h"
#include "server/MatchRules.h"

namespace matchhost {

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
  platform::net::UdpLimits limits;
  size_t maxConnections = 64;
  // Empty: read from the content (platform::AppPaths::ResourcesDir()) when the server starts.
  std::optional<MatchRules> rules;
  uint32_t rngSeed = 0;  // 0: from the system
};

class MatchServer {
 public:
  using PeerId = platform::net::UdpServerHost::PeerId;

  explicit MatchServer(MatchServerOptions options = {});
  virtual ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  // False (logged) when the content cannot be read or the port cannot be bound.
  bool Start();
  int port() const;
  // Services the socket and runs the timers (the room's wait, deaths, the time limit).
  void Poll();
  void Flush();
  void Stop();  // closes every connection with "ServerShutdown"

  // ---- its state
  size_t connectedCount() const;
  std::vector<int64_t> LoggedInIds() const;
  const game::MultiPlayerData* Profile(int64_t playerId) const;
  bool InRoom(int64_t playerId) const;
  bool InMatch(int64_t playerId) const;
  int matchesStarted() const { return matchesStarted_; }
  int matchesEnded() const { return matchesEnded_; }
  int refusedCount() const;
  const MatchRules& rules() const { return rules_; }

 protected:
  // Every whole message from a logged-in or new connection; Handle() acts on it.
  virtual void Receive(PeerId peer, int64_t playerId, std::string_view event, std::string_view payload);
  // Every message the server sends; false when it could not go.
  virtual bool Deliver(PeerId peer, std::string_view text, platform::net::Delivery delivery);
  // Seconds on a steady clock.
  virtual double Now() const;
  void Handle(PeerId peer, std::string_view event, std::string_view payload);
  platform::net::UdpServerHost* host() { return host_.get(); }
  // The connection of a logged-in player; 0 when none.
  PeerId PeerOf(int64_t playerId) const;
  // Closes a connection and lets the player's room or match go on without it.
  void Disconnect(PeerId peer, platform::net::DisconnectReason reason);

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
    bool finished = false, dead = false, gone = false, disqualified = false;
    double deadAt = 0;
    int rank = 0;
    StrikeBudget strikes;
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

  Client* ByPeer(PeerId p);
  Client* ById(int64_t id);
  const Client* ById(int64_t id) const;
  void Send(const Client& c, std::string_view event, std::string_view payload,
            platform::net::Delivery d = platform::net::Delivery::ReliableOrdered);
  void OnConnected(PeerId p, const std::string& address, int port);
  void OnDisconnected(PeerId p, platform::net::DisconnectReason reason);
  void OnMessage(PeerId p, std::string text);
  void HandleRace(Client& c, std::string_view event, std::string_view payload);
  void HandleDamage(Client& c, Match& m, Rider& r, std::string_view payload);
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

  MatchServerOptions o_;
  MatchRules rules_;
  std::unique_ptr<platform::net::UdpServerHost> host_;
  std::map<PeerId, Client> clients_;
  std::vector<int64_t> room_;
  double roomOpenedAt_ = 0;
  std::map<int, Match> matches_;
  int nextMatch_ = 1;
  int64_t nextPlayerId_ = 1001;
  int64_t nextBotId_ = 900001;
  int matchesStarted_ = 0, matchesEnded_ = 0;
  std::mt19937 rng_;
  std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace matchhost
