// Whether the receive queue keeps up with a race: remote riders each sending its state 20
// times a second (and, when asked, actions and the server's frame numbers), at 60 and at 30
// frames a second, up to the largest room. The dispatcher drains what arrived each frame
// within its budget, so the queue stays short whatever the frame rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Time.h"
#include "tests/multiplayer/transport/TransportFixture.h"

using game::MultiPlayer::EventsKey;
using matchserver::MatchTestClient;

namespace game::fixture {
namespace {

class QueueLoadTest : public TransportFixture {
 protected:
  struct Result {
    size_t maxQueue = 0, finalQueue = 0;
    int statesHandled = 0, statesSent = 0;
  };

  // `others` remote riders and the game's client in one match; then `seconds` of racing at
  // `fps` with the riders' states at 20 Hz (and, when asked, an action every 2 s each and
  // a frame number from the server every second).
  Result Measure(double fps, double seconds, bool extras, int others = 3) {
    matchserver::MatchServerOptions o;
    o.roomSize = others + 1;
    o.frameCallBackSeconds = extras ? 1.0 : 0.0;
    StartServer(o);
    engine->SetClock(std::make_unique<platform::FixedClock>(1.0 / fps));
    AddClient();
    int64_t me = 0;
    Result r;
    AddMatchController();
    ClientListener::On(
        EventsKey::Login, [&](const std::string& p) { return ParseInt64Text(p, me); }, false);
    ClientListener::On(EventsKey::UpdatePosition, [&](const std::string& p) {
      MultiPlayerGameState s;
      return FromJson(p, s) && ++r.statesHandled;
    });
    engine->RunFrames(1);
    UDPClient::InitServer();
    std::vector<std::unique_ptr<MatchTestClient>> riders;
    for (int i = 0; i < others; ++i) {
      riders.push_back(std::make_unique<MatchTestClient>("R" + std::to_string(i + 1)));
      EXPECT_TRUE(riders.back()->Connect(server->port()));
    }
    EXPECT_TRUE(RunUntil([&] {
      for (auto& x : riders)
        if (!x->playerId) return false;
      return me != 0;
    }));
    UDPClient::Send(EventsKey::JoinGame, "");
    for (auto& x : riders) x->Send(EventsKey::JoinGame, "");
    EXPECT_TRUE(RunUntil([&] { return server->InMatch(me); }));
    // Let the start messages drain so only the race load is measured.
    EXPECT_TRUE(RunUntil([&] { return UDPClient::TasksResult.empty(); }));

    double start = platform::Time::timeAsDouble();
    int tick = 0, actionTick = 0;
    while (platform::Time::timeAsDouble() - start < seconds) {
      double t = platform::Time::timeAsDouble() - start;
      while (tick * 0.05 <= t) {
        for (auto& x : riders) {
          x->Send(EventsKey::UpdatePosition,
                  ToJson(MultiPlayerGameState{0, float(t) * 30.f, 0.f, 90.f, float(t)}));
          ++r.statesSent;
        }
        ++tick;
      }
      if (extras && actionTick * 2.0 <= t) {
        for (auto& x : riders)
          x->Send(EventsKey::Action,
                  ToJson(MultiPlayer::Data::MultiPlayerAction{0, MultiPlayer::Data::Act::Nitro}));
        ++actionTick;
      }
      engine->RunFrames(1);
      r.maxQueue = std::max(r.maxQueue, UDPClient::TasksResult.size());
    }
    r.finalQueue = UDPClient::TasksResult.size();
    std::printf(
        "[ measure  ] %d riders, %.0f fps, %.0f s%s: %d states sent, %d handled, queue max %zu, at the end "
        "%zu\n",
        others, fps, seconds, extras ? " with actions and frame numbers" : "", r.statesSent, r.statesHandled,
        r.maxQueue, r.finalQueue);
    return r;
  }
};

TEST_F(QueueLoadTest, AtSixtyFramesTheQueueOfStatesStaysShort) {
  Result r = Measure(60, 30, false);
  EXPECT_LE(r.maxQueue, 12u);
  EXPECT_LE(r.finalQueue, 12u);
  EXPECT_GE(r.statesHandled, r.statesSent - 12);
}

TEST_F(QueueLoadTest, ActionsAndFrameNumbersDoNotPileUpAtSixtyFrames) {
  Result r = Measure(60, 30, true);
  EXPECT_LE(r.finalQueue, 12u);
  EXPECT_GE(r.statesHandled, r.statesSent - 12);
}

TEST_F(QueueLoadTest, AtThirtyFramesTheLargestRoomIsKeptUpWith) {
  // Seven remote riders (140 states a second, and actions and frame numbers) at 30 frames.
  Result r = Measure(30, 30, true, 7);
  EXPECT_LE(r.maxQueue, 64u);
  EXPECT_LE(r.finalQueue, 64u);
  EXPECT_GE(r.statesHandled, r.statesSent - 64);
}

}  // namespace
}  // namespace game::fixture
