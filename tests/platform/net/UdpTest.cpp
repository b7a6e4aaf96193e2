// Reliable UDP over real sockets on 127.0.0.1: the key check, the three deliveries, the
// message form and its refusals, and the reasons a connection goes down.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/Udp.h"
#include "platform/net/UdpMessage.h"

using namespace platform;
using namespace platform::net;

namespace {

// A server and a client on loopback, each recording its events.
struct Pair {
  // The lists are declared before the server and client, so they are destroyed after them and the
  // callbacks never outlive what they write to. The callbacks capture this, so a Pair must stay
  // where it was built.
  std::vector<std::string> serverGot, clientGot;
  // Ids of peers whose key was accepted; tests use the first one to address the client from the
  // server.
  std::vector<UdpServerHost::PeerId> accepted;
  std::vector<DisconnectReason> clientDown, serverDown;
  // True between the client's connected and disconnected events, unlike the lists, which only
  // grow.
  bool clientUp = false;
  UdpLimits limits;
  std::unique_ptr<UdpServerHost> server;
  std::unique_ptr<UdpClientConnection> client;

  // Starts the server but only creates the client; connecting is a separate step, so tests can use
  // another key or replace the client first.
  explicit Pair(UdpLimits l = {}) : limits(l) {
    UdpServerHost::Events se;
    se.connected = [this](UdpServerHost::PeerId p, const std::string&, int) { accepted.push_back(p); };
    se.disconnected = [this](UdpServerHost::PeerId, DisconnectReason r) { serverDown.push_back(r); };
    se.received = [this](UdpServerHost::PeerId, std::string t) { serverGot.push_back(std::move(t)); };
    server = std::make_unique<UdpServerHost>("0123456789abcdef", std::move(se), limits);
    // Port 0 lets the system pick a free port, which is read back through port(). EXPECT is used
    // because gtest's ASSERT macros cannot return from a constructor.
    EXPECT_TRUE(server->Listen("127.0.0.1", 0));
    EXPECT_GT(server->port(), 0);
    MakeClient();
  }
  void MakeClient() {
    UdpClientConnection::Events ce;
    ce.connected = [this](const std::string&, int) { clientUp = true; };
    ce.disconnected = [this](DisconnectReason r) {
      clientUp = false;
      clientDown.push_back(r);
    };
    ce.received = [this](std::string t) { clientGot.push_back(std::move(t)); };
    client = std::make_unique<UdpClientConnection>(std::move(ce), limits);
  }
  // Runs both ends by turns on one thread. The null checks let a test take the server away and go
  // on pumping the client.
  void Pump() {
    if (server) server->Poll();
    if (client) client->Poll();
    if (server) server->Flush();
    if (client) client->Flush();
  }
  // Pumps in real time until done() holds, checking it after each round, and returns false when
  // the time runs out. Callbacks run inside these rounds, so the test and its handlers need no
  // locking.
  bool PumpUntil(const std::function<bool()>& done, int ms = 4000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // A true result from the client's Connect only means that the attempt has begun. The wait covers
  // both sides, so accepted[0] is valid once this returns true.
  bool Connect(const std::string& key = "0123456789abcdef") {
    EXPECT_TRUE(client->Connect("127.0.0.1", server->port(), key));
    return PumpUntil([&] { return clientUp && !accepted.empty(); });
  }
};

}  // namespace

// A message is a four-byte count, lowest byte first, followed by that many bytes of UTF-8 text.
TEST(UdpMessage, EncodesAsCountThenBytesAndRefusesBadPackets) {
  EXPECT_EQ(EncodeMessage(""), std::string("\0\0\0\0", 4));
  // Five characters give the count 05 00 00 00 and nine bytes in all. The explicit length is
  // needed because the zero bytes would otherwise end the string.
  EXPECT_EQ(EncodeMessage("e14:2"), std::string("\x05\0\0\0e14:2", 9));
  std::string out = "untouched", why;
  std::string good = EncodeMessage("e07:{\"LI\":1}");
  ASSERT_TRUE(DecodeMessage(reinterpret_cast<const uint8_t*>(good.data()), good.size(), out, why));
  EXPECT_EQ(out, "e07:{\"LI\":1}");

  // The huge count guards against overflow: 4294967295 + 4 wraps to 3 in 32 bits and would seem to
  // fit six bytes. Its literal is split so that "e1" is not read as part of the last hex escape.
  // In the UTF-8 cases, C3 is not followed by a continuation byte, and C0 AF is a two-byte form of
  // "/".
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"shorter than a count", std::string("\x01\0", 2)},
      {"count larger than the message", std::string("\x09\0\0\0e14:2", 9)},
      {"huge count", std::string("\xff\xff\xff\xff"
                                 "e1",
                                 6)},
      {"bytes after the string", std::string("\x03\0\0\0e14:2", 9)},
      {"not UTF-8", std::string("\x03\0\0\0e\xc3(", 7)},
      {"overlong UTF-8", std::string("\x02\0\0\0\xc0\xaf", 6)},
  };
  for (auto& c : cases) {
    out = "untouched";
    EXPECT_FALSE(DecodeMessage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out, why))
        << c.name;
    // A refused packet must leave the output as it was and give a reason.
    EXPECT_EQ(out, "untouched") << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(Udp, RightKeyConnectsAndAllThreeDeliveriesArriveBothWays) {
  Pair p;
  ASSERT_TRUE(p.Connect());
  EXPECT_EQ(p.server->acceptedCount(), 1u);
  // The key itself is not handed to the server's game code.
  ASSERT_TRUE(p.PumpUntil([&] { return true; }));
  // The key travels as the first message but is used up by the check, so the received event does
  // not fire for it.
  EXPECT_TRUE(p.serverGot.empty());

  EXPECT_TRUE(p.client->Send("e01:{\"N\":\"a:b\"}", Delivery::ReliableOrdered));
  EXPECT_TRUE(p.client->Send("e26:", Delivery::Sequenced));
  EXPECT_TRUE(p.client->Send("e28:5", Delivery::Unreliable));
  ASSERT_TRUE(p.PumpUntil([&] { return p.serverGot.size() == 3; }));
  EXPECT_EQ(p.serverGot[0], "e01:{\"N\":\"a:b\"}");
  // The other two deliveries are looked up anywhere in the list, since their order relative to
  // each other is not promised.
  EXPECT_NE(std::find(p.serverGot.begin(), p.serverGot.end(), "e26:"), p.serverGot.end());
  EXPECT_NE(std::find(p.serverGot.begin(), p.serverGot.end(), "e28:5"), p.serverGot.end());

  // Reliable ordered keeps its order over a burst.
  for (int i = 0; i < 200; ++i)
    EXPECT_TRUE(p.server->Send(p.accepted[0], "e09:" + std::to_string(i), Delivery::ReliableOrdered));
  EXPECT_TRUE(p.server->Send(p.accepted[0], "", Delivery::Unreliable));
  // 200 numbered messages plus the empty one, which is a valid message and must not be swallowed.
  ASSERT_TRUE(p.PumpUntil([&] { return p.clientGot.size() == 201; }));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(p.clientGot[i], "e09:" + std::to_string(i));
  EXPECT_EQ(p.clientGot[200], "");
}

TEST(Udp, WrongKeyIsDisconnectedWithItsReason) {
  LogCapture log;
  Pair p;
  // The wrong key is not noticed here: Connect succeeds, and the refusal arrives later as a
  // disconnect with its reason.
  EXPECT_TRUE(p.client->Connect("127.0.0.1", p.server->port(), "not-the-key"));
  ASSERT_TRUE(p.PumpUntil([&] { return !p.clientDown.empty(); }));
  EXPECT_EQ(p.clientDown[0], DisconnectReason::WrongKey);
  // The server's connected event fires only after the key check, so a refused peer never shows up
  // as accepted.
  EXPECT_TRUE(p.accepted.empty());
  EXPECT_EQ(p.server->refusedCount(), 1);
  EXPECT_EQ(p.server->acceptedCount(), 0u);
  EXPECT_TRUE(log.Contains("refused: wrong connection key", LogLevel::Warning));
  EXPECT_FALSE(log.Contains("not-the-key"));  // keys stay out of the log
  EXPECT_STREQ(ReasonText(DisconnectReason::WrongKey), "ConnectionRejected: wrong connection key");
}

TEST(Udp, MalformedPacketsAreDroppedAndTheConnectionStays) {
  LogCapture log;
  Pair p;
  ASSERT_TRUE(p.Connect());
  // SendRaw adds no count of its own, so the test can write a false one: 0x50 promises 80 bytes
  // and only 4 follow.
  EXPECT_TRUE(p.client->SendRaw(std::string("\x50\0\0\0e09:", 8), Delivery::ReliableOrdered));
  // Sent in order after the bad packet, so its arrival proves that the bad one was already handled
  // and did not end the connection.
  EXPECT_TRUE(p.client->Send("e25:", Delivery::ReliableOrdered));
  ASSERT_TRUE(p.PumpUntil([&] { return !p.serverGot.empty(); }));
  EXPECT_EQ(p.serverGot, std::vector<std::string>{"e25:"});
  EXPECT_TRUE(log.Contains("larger than the message", LogLevel::Warning));
  EXPECT_EQ(p.server->acceptedCount(), 1u);

  // The same check in the other direction, with a single byte that is too short to hold a count.
  EXPECT_TRUE(p.server->SendRaw(p.accepted[0], "\x01", Delivery::ReliableOrdered));
  EXPECT_TRUE(p.server->Send(p.accepted[0], "e12:", Delivery::ReliableOrdered));
  ASSERT_TRUE(p.PumpUntil([&] { return !p.clientGot.empty(); }));
  EXPECT_EQ(p.clientGot, std::vector<std::string>{"e12:"});
  EXPECT_TRUE(p.clientUp);
}

TEST(Udp, MessagesOverThePacketLimitAreRefused) {
  LogCapture log;
  UdpLimits l;
  l.maxPacketBytes = 1024;
  Pair p(l);
  ASSERT_TRUE(p.Connect());
  // Send refuses this at once on the client, so nothing of it reaches the server. The 1000 byte
  // message below fits even with its four-byte count.
  EXPECT_FALSE(p.client->Send(std::string(2000, 'x'), Delivery::ReliableOrdered));
  EXPECT_TRUE(log.Contains("over the 1024 byte limit", LogLevel::Error));
  EXPECT_TRUE(p.client->Send(std::string(1000, 'y'), Delivery::ReliableOrdered));
  ASSERT_TRUE(p.PumpUntil([&] { return !p.serverGot.empty(); }));
  EXPECT_EQ(p.serverGot[0].size(), 1000u);
}

TEST(Udp, ReasonsOfADrop) {
  UdpLimits l;
  // Short limits keep the real waits in the cases below to well under the 5 seconds they allow.
  l.timeoutMinimumMs = 200;
  l.timeoutMaximumMs = 600;
  l.keyWaitMs = 300;
  {
    // Kicked by the server.
    Pair p(l);
    ASSERT_TRUE(p.Connect());
    p.server->Disconnect(p.accepted[0], DisconnectReason::Kicked);
    ASSERT_TRUE(p.PumpUntil([&] { return !p.clientDown.empty(); }));
    EXPECT_EQ(p.clientDown[0], DisconnectReason::Kicked);
  }
  {
    // The client closes: the server hears it; the client's own event says so too.
    Pair p(l);
    ASSERT_TRUE(p.Connect());
    p.client->DisconnectAll();
    // Each side learns of the close through its own event and with a different reason, so both are
    // awaited.
    ASSERT_TRUE(p.PumpUntil([&] { return !p.serverDown.empty() && !p.clientDown.empty(); }));
    EXPECT_EQ(p.serverDown[0], DisconnectReason::RemoteClose);
    EXPECT_EQ(p.clientDown[0], DisconnectReason::LocalClose);
  }
  {
    // The server stops answering altogether: the client times out.
    Pair p(l);
    ASSERT_TRUE(p.Connect());
    // release() empties the pointer without destroying the host. Pump then skips it, its socket
    // stays open and the client meets silence instead of a goodbye. The test owns the host from
    // here and deletes it below.
    UdpServerHost* frozen = p.server.release();  // not polled any more
    ASSERT_TRUE(p.PumpUntil([&] { return !p.clientDown.empty(); }, 5000));
    EXPECT_EQ(p.clientDown[0], DisconnectReason::Timeout);
    delete frozen;
  }
  {
    // Nobody listens: the attempt fails.
    Pair p(l);
    // Read before the server is destroyed, because the next line frees the port.
    int port = p.server->port();
    p.server.reset();
    EXPECT_TRUE(p.client->Connect("127.0.0.1", port, "0123456789abcdef"));
    ASSERT_TRUE(p.PumpUntil([&] { return !p.clientDown.empty(); }, 5000));
    // An attempt that was never answered is reported as failed, not as the Timeout of an
    // established connection.
    EXPECT_EQ(p.clientDown[0], DisconnectReason::ConnectionFailed);
  }
  {
    // A connection that never presents a key is dropped by the server.
    LogCapture log;
    Pair p(l);
    // Pair's own client is replaced by one whose handler records into this block's variables.
    p.client.reset();
    UdpClientConnection::Events none;
    bool down = false;
    DisconnectReason why{};
    none.disconnected = [&](DisconnectReason r) {
      down = true;
      why = r;
    };
    // A key over the packet limit never leaves the client, so the server waits for one in vain.
    p.client = std::make_unique<UdpClientConnection>(std::move(none), l);
    EXPECT_TRUE(p.client->Connect("127.0.0.1", p.server->port(), std::string(l.maxPacketBytes, 'k')));
    ASSERT_TRUE(p.PumpUntil([&] { return down; }, 5000));
    EXPECT_EQ(why, DisconnectReason::KeyTimeout);
  }
}

TEST(Udp, BadEndpointsAreRefusedAtOnce) {
  LogCapture log;
  UdpClientConnection c({});
  // Ports run from 1 to 65535. Both calls fail straight away, with no event to wait for, and the
  // Send below fails because there is no connection.
  EXPECT_FALSE(c.Connect("127.0.0.1", 0, "k"));
  EXPECT_FALSE(c.Connect("127.0.0.1", 70000, "k"));
  EXPECT_FALSE(c.Send("e25:", Delivery::ReliableOrdered));
  EXPECT_FALSE(c.connected());
}

// The time a peer may wait without a key depends on how many of the four waiting slots are taken.
// It runs from 4000 ms down towards 200 ms.
TEST(Udp, TheKeyWaitShrinksAsPeersWithoutAKeyFillTheirSlots) {
  UdpLimits l;
  l.maxWaiting = 4;
  l.keyWaitMs = 4000;
  l.keyWaitMinMs = 200;
  for (int waiting : {1, 4}) {
    SCOPED_TRACE(std::to_string(waiting) + " peers without a key");
    Pair p(l);
    // Keys over the packet limit never leave their clients.
    std::vector<std::unique_ptr<UdpClientConnection>> keyless;
    std::vector<DisconnectReason> down;
    for (int i = 0; i < waiting; ++i) {
      UdpClientConnection::Events ev;
      ev.disconnected = [&](DisconnectReason r) { down.push_back(r); };
      keyless.push_back(std::make_unique<UdpClientConnection>(std::move(ev), l));
      ASSERT_TRUE(keyless.back()->Connect("127.0.0.1", p.server->port(), std::string(l.maxPacketBytes, 'k')));
    }
    // Serves as both pump and condition: Pair polls only its own client, so the keyless ones are
    // polled here each round.
    auto pumpAll = [&] {
      for (auto& k : keyless) k->Poll();
      return down.size() == keyless.size();
    };
    // One slot of four is taken, so nobody may be dropped within 1500 ms. In the other case all
    // four must go within 3500 ms, which is less than the full 4000 ms wait and so proves that it
    // shrank.
    if (waiting == 1) {
      // Plenty of waiting slots: the whole wait.
      EXPECT_FALSE(p.PumpUntil(pumpAll, 1500));
      EXPECT_TRUE(down.empty());
    } else {
      // Every waiting slot taken: they go long before the full wait, told why.
      ASSERT_TRUE(p.PumpUntil(pumpAll, 3500));
      for (DisconnectReason r : down) EXPECT_EQ(r, DisconnectReason::KeyTimeout);
    }
    // A client with the key gets in either way.
    EXPECT_TRUE(p.Connect());
  }
}
