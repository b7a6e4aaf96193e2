/*
 * Runs online races: it logs connections in, gathers players in one waiting room, starts matches,
 * relays race messages between riders and decides ranks and when a match ends. Start loads the
 * race rules and opens the host, whose callbacks feed the connection and message handlers; race
 * events go from Handle to HandleRace and, for hits, HandleDamage. Poll drives the host and then
 * everything that depends on time. The room and the matches refer to players by id and look the
 * client up at each use, so a player who has gone is simply not found. An ended match is only
 * marked, and Poll erases it later, so handlers can go on using their Match reference.
 */
#include "server/MatchServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "multiplayer/match/MatchEvents.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"

namespace matchhost {

using game::MultiPlayerData;
using game::MultiPlayer::EventsKey;
using platform::LogLevel;
using platform::LogLine;
namespace net = platform::net;

namespace {
// The client's end burst: its state goes on for 3 s of game time after the match has ended.
constexpr double kLateStateSeconds = 5.0;
// A bike's hit points: no report of damage taken can take more.
constexpr float kBikeHitPoints = 100.f;
// No connection that passes the client's ping check has a round trip anywhere near this.
constexpr float kLongestDelaySeconds = 60.f;

std::string DefaultKey() {
  const char* k = std::getenv("NITROLANE_MATCH_KEY");
  return k && *k ? std::string(k) : std::string("nitrolane-mp-key");
}
}  // namespace

MatchServer::MatchServer(MatchServerOptions options)
    : o_(std::move(options)), startedAt_(std::chrono::steady_clock::now()) {
  if (o_.key.empty()) o_.key = DefaultKey();
  // With a room size of 1, a single player joining starts a match at once.
  if (o_.roomSize < 1) o_.roomSize = 1;
  // A nonzero seed makes the drawn locations, road seeds and bots repeatable; 0 takes a random
  // one.
  rng_.seed(o_.rngSeed ? o_.rngSeed : std::random_device{}());
}

MatchServer::~MatchServer() = default;

// Seconds since construction on the steady clock, so changes to the system time do not disturb the
// timers. Every stored time here (room opening, match start, death, match end) is on this scale.
double MatchServer::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

bool MatchServer::Start() {
  // The rules are settled before the host listens, so no race is judged with empty limits. Rules
  // given in the options replace the content files.
  if (o_.rules) {
    rules_ = *o_.rules;
  } else {
    std::string error;
    if (!MatchRules::Load(platform::AppPaths::ResourcesDir(), rules_, error)) {
      LogLine(LogLevel::Error, "match-server: cannot read the race rules from the content: ", error);
      return false;
    }
  }
  LogLine(LogLevel::Info, "match-server: a hit deals at most ", rules_.topWeaponDamage, ", one per ",
          rules_.strikeSeconds, " s; the top speed is ", rules_.topSpeed);
  // The callbacks capture `this`, so the server must stay at the same address while the host
  // exists.
  net::UdpServerHost::Events ev;
  ev.connected = [this](PeerId p, const std::string& a, int port) { OnConnected(p, a, port); };
  ev.disconnected = [this](PeerId p, net::DisconnectReason r) { OnDisconnected(p, r); };
  ev.received = [this](PeerId p, std::string t) { OnMessage(p, std::move(t)); };
  host_ = std::make_unique<net::UdpServerHost>(o_.key, std::move(ev), o_.limits);
  if (!host_->Listen(o_.bindAddress, o_.port, o_.maxConnections)) {
    // Dropping the host leaves the server as if never started: port() is 0, and Poll and Flush do
    // nothing.
    host_.reset();
    return false;
  }
  LogLine(LogLevel::Info, "match-server: listening on ", o_.bindAddress, ":", host_->port());
  return true;
}

int MatchServer::port() const {
  return host_ ? host_->port() : 0;
}

int MatchServer::refusedCount() const {
  return host_ ? host_->refusedCount() : 0;
}

void MatchServer::Poll() {
  if (!host_) return;
  host_->Poll();
  // The time is read after the host's poll, so a match started during that poll does not begin
  // later than `now`.
  double now = Now();
  // The room's wait.
  if (!room_.empty() && now - roomOpenedAt_ >= o_.matchMakingSeconds) {
    // A copy, because StartMatch removes the members from room_. When the wait is over two players
    // are enough: a room for four starts with two. A lone player gets a bot or is sent back to the
    // menu.
    std::vector<int64_t> members = room_;
    if (members.size() >= 2) {
      StartMatch(members, false);
    } else if (o_.botWhenAlone) {
      StartMatch(members, true);
    } else {
      for (int64_t id : members)
        if (Client* c = ById(id)) {
          c->where = Client::Where::Menu;
          Send(*c, EventsKey::MatchMakingTimeOut, "");
        }
      room_.clear();
      platform::Log::Info("match-server: matchmaking timed out");
    }
  }
  for (auto& [id, m] : matches_) {
    if (m.ended) continue;
    // An interval of 0 turns these callbacks off.
    if (o_.frameCallBackSeconds > 0 && now >= m.nextFrameCallBack) {
      // The next one is counted from now, not from when this one was due, so a late poll sends one
      // callback instead of a burst.
      m.nextFrameCallBack = now + o_.frameCallBackSeconds;
      ++m.frame;
      for (auto& r : m.riders)
        if (Client* c = r.bot || r.gone ? nullptr : ById(r.id))
          Send(*c, EventsKey::FrameCallBack, std::to_string(m.frame));
    }
    // Checked on every poll because the grace after a death and the race time limit run out
    // without any message arriving.
    CheckEnd(m);
  }
  // Erasing waits until here, when no loop or handler still holds a reference to an ended match.
  for (auto it = matches_.begin(); it != matches_.end();)
    it = it->second.ended ? matches_.erase(it) : std::next(it);
}

void MatchServer::Flush() {
  if (host_) host_->Flush();
}

void MatchServer::Stop() {
  if (!host_) return;
  host_->DisconnectAll(net::DisconnectReason::ServerShutdown);
  // The flush comes before the host is destroyed so the disconnect notices can still go out.
  // Running matches are then dropped without a GameEnd.
  host_->Flush();
  host_.reset();
  clients_.clear();
  room_.clear();
  matches_.clear();
}

MatchServer::Client* MatchServer::ByPeer(PeerId p) {
  auto it = clients_.find(p);
  return it == clients_.end() ? nullptr : &it->second;
}

const MatchServer::Client* MatchServer::ById(int64_t id) const {
  // Id 0 marks a connection that has not logged in; without this test, 0 would find the first such
  // connection.
  if (id == 0) return nullptr;
  for (auto& [p, c] : clients_)
    if (c.id == id) return &c;
  return nullptr;
}

MatchServer::Client* MatchServer::ById(int64_t id) {
  return const_cast<Client*>(static_cast<const MatchServer*>(this)->ById(id));
}

MatchServer::PeerId MatchServer::PeerOf(int64_t playerId) const {
  const Client* c = ById(playerId);
  // 0 means the player is not connected.
  return c ? c->peer : 0;
}

const MultiPlayerData* MatchServer::Profile(int64_t playerId) const {
  const Client* c = ById(playerId);
  // The pointer leads into the client's entry, so it must not be kept past that player's
  // disconnect.
  return c ? &c->profile : nullptr;
}

bool MatchServer::Deliver(PeerId peer, std::string_view text, net::Delivery d) {
  return host_ && host_->Send(peer, text, d);
}

// A message is the event name, a colon and the payload: event e01 with payload 7 goes out as
// e01:7. An empty payload still has the colon.
void MatchServer::Send(const Client& c, std::string_view event, std::string_view payload, net::Delivery d) {
  std::string text(event);
  text += ':';
  text += payload;
  Deliver(c.peer, text, d);
}

void MatchServer::Disconnect(PeerId peer, net::DisconnectReason reason) {
  if (!host_ || !ByPeer(peer)) return;
  host_->Disconnect(peer, reason);
  // The clean-up is done here without waiting for the host to report it. Should the host report
  // the same peer as well, OnDisconnected finds no client and returns.
  OnDisconnected(peer, reason);
}

size_t MatchServer::connectedCount() const {
  return clients_.size();
}

std::vector<int64_t> MatchServer::LoggedInIds() const {
  std::vector<int64_t> ids;
  for (auto& [p, c] : clients_)
    if (c.id) ids.push_back(c.id);
  // Sorted, so the result does not depend on the order of connections.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool MatchServer::InRoom(int64_t playerId) const {
  return std::find(room_.begin(), room_.end(), playerId) != room_.end();
}

bool MatchServer::InMatch(int64_t playerId) const {
  for (auto& [id, m] : matches_)
    for (auto& r : m.riders)
      if (r.id == playerId && !r.bot && !m.ended) return true;
  return false;
}

void MatchServer::Warn(const Client& c, const std::string& why) {
  LogLine(LogLevel::Warning, "match-server: connection ", c.peer, ": ", why);
}

// ---------------------------------------------------------------- connections

void MatchServer::OnConnected(PeerId p, const std::string& address, int port) {
  // The id stays 0 until login, and Handle takes nothing but a login from such a client.
  Client c;
  c.peer = p;
  clients_[p] = c;
  LogLine(LogLevel::Info, "match-server: connection ", p, " from ", address, ":", port, " up");
}

void MatchServer::OnDisconnected(PeerId p, net::DisconnectReason reason) {
  Client* c = ByPeer(p);
  if (!c) return;
  LogLine(LogLevel::Info, "match-server: connection ", p,
          c->id ? " (player " + std::to_string(c->id) + ")" : "", " down: ", net::ReasonText(reason));
  // The id is copied because it is still needed after the client's entry is erased. Leaving the
  // room and marking the rider gone must come before the erase, as both read the client.
  int64_t id = c->id;
  if (c->where == Client::Where::Room) LeaveRoom(*c);
  if (Match* m = MatchOf(*c))
    if (Rider* r = RiderOf(*m, id)) r->gone = true;
  clients_.erase(p);
  // A rider's loss can complete a match. CheckEnd only marks it as ended, so this loop over
  // matches_ stays valid.
  for (auto& [mid, m] : matches_) CheckEnd(m);
  // Sent after the erase, so the count no longer includes this player.
  if (id) BroadcastOnline();
}

void MatchServer::BroadcastOnline() {
  std::vector<int64_t> ids = LoggedInIds();
  for (auto& [p, c] : clients_)
    if (c.id) Send(c, EventsKey::OnlineClients, std::to_string(ids.size()));
}

// ---------------------------------------------------------------- messages

void MatchServer::OnMessage(PeerId p, std::string text) {
  Client* c = ByPeer(p);
  if (!c) return;
  // Both views point into `text`, so nothing may keep them after this call.
  std::string_view event, payload;
  if (!game::MultiPlayer::SplitMessage(text, event, payload)) {
    Warn(*c, "unknown event or no event name in a message");
    return;
  }
  Receive(p, c->id, event, payload);
}

void MatchServer::Receive(PeerId peer, int64_t, std::string_view event, std::string_view payload) {
  Handle(peer, event, payload);
}

void MatchServer::Handle(PeerId peer, std::string_view event, std::string_view payload) {
  Client* found = ByPeer(peer);
  if (!found) return;
  Client& c = *found;
  if (event == EventsKey::Login) {
    MultiPlayerData d;
    if (!game::FromJson(payload, d)) return Warn(c, "e01 with a malformed profile");
    // A repeated login keeps its id. It replaces the profile and gets the settings again, but the
    // online count is not announced anew.
    bool first = c.id == 0;
    if (first) c.id = nextPlayerId_++;
    // The server's id and bot flag overwrite whatever the profile carried, because riders and
    // clients are looked up by this id. UpdateProfile does the same.
    d.Id = c.id;
    d.IsBot = false;
    c.profile = d;
    Send(c, EventsKey::Login, std::to_string(c.id));
    game::MultiPlayer::Settings s;
    s.MatchMakingWaiteTime = std::chrono::duration_cast<game::MultiPlayer::TimeSpan>(
        std::chrono::duration<double>(o_.matchMakingSeconds));
    s.PingCount = o_.pingCount;
    s.MaxAcceptablePing = o_.maxAcceptablePing;
    Send(c, EventsKey::Settings, game::ToJson(s));
    Send(c, EventsKey::ServerDateTime,
         game::DateTimeText(
             std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())));
    LogLine(LogLevel::Info, "match-server: connection ", c.peer, " logged in as player ", c.id);
    if (first) BroadcastOnline();
    return;
  }
  // Everything below relies on a nonzero id, since the room and the riders store only ids.
  if (c.id == 0) return Warn(c, std::string(event) + " before login");

  if (event == EventsKey::UpdateProfile) {
    MultiPlayerData d;
    if (!game::FromJson(payload, d)) return Warn(c, "e23 with a malformed profile");
    d.Id = c.id;
    d.IsBot = false;
    c.profile = d;
  } else if (event == EventsKey::Ping) {
    Send(c, EventsKey::Pong, "");
  } else if (event == EventsKey::UpdateUserDelay) {
    float v;
    // Written as !(v >= 0) so that NaN, which fails every comparison, is refused too. The upper
    // limit also keeps the later conversion to whole milliseconds within range, at most 60000.
    if (!game::ParseFloatText(payload, v) || !(v >= 0) || v > kLongestDelaySeconds)
      return Warn(c, "e24 is not a delay");
    c.delay = v;
  } else if (event == EventsKey::JoinGame) {
    // Keeps an id from standing in the room twice, which would count one player as two.
    if (c.where == Client::Where::Room) return Warn(c, "e03 while already in the room");
    if (Match* m = MatchOf(c)) {
      // Joining again leaves the race under way (a race against a bot has nobody to end it).
      if (Rider* r = RiderOf(*m, c.id)) r->gone = true;
      LogLine(LogLevel::Info, "match-server: player ", c.id, " left match ", m->id, " to join again");
      // The leaver is already marked gone, so if this ends the match it is sent no GameEnd, and
      // its place is set by the lines below.
      CheckEnd(*m);
    }
    Send(c, EventsKey::JoinGame, "");
    // The wait runs from the first member and later joins do not extend it: with 30 s of
    // matchmaking, a player joining 12 s in is told 18.
    if (room_.empty()) roomOpenedAt_ = Now();
    room_.push_back(c.id);
    c.where = Client::Where::Room;
    double left = std::max(0.0, o_.matchMakingSeconds - (Now() - roomOpenedAt_));
    Send(c, EventsKey::UpdateMatchMakingTime, std::to_string(static_cast<int>(left)));
    RoomChanged();
    // RoomChanged has already told the members about the full room when the match starts. No bot
    // is added on this path.
    if (static_cast<int>(room_.size()) >= o_.roomSize) StartMatch(room_, false);
  } else if (event == EventsKey::CancelMatchMaking) {
    if (c.where != Client::Where::Room) return Warn(c, "e22 outside matchmaking");
    LeaveRoom(c);
    Send(c, EventsKey::MatchMakingCanceled, "");
  } else if (event == EventsKey::UpdatePosition || event == EventsKey::Action || event == EventsKey::Damage ||
             event == EventsKey::EndRace || event == EventsKey::Dead) {
    HandleRace(c, event, payload);
  } else if (event == EventsKey::FrameCallBack) {
    // The answer is only checked for its form; nothing is kept from it.
    uint32_t f;
    if (!game::ParseUIntText(payload, f)) return Warn(c, "e28 is not a frame number");
  } else {
    Warn(c, std::string(event) + " is not an event the server takes");
  }
}

void MatchServer::HandleRace(Client& c, std::string_view event, std::string_view payload) {
  // MatchOf gives null for an ended match too, so messages that arrive after the end take the
  // branch below.
  Match* m = MatchOf(c);
  Rider* r = m ? RiderOf(*m, c.id) : nullptr;
  if (!m || !r) {
    // A finished rider's client keeps sending its state for a few seconds after e15.
    const bool lateState = event == EventsKey::UpdatePosition || event == EventsKey::Action;
    // Dropped without a warning, as this is expected just after a match; later or other race
    // events are warned about.
    if (lateState && c.matchEndedAt >= 0 && Now() - c.matchEndedAt < kLateStateSeconds) return;
    return Warn(c, std::string(event) + " outside a match");
  }
  // The rider's messages are ignored from here on, but Relay still passes the others' messages to
  // it until the match ends.
  if (r->disqualified) return;
  if (event == EventsKey::UpdatePosition) {
    game::MultiPlayerGameState s;
    if (!game::FromJson(payload, s)) return Warn(c, "e09 with a malformed state");
    // The state is parsed and written out again with the sender's own id, so the others cannot
    // receive it under another rider's. The action below is handled the same way.
    s.Id = c.id;
    Relay(*m, c, event, game::ToJson(s));
  } else if (event == EventsKey::Action) {
    game::MultiPlayer::Data::MultiPlayerAction a;
    if (!game::FromJson(payload, a)) return Warn(c, "e10 with a malformed action");
    a.Id = c.id;
    // Continuing clears the death, so the grace period no longer counts towards the end of the
    // match.
    if (a.Action == game::MultiPlayer::Data::Act::Continue) r->dead = false;
    Relay(*m, c, event, game::ToJson(a));
  } else if (event == EventsKey::Damage) {
    HandleDamage(c, *m, *r, payload);
  } else if (event == EventsKey::EndRace) {
    // A repeated finish must not take a second rank.
    if (r->finished) return;
    // Measured on the server's clock from StartMatch, independent of any time the client reports.
    const double took = Now() - m->startedAt;
    const double least = rules_.MinFinishSeconds(m->map);
    if (took < least) {
      // Nobody rides this route that fast: the rider is out of the race, unranked.
      r->disqualified = true;
      LogLine(LogLevel::Warning, "match-server: connection ", c.peer, ": player ", c.id, " finished match ",
              m->id, " after ", took, " s, sooner than the route allows (", least, " s): disqualified");
      CheckEnd(*m);
      return;
    }
    r->finished = true;
    r->dead = false;
    // Ranks count from 1 in the order the finishes are handled, and 0 stays for "unranked".
    r->rank = ++m->finishers;
    // The client's rank counts the riders who finished before it (0 first).
    Send(c, EventsKey::MyRank, std::to_string(r->rank - 1));
    // Comes after MyRank, so the rider is sent its rank before a GameEnd this finish may cause.
    CheckEnd(*m);
  } else {
    // Handle passes on just five race events, so this is Dead. A further one sets the time again
    // and so restarts the grace.
    r->dead = true;
    r->deadAt = Now();
  }
}

void MatchServer::HandleDamage(Client& c, Match& m, Rider& r, std::string_view payload) {
  game::Damage d;
  float v;
  // The payload has two forms: a bare number for the sender's own bike, or a JSON record for a hit
  // on someone else. The number is tried first.
  if (game::ParseFloatText(payload, v)) {
    // Damage the sender's own bike took: it only ever lowers the sender's own hit points.
    if (!std::isfinite(v) || v < 0) return Warn(c, "e20 with a damage value out of bounds");
    // Capped rather than refused: a report of 250 is passed on as 100.
    d = game::Damage{c.id, std::min(v, kBikeHitPoints)};
  } else if (!payload.empty() && payload.front() == '{' && game::FromJson(payload, d)) {
    // A weapon's hit on another rider of this match.
    if (d.UniqueId == c.id) return Warn(c, "e20 with a hit on the sender's own bike");
    if (!RiderOf(m, d.UniqueId)) return Warn(c, "e20 for a rider outside the match");
    if (!std::isfinite(d.DamageValue) || d.DamageValue <= 0 || d.DamageValue > rules_.topWeaponDamage)
      return Warn(c, "e20 with a hit out of bounds (" + game::FloatText(d.DamageValue) + ")");
    // The budget is tried last, so a hit refused by the checks above does not use up a strike.
    if (!r.strikes.Take(Now(), rules_.strikeSeconds))
      return Warn(c, "e20 hits come faster than a weapon strikes");
  } else {
    return Warn(c, "e20 is neither a damage value nor a Damage record");
  }
  // Both forms go out as a record: a bare 30 from player 7 is relayed as 30 damage to rider 7. The
  // server itself keeps no hit points.
  Relay(m, c, game::MultiPlayer::EventsKey::Damage, game::ToJson(d));
}

void MatchServer::LeaveRoom(Client& c) {
  // Removed before RoomChanged, so the new count is right and the leaver gets no update. The
  // opening time stays as it is for those still waiting.
  room_.erase(std::remove(room_.begin(), room_.end(), c.id), room_.end());
  c.where = Client::Where::Menu;
  RoomChanged();
}

void MatchServer::RoomChanged() {
  // Members present over room size, such as "2/4".
  std::string text = std::to_string(room_.size()) + "/" + std::to_string(o_.roomSize);
  for (int64_t id : room_)
    if (Client* c = ById(id)) {
      Send(*c, EventsKey::UpdateMatchMakingUsersData, text);
      Send(*c, EventsKey::MatchMakingGameIsReady, "False");
    }
}

// ---------------------------------------------------------------- matches

MatchServer::Match* MatchServer::MatchOf(const Client& c) {
  // Callers can treat null as "not racing": it covers a client outside a match, an erased match
  // and an ended one.
  if (c.where != Client::Where::Match) return nullptr;
  auto it = matches_.find(c.match);
  return it == matches_.end() || it->second.ended ? nullptr : &it->second;
}

MatchServer::Rider* MatchServer::RiderOf(Match& m, int64_t id) {
  for (auto& r : m.riders)
    if (r.id == id) return &r;
  return nullptr;
}

void MatchServer::StartMatch(std::vector<int64_t> humans, bool withBot) {
  // `humans` is taken by value because a caller passes room_ itself, which shrinks in this loop.
  for (int64_t id : humans) room_.erase(std::remove(room_.begin(), room_.end(), id), room_.end());
  Match m;
  m.id = nextMatch_++;
  m.startedAt = Now();
  m.nextFrameCallBack = m.startedAt + o_.frameCallBackSeconds;
  m.map.LocationIndex = o_.location ? *o_.location : std::uniform_int_distribution<int>(0, 3)(rng_);
  // The upper bound stays below the int32 maximum of 2147483647.
  m.map.MultiplayerSeed = o_.seed ? *o_.seed : std::uniform_int_distribution<int32_t>(1, 2000000000)(rng_);
  m.map.Difficulty = o_.difficulty;
  m.map.Reward = o_.reward;
  std::vector<MultiPlayerData> profiles;
  for (int64_t id : humans) {
    Client* c = ById(id);
    // Riders and profiles are added together, so an id without a client is in neither list.
    if (!c) continue;
    Rider r;
    r.id = id;
    m.riders.push_back(r);
    profiles.push_back(c->profile);
  }
  if (withBot) {
    MultiPlayerData bot;
    // Bots have their own counter, yet riders are found by id alone, so bot ids must never overlap
    // player ids.
    bot.Id = nextBotId_++;
    std::uniform_int_distribution<int> pick(0, 2);
    bot.CharacterId = pick(rng_);
    bot.MotorId = pick(rng_);
    bot.WeaponId = pick(rng_);
    bot.Name = "Bot_" + std::to_string(std::uniform_int_distribution<int>(1000, 9998)(rng_));
    // The bot takes the level of the first human in the match.
    bot.XpLevel = profiles.empty() ? 1 : profiles.front().XpLevel;
    bot.IsBot = true;
    Rider r;
    r.id = bot.Id;
    r.bot = true;
    m.riders.push_back(r);
    profiles.push_back(bot);
  }
  // Every client gets this same list, itself included; a bot comes last.
  std::vector<int64_t> order;
  for (auto& r : m.riders) order.push_back(r.id);
  std::map<int64_t, uint32_t> delays;
  for (auto& p : profiles) {
    Client* c = p.IsBot ? nullptr : ById(p.Id);
    // Whole milliseconds, so 0.25 s becomes 250 and is divided back to 0.25 for MultiPlayerDelay.
    // A bot has no delay.
    delays[p.Id] = c ? static_cast<uint32_t>(c->delay * 1000.f) : 0u;
  }
  // A second pass, because each client is sent the profiles and delays of all the others, which
  // must be complete first.
  for (auto& r : m.riders) {
    Client* c = r.bot ? nullptr : ById(r.id);
    if (!c) continue;
    c->where = Client::Where::Match;
    c->match = m.id;
    Send(*c, EventsKey::MatchMakingGameIsReady, "True");
    std::vector<MultiPlayerData> others;
    for (auto& p : profiles)
      if (p.Id != r.id) others.push_back(p);
    Send(*c, EventsKey::MultiPlayersData, game::PlayerDataListJson(others));
    Send(*c, EventsKey::PlayerPosition, game::IdListJson(order));
    Send(*c, EventsKey::GameReady, game::ToJson(m.map));
    for (auto& p : others)
      Send(*c, EventsKey::MultiPlayerDelay,
           game::ToJson(game::MultiPlayerDelay{p.Id, delays[p.Id] / 1000.f}));
    Send(*c, EventsKey::UsersDelay, game::UsersDelayJson(delays));
  }
  std::string ids;
  for (int64_t id : order) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  LogLine(LogLevel::Info, "match-server: match ", m.id, " started: riders [", ids, "]",
          withBot ? " with a bot" : "", ", location ", m.map.LocationIndex, ", seed ", m.map.MultiplayerSeed);
  ++matchesStarted_;
  // The match can be found by MatchOf only from here on. `m` is moved from, so nothing may read it
  // after this line.
  matches_[m.id] = std::move(m);
}

void MatchServer::Relay(Match& m, const Client& from, std::string_view event, const std::string& payload) {
  for (auto& r : m.riders) {
    // A gone rider may still be connected, having joined again, so the flag is needed to keep the
    // old race's messages from it. Finished and disqualified riders still receive them.
    if (r.bot || r.gone || r.id == from.id) continue;
    if (Client* c = ById(r.id)) Send(*c, event, payload);
  }
}

void MatchServer::CheckEnd(Match& m) {
  if (m.ended) return;
  double now = Now();
  bool allDone = true;
  for (auto& r : m.riders) {
    // Bots never hold a match open: once the humans are done it ends.
    if (r.bot) continue;
    // A death counts only after the grace: with 10 s, a rider who died 6 s ago still keeps the
    // match running, as it may continue.
    bool out = r.finished || r.gone || r.disqualified || (r.dead && now - r.deadAt >= o_.deadGraceSeconds);
    if (!out) allDone = false;
  }
  if (allDone) return EndMatch(m, "every rider is done");
  if (now - m.startedAt >= o_.raceTimeLimitSeconds) EndMatch(m, "time limit");
}

void MatchServer::EndMatch(Match& m, const char* why) {
  // Set first and never cleared: MatchOf and CheckEnd skip the match from now on, and Poll erases
  // it.
  m.ended = true;
  std::string ranks;
  for (auto& r : m.riders) {
    if (r.bot) continue;
    // For the log alone: "3=1, 5=-" means player 3 came first and player 5 has no rank.
    ranks +=
        (ranks.empty() ? "" : ", ") + std::to_string(r.id) + "=" + (r.rank ? std::to_string(r.rank) : "-");
    // A gone rider may already be in the room or another match, so its place must not be reset
    // here.
    Client* c = r.gone ? nullptr : ById(r.id);
    if (!c) continue;
    Send(*c, EventsKey::GameEnd, "");
    c->where = Client::Where::Menu;
    c->match = 0;
    // Opens the short window in which HandleRace quietly drops this client's late state.
    c->matchEndedAt = Now();
  }
  ++matchesEnded_;
  LogLine(LogLevel::Info, "match-server: match ", m.id, " ended (", why, "): ranks ", ranks);
}

}  // namespace matchhost
