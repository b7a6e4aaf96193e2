// Floods of connection attempts leave room for real players: the match server runs on its own
// (polled here on the real clock) while a flood comes from other loopback addresses, and a real
// player on 127.0.0.1 must still log in within a few seconds. Every flood is bounded in count
// and time and goes only to 127.0.0.1.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// A socket that sends the library's connect command, each with a new connection id, as a
// flooder would: it never answers, so each attempt would hold a slot until it timed out.
class ConnectFlood {
 public:
  ConnectFlood(const char* from, int port) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    to_.sin_family = AF_INET;
    to_.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to_.sin_addr);
  }
  ~ConnectFlood() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  void Send(int count) {
    for (int i = 0; i < count; ++i) {
      unsigned char packet[sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect)] = {};
      ENetProtocolHeader header{};
      header.peerID = htons(static_cast<uint16_t>(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} |
                                                  int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME}));
      header.sentTime = htons(static_cast<uint16_t>(sent_));
      ENetProtocolConnect c{};
      c.header.command = static_cast<enet_uint8>(int{ENET_PROTOCOL_COMMAND_CONNECT} |
                                                 int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
      c.header.channelID = 0xFF;
      c.header.reliableSequenceNumber = htons(1);
      c.incomingSessionID = c.outgoingSessionID = 0xFF;
      c.mtu = htonl(1400);
      c.windowSize = htonl(32768);
      c.channelCount = htonl(3);
      c.packetThrottleInterval = htonl(5000);
      c.packetThrottleAcceleration = c.packetThrottleDeceleration = htonl(2);
      c.connectID = htonl(0x5EED0000u + static_cast<uint32_t>(sent_++));
      std::memcpy(packet, &header, sizeof header);
      std::memcpy(packet + sizeof header, &c, sizeof c);
      sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
    }
  }
  int sent() const { return sent_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
  sockaddr_in to_{};
  int sent_ = 0;
};

// Clients that finish the handshake and never present the key, from one address each; a
// dropped one connects again at once.
class KeylessClients {
 public:
  KeylessClients(const std::vector<const char*>& from, int perAddress, int port) {
    enet_initialize();
    for (const char* address : from) {
      ENetAddress local{};
      enet_address_set_host_ip(&local, address);
      ENetHost* h = enet_host_create(&local, static_cast<size_t>(perAddress), 3, 0, 0);
      if (!h) continue;
      hosts_.push_back(h);
      for (int i = 0; i < perAddress; ++i) Connect(h, port);
    }
    port_ = port;
  }
  ~KeylessClients() {
    for (ENetHost* h : hosts_) enet_host_destroy(h);
  }
  size_t hosts() const { return hosts_.size(); }
  void Poll() {
    for (ENetHost* h : hosts_) {
      ENetEvent ev;
      while (enet_host_service(h, &ev, 0) > 0) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        if (ev.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT && attempts_ < kMaxAttempts) Connect(h, port_);
      }
    }
  }
  int connected() const { return connected_; }

 private:
  static constexpr int kMaxAttempts = 2000;
  void Connect(ENetHost* h, int port) {
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = static_cast<enet_uint16>(port);
    if (ENetPeer* p = enet_host_connect(h, &server, 3, 0)) {
      enet_peer_timeout(p, 0, 2000, 4000);
      ++attempts_;
    }
  }
  std::vector<ENetHost*> hosts_;
  int port_ = 0;
  int connected_ = 0;
  int attempts_ = 0;
};

struct Flood {
  const char* what;
  // Starts the flood on `port`; the step is called every round while the player tries.
  std::function<std::function<void()>(int port)> start;
};

TEST(ServerFloodTest, AFloodOfConnectionAttemptsLeavesRoomForARealPlayer) {
  std::shared_ptr<ConnectFlood> raw;
  std::shared_ptr<KeylessClients> keyless;
  const Flood floods[] = {
      {"connect packets from one socket, a burst and then 200 a second",
       [&](int port) -> std::function<void()> {
         raw = std::make_shared<ConnectFlood>("127.0.0.2", port);
         EXPECT_TRUE(raw->ok());
         raw->Send(3000);
         return [&] {
           if (raw->sent() < 6000) raw->Send(1);
         };
       }},
      {"70 clients from one address that never present the key",
       [&](int port) -> std::function<void()> {
         keyless = std::make_shared<KeylessClients>(std::vector<const char*>{"127.0.0.3"}, 70, port);
         EXPECT_EQ(keyless->hosts(), 1u);
         return [&] { keyless->Poll(); };
       }},
      {"clients without the key from four addresses, more than every slot",
       [&](int port) -> std::function<void()> {
         keyless = std::make_shared<KeylessClients>(
             std::vector<const char*>{"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}, 20, port);
         EXPECT_EQ(keyless->hosts(), 4u);
         return [&] { keyless->Poll(); };
       }},
  };
  for (const Flood& flood : floods) {
    SCOPED_TRACE(flood.what);
    matchhost::MatchServer server;
    ASSERT_TRUE(server.Start());
    std::function<void()> step = flood.start(server.port());
    // The flood has its head start: the server takes it in first.
    for (int i = 0; i < 50; ++i) {
      step();
      server.Poll();
      server.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    matchserver::MatchTestClient player("Ann");
    ASSERT_TRUE(player.Connect(server.port()));
    // A real client is in within a round trip or two; a server that keeps a flooder's
    // attempts until their key wait (5 s) or their time-out shuts it out for longer.
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (!player.playerId && Clock::now() < end) {
      step();
      server.Poll();
      server.Flush();
      player.Poll();
      if (player.down) {
        player.down = false;
        ASSERT_TRUE(player.Connect(server.port()));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(player.playerId, 0) << "the real player was shut out";
    EXPECT_EQ(server.LoggedInIds().size(), player.playerId ? 1u : 0u);
    raw.reset();
    keyless.reset();
  }
}

}  // namespace
