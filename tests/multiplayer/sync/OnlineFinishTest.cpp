// The finish of an online race: the local crossing goes to the match server, and the rank
// the server answers is the one the run ends with, even when the own count of the riders
// ahead (seen through their late states) says otherwise, or the crossing's first datagram
// is lost.
#include <vector>

#include "SharedRoadFixture.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "support/NetPump.h"
#include "support/ResultsRecorder.h"

namespace game::fixture {
namespace {

// A reward of 300 on one road every run: a random one may put a car on the rider's lane at
// the start.
matchserver::MatchServerOptions FixedRoad() {
  matchserver::MatchServerOptions o;
  o.reward = 300;
  o.seed = 1574415984;
  o.location = 1;
  return o;
}

struct Case {
  const char* what;
  bool rivalFirst;
  int rank;  // what the results get
  int reward;
};

TEST(OnlineFinishTest, TheServersRankDecidesTheResultsAndTheReward) {
  for (const Case& c : {Case{"the rival finished first: second, unpaid", true, 1, 0},
                        Case{"first over the line: first, the map's reward", false, 0, 300}}) {
    SCOPED_TRACE(c.what);
    const matchserver::MatchServerOptions o = FixedRoad();
    OnlinePeer peer;
    // Through the traffic: a crash before the finish would end the run as a death instead.
    peer.ghost = true;
    peer.StartRace(o, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_NE(peer.manager->player.get(), nullptr);
    EXPECT_FALSE(peer.manager->player->isDead());
    std::vector<StatisticsPage::StatisticsClass> results;
    testsupport::ResultsRecorder::Install(results);
    GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
    ASSERT_NE(race, nullptr);
    // The server takes no finish before the route could be ridden at top speed.
    ASSERT_TRUE(peer.server->lastMap());
    peer.engine->RunFor(peer.server->rules().MinFinishSeconds(*peer.server->lastMap()));
    if (c.rivalFirst) {
      peer.rival->Send(MultiPlayer::EventsKey::EndRace, "", platform::net::Delivery::Sequenced);
      ASSERT_TRUE(
          peer.engine->RunUntil([&] { return peer.rival->Count(MultiPlayer::EventsKey::MyRank); }, 120));
      EXPECT_EQ(peer.rival->Last(MultiPlayer::EventsKey::MyRank), "0");
    }
    // The rival's mirror has not come past the line here: the own count says first.
    GameRaceGroup::MultiPlayersPassed = 0;
    platform::Ref<GameMultiplayerGroup> live(race);
    race->EndRaceGroup(peer.manager->player.get());
    EXPECT_EQ(race->myRank, 0);
    ASSERT_TRUE(peer.engine->RunUntil([&] { return live && live->serverRanked; }, 120));
    EXPECT_EQ(live->myRank, c.rank);
    ASSERT_TRUE(peer.engine->RunUntil([&] { return !results.empty(); }, 60 * 6));
    EXPECT_EQ(results.back().rankStatic, c.rank);
    EXPECT_EQ(results.back().raceRewardCoin, c.reward);
    EXPECT_EQ(peer.server->Count(MultiPlayer::EventsKey::EndRace, UDPServerController::PlayerId), 1);
  }
}

TEST(OnlineFinishTest, ALostFinishDatagramStillGivesOneWinner) {
  const matchserver::MatchServerOptions o = FixedRoad();
  OnlinePeer peer;
  peer.ghost = true;
  peer.dropFirst = std::string(MultiPlayer::EventsKey::EndRace) + ":";
  peer.StartRace(o, 1);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  std::vector<StatisticsPage::StatisticsClass> results;
  testsupport::ResultsRecorder::Install(results);
  GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
  ASSERT_NE(race, nullptr);
  platform::Ref<GameMultiplayerGroup> live(race);
  ASSERT_TRUE(peer.server->lastMap());
  peer.engine->RunFor(peer.server->rules().MinFinishSeconds(*peer.server->lastMap()));
  // This rider crosses first by its own count; the datagram that carries its crossing is lost.
  GameRaceGroup::MultiPlayersPassed = 0;
  race->EndRaceGroup(peer.manager->player.get());
  ASSERT_TRUE(testsupport::PumpUntil(
      *peer.engine, [&] { return peer.relay->dropped() == 1; }, 10.0));
  // The rival crosses right after.
  peer.rival->Send(MultiPlayer::EventsKey::EndRace, "", platform::net::Delivery::Sequenced);
  ASSERT_TRUE(testsupport::PumpUntil(
      *peer.engine, [&] { return peer.rival->Count(MultiPlayer::EventsKey::MyRank) && !results.empty(); },
      20.0));
  const std::string rivalRank = peer.rival->Last(MultiPlayer::EventsKey::MyRank);
  const int rank = results.back().rankStatic;
  // The crossing came through once, and the two ranks are the server's: one winner.
  EXPECT_EQ(peer.server->Count(MultiPlayer::EventsKey::EndRace, UDPServerController::PlayerId), 1);
  EXPECT_TRUE(rank == 0 || rank == 1) << rank;
  EXPECT_EQ(rivalRank, rank == 0 ? "1" : "0");
  EXPECT_EQ(results.back().raceRewardCoin, rank == 0 ? 300 : 0);
}

}  // namespace
}  // namespace game::fixture
