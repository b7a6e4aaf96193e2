/*
 * Puts test controls in front of the base match server and hands on to it whatever they let
 * through. An incoming message is recorded before the silence and drop checks; an outgoing one is
 * stopped by silence first, then parsed for the latest map and start order. The engine system at
 * the end owns and starts one such server.
 */
#include "tests/servers/match/MatchServer.h"

#include "multiplayer/match/MatchEvents.h"
#include "platform/core/Log.h"

namespace matchserver {

using game::MultiPlayer::EventsKey;
namespace net = platform::net;

namespace {
// Enough for any test's conversation; a flood test's messages beyond it are not kept.
constexpr size_t kInboxLimit = 200000;
}  // namespace

MatchServer::MatchServer(MatchServerOptions options, std::function<double()> clock)
    : matchhost::MatchServer(std::move(options)), clock_(std::move(clock)) {}

double MatchServer::Now() const {
  return clock_ ? clock_() : matchhost::MatchServer::Now();
}

void MatchServer::Poll() {
  if (!frozen_) matchhost::MatchServer::Poll();
}

void MatchServer::Flush() {
  if (!frozen_) matchhost::MatchServer::Flush();
}

void MatchServer::set_key(std::string key) {
  if (host()) host()->set_key(std::move(key));
}

// Messages that silence or the drop set then discards are in the inbox too, so Count also sees
// what the server did not act on. A full inbox ends only the recording, not the handling.
void MatchServer::Receive(PeerId peer, int64_t playerId, std::string_view event, std::string_view payload) {
  if (inbox_.size() < kInboxLimit) inbox_.push_back({playerId, std::string(event), std::string(payload)});
  if (silent_ || dropEvents_.count(std::string(event))) return;
  matchhost::MatchServer::Receive(peer, playerId, event, payload);
}

bool MatchServer::Deliver(PeerId peer, std::string_view text, net::Delivery delivery) {
  if (silent_) return false;
  std::string_view event, payload;
  // A payload that does not parse leaves the earlier map or order in place.
  if (game::MultiPlayer::SplitMessage(text, event, payload)) {
    game::Map map;
    std::vector<int64_t> order;
    if (event == EventsKey::GameReady && game::FromJson(payload, map)) lastMap_ = map;
    if (event == EventsKey::PlayerPosition && game::ParseIdList(payload, order)) lastStartOrder_ = order;
  }
  return matchhost::MatchServer::Deliver(peer, text, delivery);
}

// Writes to the host directly and not through Deliver, so a silent server can still send this, and
// lastMap_ and lastStartOrder_ do not follow it.
bool MatchServer::SendTo(int64_t playerId, std::string_view eventName, std::string_view payload) {
  PeerId p = PeerOf(playerId);
  if (!p || !host()) return false;
  std::string text(eventName);
  text += ':';
  text += payload;
  return host()->Send(p, text, net::Delivery::ReliableOrdered);
}

bool MatchServer::SendRawTo(int64_t playerId, std::string_view bytes) {
  PeerId p = PeerOf(playerId);
  return p && host() && host()->SendRaw(p, bytes, net::Delivery::ReliableOrdered);
}

void MatchServer::Kick(int64_t playerId) {
  if (PeerId p = PeerOf(playerId)) Disconnect(p, net::DisconnectReason::Kicked);
}

void MatchServer::KickAll() {
  for (int64_t id : LoggedInIds()) Kick(id);
}

int MatchServer::Count(std::string_view event, int64_t playerId) const {
  int n = 0;
  for (auto& in : inbox_)
    if (in.event == event && (playerId == 0 || in.playerId == playerId)) ++n;
  return n;
}

MatchServerSystem::MatchServerSystem(MatchServerOptions options) {
  // Looks the engine up at each call instead of holding a pointer, and reads 0 while none is
  // current.
  server_ = std::make_unique<MatchServer>(std::move(options), [] {
    platform::Engine* e = platform::Engine::Current();
    return e ? e->time().realtime : 0.0;
  });
  if (!server_->Start()) platform::Log::Error("match-server: could not start");
}

}  // namespace matchserver
