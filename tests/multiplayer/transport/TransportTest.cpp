// The game's UDP client and dispatcher against the match server on 127.0.0.1: connecting
// with the key, logging in when the connection comes up, the reconnect check, the handler
// table and the per-frame dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/utility/GameHooks.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/multiplayer/transport/TransportFixture.h"

using game::MultiPlayer::EventsKey;
using Status = game::UDPClient::ConnectingStatus;

namespace game::fixture {
namespace {

class TransportTest : public TransportFixture {
 protected:
  int connectResults = 0, disconnectedHooks = 0;
  int64_t playerId = 0;

  // What the match controller does with the connection: logs in when it comes up and keeps
  // the id it gets back.
  void StandInController() {
    AddMatchController();
    UDPClient::ConnectResult = [this](Status s) {
      EXPECT_EQ(s, Status::Connected);
      ++connectResults;
    };
    UDPClient::Disconnected = [this] { ++disconnectedHooks; };
    ClientListener::On(
        EventsKey::Login, [this](const std::string& p) { return ParseInt64Text(p, playerId); }, false);
  }
  void Connect() {
    engine->RunFrames(1);  // the client's first frame starts its reconnect check
    UDPClient::InitServer();
    ASSERT_TRUE(RunUntil([&] { return playerId != 0; }));
  }
  void TearDown() override {
    GameHooks::Reset();
    TransportFixture::TearDown();
  }
};

TEST_F(TransportTest, ConnectsWithTheKeyAndLogsInWhenTheConnectionComesUp) {
  StartServer();
  AddClient();
  StandInController();
  platform::LogCapture log;
  engine->RunFrames(1);
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Noun);
  UDPClient::InitServer();
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Disconnected);
  UDPClient::InitServer();  // an attempt is under way: nothing more
  ASSERT_TRUE(RunUntil([&] { return playerId != 0; }));
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Connected);
  EXPECT_EQ(UDPClient::ServerIp, "127.0.0.1");
  EXPECT_EQ(UDPClient::Port, server->port());
  EXPECT_TRUE(log.Contains("Connected to server: 127.0.0.1 / " + std::to_string(server->port())));
  EXPECT_EQ(server->Count(EventsKey::Login), 1);
  EXPECT_EQ(connectResults, 1);
  EXPECT_TRUE(ClientListener::SuccessInvoke);
  EXPECT_EQ(server->LoggedInIds(), std::vector<int64_t>{playerId});
  EXPECT_NE(server->Profile(playerId), nullptr);
  EXPECT_EQ(server->connectedCount(), 1u);
}

TEST_F(TransportTest, TheCommandLineServerWinsOverSceneData) {
  StartServer();
  AddClient();
  StandInController();
  listener->port = 1;  // scene data pointing nowhere
  ClientListener::SetServerOverride("127.0.0.1", server->port());
  Connect();
  EXPECT_EQ(UDPClient::Port, server->port());

  std::string host;
  int port = 0;
  EXPECT_TRUE(ClientListener::ParseHostPort("10.0.0.2:9050", host, port));
  EXPECT_EQ(host, "10.0.0.2");
  EXPECT_EQ(port, 9050);
  for (const char* bad : {"", "host", ":9050", "host:", "host:0", "host:65536", "host:90x", "a:b:1"})
    EXPECT_FALSE(ClientListener::ParseHostPort(bad, host, port)) << bad;
}

TEST_F(TransportTest, AWrongKeyIsRefusedAndTheClientRetriesEveryTenSeconds) {
  StartServer();
  AddClient();
  StandInController();
  platform::LogCapture log;
  UDPClient::Key = "not-the-real-key";
  engine->RunFrames(1);
  double start = platform::Time::timeAsDouble();
  UDPClient::InitServer();
  ASSERT_TRUE(RunUntil([&] { return UDPClient::performReconnect; }));
  EXPECT_TRUE(log.Contains("NetListener_PeerDisconnectedEvent ConnectionRejected: wrong connection key"));
  EXPECT_FALSE(UDPServerController::LoginToServer);
  EXPECT_EQ(playerId, 0);
  EXPECT_TRUE(server->LoggedInIds().empty());
  EXPECT_FALSE(log.Contains("not-the-real-key"));

  // With the game paused the check waits.
  platform::Time::set_timeScale(0.f);
  engine->RunFor(15.0);
  EXPECT_FALSE(log.Contains("Retrying"));
  platform::Time::set_timeScale(1.f);

  UDPClient::Key = UDPClient::KeyFromEnvironment();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Retrying"); }, 700));
  EXPECT_NEAR(platform::Time::timeAsDouble() - start, 10.0, 0.1);
  EXPECT_FALSE(UDPClient::performReconnect);
  ASSERT_TRUE(RunUntil([&] { return playerId != 0; }));
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Connected);
}

TEST_F(TransportTest, ADropKeepsTheStatusUntilTheReconnectCheckWhichLogsInAgain) {
  StartServer();
  AddClient();
  StandInController();
  Connect();
  int64_t first = playerId;
  platform::LogCapture log;
  UDPServerController::LoginToServer = true;
  server->Kick(first);
  ASSERT_TRUE(RunUntil([&] { return UDPClient::performReconnect; }));
  EXPECT_TRUE(log.Contains("NetListener_PeerDisconnectedEvent DisconnectedByServer"));
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Connected);
  EXPECT_FALSE(UDPServerController::LoginToServer);
  EXPECT_FALSE(log.Contains("Poor connection"));  // not in a match

  // The old dispatcher keeps running on the queue until the check acts.
  int seen = 0;
  ClientListener::On(EventsKey::OnlineClients, [&](const std::string&) { return ++seen, true; });
  UDPClient::TasksResult.push_back("e19:3");
  EXPECT_TRUE(RunUntil([&] { return seen == 1; }, 20));
  EXPECT_EQ(UDPClient::ConnectingStat, Status::Connected);

  playerId = 0;
  ASSERT_TRUE(RunUntil([&] { return playerId != 0; }, 700));
  EXPECT_TRUE(log.Contains("Retrying"));
  EXPECT_NE(playerId, first);
  EXPECT_EQ(server->Count(EventsKey::Login), 2);
  EXPECT_EQ(connectResults, 1);     // only the process's first connection
  EXPECT_EQ(disconnectedHooks, 0);  // the old dispatch routine was replaced, not ended by itself
}

TEST_F(TransportTest, ADropDuringMatchmakingOrAnOnlineRaceIsAPoorConnection) {
  StartServer();
  AddClient();
  StandInController();
  Manager* manager = platform::GameObject::Create("Manager")->AddComponent<Manager>();
  Connect();
  struct Case {
    Manager::GameType mode;
    int poor;
  } cases[] = {{Manager::GameType::TimeTrial, 0},
               {Manager::GameType::Race, 0},
               {Manager::GameType::MultiplayerMatchMaking, 1},
               {Manager::GameType::Multiplayer, 1}};
  for (auto& c : cases) {
    manager->gameMode = c.mode;
    platform::LogCapture log;
    server->Kick(playerId);
    ASSERT_TRUE(RunUntil([&] { return UDPClient::performReconnect; }));
    EXPECT_EQ(log.Contains("Poor connection") ? 1 : 0, c.poor) << static_cast<int>(c.mode);
    playerId = 0;
    ASSERT_TRUE(RunUntil([&] { return playerId != 0; }, 700));
  }
}

TEST_F(TransportTest, SendUsesTheDeliveryItIsGiven) {
  StartServer();
  AddClient();
  StandInController();
  Connect();
  UDPClient::Send(EventsKey::EndRace, "", UDPClient::DeliveryMethod::Sequenced);
  UDPClient::Send(EventsKey::FrameCallBack, "5", UDPClient::DeliveryMethod::Unreliable);
  UDPClient::Send(EventsKey::UpdateUserDelay, "0.25");
  ASSERT_TRUE(RunUntil([&] { return server->Count(EventsKey::UpdateUserDelay) == 1; }));
  engine->RunFrames(5);
  EXPECT_EQ(server->Count(EventsKey::FrameCallBack, playerId), 1);
  EXPECT_EQ(server->Count(EventsKey::EndRace, playerId), 1);  // outside a match: warned, but it arrived
}

// ------------------------------------------------------------------ the dispatcher alone

class DispatchTest : public TransportTest {
 protected:
  std::vector<std::string> order;

  struct LateMark : platform::Behaviour {
    std::vector<std::string>* order = nullptr;
    void LateUpdate() override { order->push_back("late"); }
  };

  // A dispatcher running as if connected, with no transport behind it.
  void SetUp() override {
    StartServer();
    AddClient();
    UDPClient::ConnectingStat = Status::Connected;
    listener->Init();
    platform::GameObject::Create("Mark")->AddComponent<LateMark>()->order = &order;
    engine->RunFrames(1);
    order.clear();
  }
  void Handle(const char* name, bool removable = true) {
    ClientListener::On(
        name,
        [this, name](const std::string& p) {
          order.push_back(std::string(name) + "(" + p + ")");
          return true;
        },
        removable);
  }
};

TEST_F(DispatchTest, AtTheEndOfTheFrameEveryControlMessageGoesFirstThenRiderTrafficUpToItsBudget) {
  Handle("e09");
  Handle("e12");
  Handle("e14");
  for (const char* m : {"e09:a", "e14:2", "e09:b", "e12:", "e07:{\"LI\":1,\"N\":\"a:b\"}"})
    UDPClient::TasksResult.push_back(m);
  engine->RunFrames(1);
  // The start (no handler yet) is dropped; the rank does not wait behind the states.
  EXPECT_EQ(order, (std::vector<std::string>{"late", "e14(2)", "e12()", "e09(a)", "e09(b)"}));
  EXPECT_TRUE(UDPClient::TasksResult.empty());

  // A burst of states past the frame's budget, and a rank behind it.
  order.clear();
  const size_t budget = ClientListener::kRiderTrafficPerFrame;
  for (size_t i = 0; i < budget + 10; ++i) UDPClient::TasksResult.push_back("e09:" + std::to_string(i));
  UDPClient::TasksResult.push_back("e14:0");
  engine->RunFrames(1);
  ASSERT_EQ(order.size(), budget + 2);
  EXPECT_EQ(order[1], "e14(0)");
  EXPECT_EQ(order[2], "e09(0)");
  EXPECT_EQ(order.back(), "e09(" + std::to_string(budget - 1) + ")");
  EXPECT_EQ(UDPClient::TasksResult.size(), 10u);
  engine->RunFrames(1);
  EXPECT_EQ(order.back(), "e09(" + std::to_string(budget + 9) + ")");
  EXPECT_TRUE(UDPClient::TasksResult.empty());

  Handle("e07");  // registered before its message comes up: it takes it, colons and all
  UDPClient::TasksResult.push_back("e07:{\"LI\":1,\"N\":\"a:b\"}");
  engine->RunFrames(1);
  EXPECT_EQ(order.back(), "e07({\"LI\":1,\"N\":\"a:b\"})");

  // The three messages that start a match build much: one a frame, with the connection
  // serviced between them; a state behind them is not held up.
  Handle("e21");
  Handle("e11");
  order.clear();
  for (const char* m : {"e21:[]", "e11:[1]", "e07:{}", "e14:1", "e09:s"}) UDPClient::TasksResult.push_back(m);
  engine->RunFrames(4);
  EXPECT_EQ(order, (std::vector<std::string>{"late", "e21([])", "e09(s)", "late", "e11([1])", "late",
                                             "e07({})", "late", "e14(1)"}));
}

TEST_F(DispatchTest, TheQueueIsBoundedByDroppingTheOldestRiderTrafficNeverAControlMessage) {
  platform::LogCapture log;
  ClientListener::Enqueue("e09:first");
  ClientListener::Enqueue("e14:1");
  for (size_t i = 0; i < ClientListener::kMaxQueued + 4; ++i)
    ClientListener::Enqueue("e10:" + std::to_string(i));
  ASSERT_EQ(UDPClient::TasksResult.size(), ClientListener::kMaxQueued);
  EXPECT_EQ(UDPClient::TasksResult.front(), "e14:1");
  EXPECT_EQ(UDPClient::TasksResult[1], "e10:5");
  EXPECT_EQ(UDPClient::TasksResult.back(), "e10:" + std::to_string(ClientListener::kMaxQueued + 3));
  EXPECT_EQ(std::count_if(
                log.lines().begin(), log.lines().end(),
                [](const auto& l) { return l.text.find("rider messages are dropped") != std::string::npos; }),
            1)
      << "warned once a burst";
}

TEST_F(DispatchTest, UnhandledMessagesAreDroppedWithoutALogLine) {
  platform::LogCapture log;
  for (const char* m : {"e30:1", "e14:2", "no colon", ":", ""}) UDPClient::TasksResult.push_back(m);
  engine->RunFrames(6);
  EXPECT_TRUE(UDPClient::TasksResult.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatchTest, TheHandlerTable) {
  platform::LogCapture log;
  Handle("e01", false);
  Handle("e02", false);
  Handle("e19", false);
  for (const char* n : {"e03", "e04", "e05", "e06", "e07", "e09", "e10", "e11", "e12", "e28", "e29"})
    Handle(n);
  // Replacing a handler replaces its removable flag too.
  int replaced = 0;
  ClientListener::On(
      "e04", [&](const std::string&) { return ++replaced, true; }, false);
  EXPECT_FALSE(UDPClient::ActionsType["e04:"]);
  EXPECT_FALSE(ClientListener::On("e3:0", [](const std::string&) { return true; }));
  EXPECT_TRUE(log.Contains("not valid event name", platform::LogLevel::Error));
  EXPECT_EQ(UDPClient::Actions.count("e3:0:"), 0u);

  ClientListener::Clear();
  std::vector<std::string> keys;
  for (auto& [k, h] : UDPClient::Actions) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"e01:", "e02:", "e04:", "e19:"}));
  EXPECT_EQ(UDPClient::ActionsType.size(), 4u);
  ClientListener::Clear();
  EXPECT_EQ(UDPClient::Actions.size(), 4u);
  UDPClient::TasksResult.push_back("e04:12");
  engine->RunFrames(1);
  EXPECT_EQ(replaced, 1);
  // Lookups never add entries.
  UDPClient::TasksResult.push_back("e05:x");
  engine->RunFrames(1);
  EXPECT_EQ(UDPClient::Actions.size(), 4u);
  EXPECT_EQ(UDPClient::ActionsType.size(), 4u);
}

TEST_F(DispatchTest, AFailingHandlerIsLoggedWithTheWholeMessageAndDispatchGoesOn) {
  ClientListener::On(EventsKey::PlayerPosition, [](const std::string& p) {
    std::vector<int64_t> ids;
    return ParseIdList(p, ids);
  });
  ClientListener::On(EventsKey::FrameCallBack,
                     [](const std::string&) -> bool { throw std::runtime_error("boom"); });
  Handle("e12");
  // A handler that adds another: the new one serves the next message.
  ClientListener::On(EventsKey::GameEnd, [this](const std::string&) {
    Handle("e14");
    return true;
  });
  platform::LogCapture log;
  for (const char* m : {"e11:[1,\"x\"]", "e28:1", "e15:", "e14:3", "e12:"})
    UDPClient::TasksResult.push_back(m);
  engine->RunFrames(5);
  EXPECT_TRUE(log.Contains("message dropped: e11:[1,\"x\"]", platform::LogLevel::Error));
  EXPECT_TRUE(log.Contains("boom", platform::LogLevel::Error));
  EXPECT_TRUE(log.Contains("message dropped: e28:1", platform::LogLevel::Error));
  // The start order (long work: a frame of its own) and the frame number first, then the
  // other control messages in their order (the handler added by e15 takes the next one).
  EXPECT_EQ(order, (std::vector<std::string>{"late", "late", "e14(3)", "e12()", "late", "late", "late"}));
}

TEST_F(DispatchTest, TheRoutineEndsWhenTheStatusLeavesConnected) {
  int ended = 0;
  UDPClient::Disconnected = [&] { ++ended; };
  Handle("e12");
  UDPClient::ConnectingStat = Status::Noun;
  engine->RunFrames(2);
  EXPECT_EQ(ended, 1);
  UDPClient::ConnectingStat = Status::Connected;
  UDPClient::TasksResult.push_back("e12:");
  engine->RunFrames(2);
  EXPECT_EQ(UDPClient::TasksResult.size(), 1u);  // nobody dispatches until the next Init
  listener->Init();
  engine->RunFrames(1);
  EXPECT_TRUE(UDPClient::TasksResult.empty());
}

}  // namespace
}  // namespace game::fixture
