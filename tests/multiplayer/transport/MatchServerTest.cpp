// The test match server over real UDP: login, ping, matchmaking with riders or a bot, the
// match start, relaying, finish ranks and the scripted faults.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Log.h"
#include "tests/multiplayer/transport/TransportFixture.h"

using game::MultiPlayer::EventsKey;
using matchserver::MatchTestClient;

namespace game::fixture {
namespace {

// Each test starts a server first, then logs riders in, then joins them, since every step needs
// the one before. The helpers are void functions holding ASSERT macros, so a failure inside one
// returns from that helper only and the calling test carries on unless it checks for it.
class MatchServerTest : public TransportFixture {
 protected:
  // Connects and logs these riders in.
  void LogIn(std::initializer_list<MatchTestClient*> riders) {
    // All connections are opened before the wait, so the logins share one wait. A non-zero
    // playerId is the sign that a login was answered; a successful Connect alone does not show
    // that.
    for (auto* r : riders) ASSERT_TRUE(r->Connect(server->port()));
    ASSERT_TRUE(RunUntil([&] {
      for (auto* r : riders)
        if (!r->playerId) return false;
      return true;
    }));
  }
  // Sends the requests and returns at once. The caller must wait for an event or a server state
  // before relying on a rider being in a room.
  void Join(std::initializer_list<MatchTestClient*> riders) {
    for (auto* r : riders) r->Send(EventsKey::JoinGame, "");
  }
  // A lone rider whose short wait runs out, racing a bot.
  void RaceABot(MatchTestClient& a) {
    matchserver::MatchServerOptions o;
    // One second keeps the wait short; with nobody else joining, its end brings the bot and
    // GameReady.
    o.matchMakingSeconds = 1;
    StartServer(o);
    LogIn({&a});
    Join({&a});
    ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameReady); }, 120));
  }
  // Lets the time pass that the match's route takes at top speed: no finish comes sooner.
  void RideTheRoute() {
    // The map exists only once a match has started, so this must come after GameReady. The
    // assertion returns before the next line would read a missing map.
    ASSERT_TRUE(server->lastMap());
    // The extra 0.1 s puts the finish just past the least time the rules give, not right on the
    // limit.
    engine->RunFor(server->rules().MinFinishSeconds(*server->lastMap()) + 0.1);
  }
};

TEST_F(MatchServerTest, LoginAnswersWithIdSettingsAndOnlineCount) {
  matchserver::MatchServerOptions o;
  o.pingCount = 5;
  o.maxAcceptablePing = 0.25f;
  o.matchMakingSeconds = 90.5;
  StartServer(o);
  MatchTestClient a("Ann"), b("Bob");
  LogIn({&a, &b});
  EXPECT_NE(a.playerId, b.playerId);
  EXPECT_EQ(server->Profile(a.playerId)->Name, "Ann");
  MultiPlayer::Settings s;
  ASSERT_TRUE(FromJson(a.Last(EventsKey::Settings), s));
  EXPECT_EQ(s.PingCount, 5);
  EXPECT_FLOAT_EQ(s.MaxAcceptablePing, 0.25f);
  // The 90.5 seconds set above are read back as 90 whole seconds.
  EXPECT_EQ(s.WaitSeconds(), 90);
  DateTime t;
  EXPECT_TRUE(ParseDateTimeText(a.Last(EventsKey::ServerDateTime), t));
  // The count comes as a message of its own and changes as riders log in, so the test waits for
  // the text to become "2".
  ASSERT_TRUE(RunUntil([&] { return a.Last(EventsKey::OnlineClients) == "2"; }));

  // Ping and pong; a profile update keeps the id.
  a.Send(EventsKey::Ping, "");
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::Pong) == 1; }));
  MultiPlayerData d;
  d.Name = "Anna";
  // The false id and the bot flag are sent on purpose: the server should take the new name and
  // keep its own values for these two.
  d.Id = 77;
  d.IsBot = true;
  a.Send(EventsKey::UpdateProfile, ToJson(d));
  ASSERT_TRUE(RunUntil([&] { return server->Profile(a.playerId)->Name == "Anna"; }));
  EXPECT_EQ(server->Profile(a.playerId)->Id, a.playerId);
  EXPECT_FALSE(server->Profile(a.playerId)->IsBot);

  b.Close();
  ASSERT_TRUE(RunUntil([&] { return a.Last(EventsKey::OnlineClients) == "1"; }));
}

TEST_F(MatchServerTest, AFullRoomStartsAMatchWithTheSameMapAndSeedForEveryone) {
  matchserver::MatchServerOptions o;
  // With room for three, two riders leave the match waiting, so the waiting state can be checked
  // before c fills the room.
  o.roomSize = 3;
  // The seed and location are fixed so that the map the riders receive can be held against known
  // values.
  o.seed = 4242;
  o.location = 2;
  StartServer(o);
  MatchTestClient a("A"), b("B"), c("C");
  LogIn({&a, &b, &c});
  // The delay is given in seconds; it comes back below in the riders' delay table as 80, in
  // milliseconds.
  a.Send(EventsKey::UpdateUserDelay, "0.08");
  Join({&a, &b});
  // "2/3" reaching b shows that both riders are in the room, so the checks on a half-filled room
  // start from a known state.
  ASSERT_TRUE(RunUntil([&] { return b.Last(EventsKey::UpdateMatchMakingUsersData) == "2/3"; }));
  EXPECT_EQ(a.Count(EventsKey::JoinGame), 1);
  EXPECT_EQ(a.Last(EventsKey::MatchMakingGameIsReady), "False");
  int left;
  ASSERT_TRUE(ParseIntText(a.Last(EventsKey::UpdateMatchMakingTime), left));
  // Only an upper bound is checked, because the remaining time is already running down.
  EXPECT_LE(left, 10);
  EXPECT_EQ(server->matchesStarted(), 0);

  Join({&c});
  ASSERT_TRUE(RunUntil([&] {
    return a.Count(EventsKey::GameReady) && b.Count(EventsKey::GameReady) && c.Count(EventsKey::GameReady);
  }));
  Map ma, mc;
  ASSERT_TRUE(FromJson(a.Last(EventsKey::GameReady), ma));
  ASSERT_TRUE(FromJson(c.Last(EventsKey::GameReady), mc));
  EXPECT_EQ(ma, mc);
  EXPECT_EQ(ma.MultiplayerSeed, 4242);
  EXPECT_EQ(ma.LocationIndex, 2);

  // Each rider gets the others (not itself), then the start order with everyone, then the
  // map: e21 before e11 before e07.
  std::vector<MultiPlayerData> others;
  ASSERT_TRUE(ParsePlayerDataList(b.Last(EventsKey::MultiPlayersData), others));
  ASSERT_EQ(others.size(), 2u);
  for (auto& d : others) EXPECT_NE(d.Id, b.playerId);
  std::vector<int64_t> order;
  // The requests of a and b travel on separate connections, so either may be heard first; the
  // order is compared with the server's own record. Only c's last place is certain, because it
  // joined after "2/3" was seen.
  ASSERT_TRUE(ParseIdList(b.Last(EventsKey::PlayerPosition), order));
  // Joining order: a and b in the order the server heard them, then c.
  EXPECT_EQ(order, server->lastStartOrder());
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2], c.playerId);
  // Gives the place of the first such event in the rider's received list, or -1 when there is
  // none. A -1 on the left would pass the comparisons below, but the lists parsed above already
  // show that both left-hand events arrived.
  auto index = [&](const MatchTestClient& r, const char* e) {
    for (size_t i = 0; i < r.got.size(); ++i)
      if (r.got[i].event == e) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(index(b, EventsKey::MultiPlayersData), index(b, EventsKey::PlayerPosition));
  EXPECT_LT(index(b, EventsKey::PlayerPosition), index(b, EventsKey::GameReady));
  std::map<int64_t, uint32_t> delays;
  ASSERT_TRUE(ParseUsersDelay(b.Last(EventsKey::UsersDelay), delays));
  EXPECT_EQ(delays[a.playerId], 80u);
  EXPECT_TRUE(server->InMatch(a.playerId));
}

TEST_F(MatchServerTest, RelaysStatesActionsAndDamageThenRanksTheFinish) {
  StartServer();
  MatchTestClient a("A"), b("B");
  LogIn({&a, &b});
  Join({&a, &b});
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameReady) && b.Count(EventsKey::GameReady); }));

  // The sender's id replaces whatever the record says.
  a.Send(EventsKey::UpdatePosition, ToJson(MultiPlayerGameState{999, 12.5f, -1.25f, 80.f, 3.5f}));
  a.Send(EventsKey::Action, ToJson(MultiPlayer::Data::MultiPlayerAction{0, MultiPlayer::Data::Act::Shield}));
  // A bare number is damage to the sender itself, so b receives it as a record with a's id and
  // 12.5. A full record, as b sends next, names the rider who was hit.
  a.Send(EventsKey::Damage, "12.5");
  b.Send(EventsKey::Damage, ToJson(Damage{a.playerId, 30.f}));  // b's hit on a
  ASSERT_TRUE(RunUntil([&] { return b.Count(EventsKey::Damage) && a.Count(EventsKey::Damage); }));
  MultiPlayerGameState s;
  ASSERT_TRUE(FromJson(b.Last(EventsKey::UpdatePosition), s));
  EXPECT_EQ(s, (MultiPlayerGameState{a.playerId, 12.5f, -1.25f, 80.f, 3.5f}));
  MultiPlayer::Data::MultiPlayerAction act;
  ASSERT_TRUE(FromJson(b.Last(EventsKey::Action), act));
  EXPECT_EQ(act.Id, a.playerId);
  EXPECT_EQ(act.Action, MultiPlayer::Data::Act::Shield);
  Damage d;
  ASSERT_TRUE(FromJson(b.Last(EventsKey::Damage), d));
  EXPECT_EQ(d, (Damage{a.playerId, 12.5f}));
  ASSERT_TRUE(FromJson(a.Last(EventsKey::Damage), d));
  EXPECT_EQ(d, (Damage{a.playerId, 30.f}));
  EXPECT_EQ(a.Count(EventsKey::UpdatePosition), 0);  // nothing comes back to the sender

  // Finish: b first, then a; e15 once both are in.
  RideTheRoute();
  // Waiting for b's rank before a finishes fixes the order. Ranks count from zero, so b gets "0"
  // and a gets "1".
  b.Send(EventsKey::EndRace, "", platform::net::Delivery::Sequenced);
  ASSERT_TRUE(RunUntil([&] { return b.Count(EventsKey::MyRank); }));
  EXPECT_EQ(b.Last(EventsKey::MyRank), "0");
  // One rider is still racing, so a rank alone must not end the match.
  EXPECT_EQ(b.Count(EventsKey::GameEnd), 0);
  a.Send(EventsKey::EndRace, "", platform::net::Delivery::Sequenced);
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameEnd) && b.Count(EventsKey::GameEnd); }));
  EXPECT_EQ(a.Last(EventsKey::MyRank), "1");
  EXPECT_EQ(server->matchesEnded(), 1);
  EXPECT_FALSE(server->InMatch(a.playerId));
}

TEST_F(MatchServerTest, ADeathEndsTheRaceUnlessTheRiderContinues) {
  matchserver::MatchServerOptions o;
  // The continue comes about 1 s after the death, inside these 2 s. The 3 s that follow outlast
  // the grace, so a countdown left running would end the race and show up as GameEnd.
  o.deadGraceSeconds = 2;
  StartServer(o);
  MatchTestClient a("A"), b("B");
  LogIn({&a, &b});
  Join({&a, &b});
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameReady) && b.Count(EventsKey::GameReady); }));
  RideTheRoute();
  // With b finished, the match hangs on a alone: whether a still races decides if GameEnd is sent.
  b.Send(EventsKey::EndRace, "");
  a.Send(EventsKey::Dead, "");
  engine->RunFor(1.0);
  a.Send(EventsKey::Action,
         ToJson(MultiPlayer::Data::MultiPlayerAction{0, MultiPlayer::Data::Act::Continue}));
  engine->RunFor(3.0);
  EXPECT_EQ(a.Count(EventsKey::GameEnd), 0);  // continued: still racing
  // This time no continue follows, so the grace runs out and the match ends for both riders, with
  // no rank for the dead one.
  a.Send(EventsKey::Dead, "");
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameEnd) && b.Count(EventsKey::GameEnd); }, 200));
  EXPECT_EQ(a.Count(EventsKey::MyRank), 0);
}

TEST_F(MatchServerTest, ALoneRiderGetsABotOrATimeOut) {
  MatchTestClient a("A");
  RaceABot(a);
  // A failed assertion in RaceABot does not stop this test by itself, and the checks below need a
  // started race.
  ASSERT_FALSE(HasFatalFailure());
  std::vector<MultiPlayerData> others;
  ASSERT_TRUE(ParsePlayerDataList(a.Last(EventsKey::MultiPlayersData), others));
  ASSERT_EQ(others.size(), 1u);
  EXPECT_TRUE(others[0].IsBot);
  std::vector<int64_t> order;
  ASSERT_TRUE(ParseIdList(a.Last(EventsKey::PlayerPosition), order));
  // The rider stands ahead of the bot in the start order.
  EXPECT_EQ(order, (std::vector<int64_t>{a.playerId, others[0].Id}));
  RideTheRoute();
  a.Send(EventsKey::EndRace, "");
  // The rider's finish is enough to end the match; no message is sent on the bot's behalf.
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameEnd); }));
  EXPECT_EQ(a.Last(EventsKey::MyRank), "0");
}

TEST_F(MatchServerTest, ARiderWhoJoinsAgainLeavesTheRaceUnderWay) {
  MatchTestClient a("A");
  RaceABot(a);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(server->InMatch(a.playerId));
  // A race against a bot sends no finish of its own: nothing else would ever free the rider.
  Join({&a});
  // The first JoinGame answer came from the join inside RaceABot, so the second one marks the new
  // request as handled.
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::JoinGame) == 2; }));
  EXPECT_TRUE(server->InRoom(a.playerId));
  EXPECT_FALSE(server->InMatch(a.playerId));
  EXPECT_EQ(server->matchesEnded(), 1);
}

TEST_F(MatchServerTest, WithoutBotsAWaitTimesOutAndACancelIsConfirmed) {
  matchserver::MatchServerOptions o;
  o.matchMakingSeconds = 1;
  // With bots off, the same one-second wait ends in a time-out and no match starts.
  o.botWhenAlone = false;
  StartServer(o);
  MatchTestClient a("A"), b("B");
  LogIn({&a, &b});
  Join({&a});
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::MatchMakingTimeOut); }, 120));
  EXPECT_EQ(server->matchesStarted(), 0);
  Join({&b});
  // The cancel is sent only once b is known to be in the room, so that there is a wait to cancel.
  ASSERT_TRUE(RunUntil([&] { return server->InRoom(b.playerId); }));
  b.Send(EventsKey::CancelMatchMaking, "");
  ASSERT_TRUE(RunUntil([&] { return b.Count(EventsKey::MatchMakingCanceled); }));
  EXPECT_FALSE(server->InRoom(b.playerId));
  // Running 1.5 s goes past the one-second wait, so a timer that survived the cancel would send
  // its time-out here.
  engine->RunFor(1.5);
  EXPECT_EQ(b.Count(EventsKey::MatchMakingTimeOut), 0);
}

TEST_F(MatchServerTest, BadMessagesAreWarnedAboutAndChangeNothing) {
  StartServer();
  MatchTestClient a("A"), b("B");
  LogIn({&a, &b});
  platform::LogCapture log;
  a.Send("e99", "");
  // A valid join among the bad messages shows that the server still serves the same rider, and
  // gives the test something to wait for.
  a.Send(EventsKey::JoinGame, "");
  a.Send(EventsKey::UpdatePosition, "{\"Id\":1}");  // not in a match
  b.Send(EventsKey::Login, "{not json");
  ASSERT_TRUE(RunUntil([&] { return server->InRoom(a.playerId); }));
  // The malformed login comes over b's own connection, which a's join says nothing about; a few
  // more frames let it be handled.
  engine->RunFrames(5);
  EXPECT_TRUE(log.Contains("unknown event", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("outside a match", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("malformed profile", platform::LogLevel::Warning));
  EXPECT_EQ(server->Profile(b.playerId)->Name, "B");

  b.Send(EventsKey::JoinGame, "");
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameReady) && b.Count(EventsKey::GameReady); }));
  a.Send(EventsKey::UpdatePosition, "{\"Id\":1,\"D\":\"far\"}");
  // This text is a valid number but far too large for a delay, so it tests the range and not the
  // parsing.
  a.Send(EventsKey::UpdateUserDelay, "1e30");
  a.Send(EventsKey::Action, "{\"Id\":1,\"A\":9}");
  a.Send(EventsKey::Damage, "{\"UI\":123456,\"DV\":3}");
  a.Send(EventsKey::Damage, "lots");
  // The ping goes last so that its answer marks the bad messages as dealt with; the frames after
  // it give anything wrongly relayed time to reach b.
  a.Send(EventsKey::Ping, "");
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::Pong); }));
  engine->RunFrames(5);
  // Counts cannot be negative, so a zero sum means that b received none of the three kinds.
  EXPECT_EQ(b.Count(EventsKey::UpdatePosition) + b.Count(EventsKey::Action) + b.Count(EventsKey::Damage), 0);
  EXPECT_TRUE(log.Contains("unknown action 9", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("rider outside the match", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("e24 is not a delay", platform::LogLevel::Warning));
}

TEST_F(MatchServerTest, ScriptedFaults) {
  matchserver::MatchServerOptions o;
  // Short time-outs let the frozen server at the end be noticed well within that loop's five
  // seconds. The same limits go to b, the client that has to time out.
  o.limits.timeoutMinimumMs = 200;
  o.limits.timeoutMaximumMs = 600;
  StartServer(o);
  {
    MatchTestClient wrong("W", "some-other-key-1");
    // Connect succeeds even with the wrong key; the refusal arrives later as a disconnect with its
    // reason.
    ASSERT_TRUE(wrong.Connect(server->port()));
    ASSERT_TRUE(RunUntil([&] { return wrong.down; }));
    EXPECT_EQ(wrong.reason, platform::net::DisconnectReason::WrongKey);
    EXPECT_EQ(server->refusedCount(), 1);
  }
  MatchTestClient a("A"), b("B", "", o.limits);
  LogIn({&a, &b});
  // Pings alone go unanswered.
  server->DropEvents({EventsKey::Ping});
  a.Send(EventsKey::Ping, "");
  a.Send(EventsKey::UpdateUserDelay, "0.1");
  engine->RunFrames(30);
  EXPECT_EQ(a.Count(EventsKey::Pong), 0);
  server->DropEvents({});
  // Silence: nothing at all is answered, yet the connection stays up.
  server->SetSilent(true);
  a.Send(EventsKey::Ping, "");
  engine->RunFrames(30);
  EXPECT_EQ(a.Count(EventsKey::Pong), 0);
  EXPECT_TRUE(a.up);
  server->SetSilent(false);
  // Malformed messages on demand.
  EXPECT_TRUE(server->SendTo(a.playerId, EventsKey::MultiPlayersData, "null"));
  // The length 8 must be given because the text holds zero bytes: four leading bytes plus the four
  // of "e21:". Built without it, the string would end after the first byte.
  EXPECT_TRUE(server->SendRawTo(a.playerId, std::string("\x40\0\0\0e21:", 8)));
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::MultiPlayersData); }));
  EXPECT_EQ(a.Last(EventsKey::MultiPlayersData), "null");
  // A kick, and a frozen server that clients time out on.
  server->Kick(a.playerId);
  ASSERT_TRUE(RunUntil([&] { return a.down; }));
  EXPECT_EQ(a.reason, platform::net::DisconnectReason::Kicked);
  // Only b can show the time-out, as a has just been kicked.
  server->SetFrozen(true);
  // The fixed step races ahead of the wall clock the time-out is measured in.
  auto start = std::chrono::steady_clock::now();
  while (!b.down && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    engine->RunFrames(1);
    // The pause lets real time pass between frames, so the 600 ms limit can run out before the
    // loop gives up.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(b.down);
  EXPECT_EQ(b.reason, platform::net::DisconnectReason::Timeout);
}

}  // namespace
}  // namespace game::fixture
