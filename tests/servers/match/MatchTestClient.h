#pragma once
// A bare rider for tests: a UDP connection that logs in with a profile and records every
// message the match server sends it. Tests use it as the other riders beside the game's own
// client (whose state is process-wide, so there is only one). While an engine is current it
// is polled in the frame's network-poll step; otherwise call Poll() yourself.
//
//   matchserver::MatchTestClient bob("Bob");
//   bob.Connect(server.port());
//   engine.RunUntil([&] { return bob.playerId != 0; });
//   bob.Send("e03", "");
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/net/Udp.h"

namespace matchserver {

class MatchTestClient {
 public:
  struct Message {
    std::string event, payload;
  };
  explicit MatchTestClient(std::string name, std::string key = "", platform::net::UdpLimits limits = {})
      : key_(std::move(key)) {
    profile.Name = std::move(name);
    platform::net::UdpClientConnection::Events ev;
    ev.connected = [this](const std::string&, int) {
      up = true;
      // Logs in as the game does when its connection comes up.
      Send(game::MultiPlayer::EventsKey::Login, game::ToJson(profile));
    };
    ev.disconnected = [this](platform::net::DisconnectReason r) {
      up = false;
      down = true;
      reason = r;
    };
    ev.received = [this](std::string text) {
      std::string_view e, p;
      if (!game::MultiPlayer::SplitMessage(text, e, p)) return;
      got.push_back({std::string(e), std::string(p)});
      int64_t id;
      if (e == game::MultiPlayer::EventsKey::Login && game::ParseInt64Text(p, id)) playerId = id;
    };
    conn_ = std::make_unique<platform::net::UdpClientConnection>(std::move(ev), limits);
  }

  // Its handlers hold `this`: it stays where it was made.
  MatchTestClient(const MatchTestClient&) = delete;
  MatchTestClient& operator=(const MatchTestClient&) = delete;

  bool Connect(int port, const std::string& host = "127.0.0.1") {
    std::string key = key_;
    if (key.empty()) {
      const char* k = std::getenv("NITROLANE_MATCH_KEY");
      key = k && *k ? k : "nitrolane-mp-key";
    }
    return conn_->Connect(host, port, key);
  }
  bool Send(std::string_view event, std::string_view payload,
            platform::net::Delivery d = platform::net::Delivery::ReliableOrdered) {
    std::string text(event);
    text += ':';
    text += payload;
    return conn_->Send(text, d);
  }
  void Poll() {
    conn_->Poll();
    conn_->Flush();
  }
  void Close() { conn_->DisconnectAll(); }

  int Count(std::string_view event) const {
    return static_cast<int>(
        std::count_if(got.begin(), got.end(), [&](const Message& m) { return m.event == event; }));
  }
  // The payload of the last message of `event`; empty when none came.
  std::string Last(std::string_view event) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->event == event) return it->payload;
    return {};
  }

  game::MultiPlayerData profile;
  int64_t playerId = 0;
  bool up = false, down = false;
  platform::net::DisconnectReason reason{};
  std::vector<Message> got;

 private:
  std::string key_;
  std::unique_ptr<platform::net::UdpClientConnection> conn_;
};

}  // namespace matchserver
