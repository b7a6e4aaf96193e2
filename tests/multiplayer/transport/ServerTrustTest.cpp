// The match server does not take a client's word for what no rider can do: a hit is relayed
// only onto another rider of the same match, within what the strongest weapon deals and as
// often as a weapon swings; a finish sooner than the route allows at top speed is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Log.h"
#include "server/MatchRules.h"
#include "tests/multiplayer/transport/TransportFixture.h"

using game::MultiPlayer::EventsKey;
using matchserver::MatchTestClient;
using platform::net::Delivery;

namespace game::fixture {
namespace {

class ServerTrustTest : public TransportFixture {
 protected:
  // Two matches of two: a with b, c with d.
  void TwoMatches() {
    matchserver::MatchServerOptions o;
    o.location = 0;  // both routes alike
    StartServer(o);
    for (auto* r : {&a, &b, &c, &d}) ASSERT_TRUE(r->Connect(server->port()));
    ASSERT_TRUE(RunUntil([&] { return a.playerId && b.playerId && c.playerId && d.playerId; }));
    for (auto [x, y] : {std::pair{&a, &b}, std::pair{&c, &d}}) {
      x->Send(EventsKey::JoinGame, "");
      y->Send(EventsKey::JoinGame, "");
      ASSERT_TRUE(RunUntil(
          [x = x, y = y] { return x->Count(EventsKey::GameReady) && y->Count(EventsKey::GameReady); }));
    }
    ASSERT_NE(a.Last(EventsKey::GameReady), "");
  }
  // The damage records `who` has been sent.
  static std::vector<Damage> Hits(const MatchTestClient& who) {
    std::vector<Damage> out;
    for (auto& m : who.got)
      if (Damage dmg; m.event == EventsKey::Damage && FromJson(m.payload, dmg)) out.push_back(dmg);
    return out;
  }
  MatchTestClient a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

TEST_F(ServerTrustTest, TheShippedContentGivesTheBounds) {
  matchhost::MatchRules rules;
  std::string error;
  ASSERT_TRUE(matchhost::MatchRules::Load(NL_RESOURCES_DIR, rules, error)) << error;
  EXPECT_FLOAT_EQ(rules.topWeaponDamage, 160.f);  // the strongest weapon of the catalogue
  EXPECT_GT(rules.strikeSeconds, 0.0);
  EXPECT_EQ(rules.shortestPiece.size(), 4u);
  // A longer route (a higher difficulty) takes longer; every route takes some time.
  Map easy{0, 1, 0, 500}, hard{0, 1, 50, 500};
  EXPECT_GT(rules.MinFinishSeconds(easy), 10.0);
  EXPECT_GT(rules.MinFinishSeconds(hard), rules.MinFinishSeconds(easy));

  EXPECT_FALSE(matchhost::MatchRules::Load("/nonexistent-content", rules, error));
  EXPECT_NE(error.find("/nonexistent-content/Managers/DatabaseManager.json"), std::string::npos) << error;
}

TEST_F(ServerTrustTest, OnlyHitsARiderCouldDealReachTheOthers) {
  TwoMatches();
  ASSERT_FALSE(HasFatalFailure());
  const float top = server->rules().topWeaponDamage;
  platform::LogCapture log;
  struct Case {
    const char* what;
    std::string payload;
  } refused[] = {
      {"a hit on a rider of another match", ToJson(Damage{c.playerId, 30.f})},
      {"a hit on the sender itself", ToJson(Damage{a.playerId, 30.f})},
      {"a hit on nobody", ToJson(Damage{123456, 30.f})},
      {"a hit above the strongest weapon", ToJson(Damage{b.playerId, top + 1.f})},
      {"a hit that heals", ToJson(Damage{b.playerId, -40.f})},
      {"a hit of nothing", ToJson(Damage{b.playerId, 0.f})},
      {"damage taken that heals", "-25"},
      {"damage taken that is not a number", "nan"},
  };
  for (const Case& k : refused) a.Send(EventsKey::Damage, k.payload);
  // What a rider does deal, on any channel; damage taken beyond the bike's hit points is all
  // of them.
  a.Send(EventsKey::Damage, ToJson(Damage{b.playerId, top}), Delivery::Sequenced);
  a.Send(EventsKey::Damage, "1000");
  a.Send(EventsKey::Damage, "25", Delivery::Unreliable);
  ASSERT_TRUE(RunUntil([&] { return Hits(b).size() >= 3; }));
  engine->RunFrames(10);
  // The channels do not keep an order among themselves.
  std::vector<Damage> got = Hits(b);
  std::sort(got.begin(), got.end(),
            [](const Damage& x, const Damage& y) { return x.DamageValue > y.DamageValue; });
  EXPECT_EQ(got, (std::vector<Damage>{{b.playerId, top}, {a.playerId, 100.f}, {a.playerId, 25.f}}));
  EXPECT_TRUE(Hits(c).empty() && Hits(d).empty() && Hits(a).empty());
  EXPECT_TRUE(log.Contains("e20 for a rider outside the match", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("e20 with a hit on the sender's own bike", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("e20 with a hit out of bounds", platform::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("e20 with a damage value out of bounds", platform::LogLevel::Warning));
}

TEST_F(ServerTrustTest, HitsComeNoFasterThanAWeaponStrikes) {
  TwoMatches();
  ASSERT_FALSE(HasFatalFailure());
  // Time for the budget to be whole, then twenty strikes at once: a few pass (a resent
  // packet brings the ones behind it), the rest are refused.
  engine->RunFor(5.0);
  for (int i = 0; i < 20; ++i) b.Send(EventsKey::Damage, ToJson(Damage{a.playerId, 10.f + i}));
  b.Send(EventsKey::Ping, "");
  ASSERT_TRUE(RunUntil([&] { return b.Count(EventsKey::Pong); }));
  engine->RunFrames(10);
  const size_t burst = static_cast<size_t>(matchhost::StrikeBudget::kBurst);
  ASSERT_EQ(Hits(a).size(), burst);
  EXPECT_EQ(Hits(a).front().DamageValue, 10.f);
  // One swing later the next strike lands again.
  engine->RunFor(server->rules().strikeSeconds);
  b.Send(EventsKey::Damage, ToJson(Damage{a.playerId, 99.f}));
  ASSERT_TRUE(RunUntil([&] { return Hits(a).size() == burst + 1; }));
  EXPECT_EQ(Hits(a).back().DamageValue, 99.f);
}

TEST_F(ServerTrustTest, AFinishSoonerThanTheRouteAllowsIsRefusedAndARealOneRanks) {
  TwoMatches();
  ASSERT_FALSE(HasFatalFailure());
  const double least = server->rules().MinFinishSeconds(*server->lastMap());
  platform::LogCapture log;
  // a crosses the line at once: out of the race, unranked, and the first place stays open.
  a.Send(EventsKey::EndRace, "");
  engine->RunFor(least * 0.5);
  c.Send(EventsKey::EndRace, "0.5", Delivery::Sequenced);  // halfway there
  engine->RunFor(least * 0.5 + 1.0);
  EXPECT_TRUE(log.Contains("sooner than the route allows", platform::LogLevel::Warning));
  EXPECT_EQ(a.Count(EventsKey::MyRank) + c.Count(EventsKey::MyRank), 0);
  // The route ridden: b's finish, on whichever channel, is the first place.
  b.Send(EventsKey::EndRace, "31.5", Delivery::Sequenced);
  d.Send(EventsKey::EndRace, "");
  ASSERT_TRUE(RunUntil([&] { return b.Count(EventsKey::MyRank) && d.Count(EventsKey::MyRank); }));
  EXPECT_EQ(b.Last(EventsKey::MyRank), "0");
  EXPECT_EQ(d.Last(EventsKey::MyRank), "0");
  // With the cheat out, both matches are done.
  ASSERT_TRUE(RunUntil([&] { return a.Count(EventsKey::GameEnd) && b.Count(EventsKey::GameEnd); }));
  ASSERT_TRUE(RunUntil([&] { return c.Count(EventsKey::GameEnd) && d.Count(EventsKey::GameEnd); }));
  EXPECT_EQ(a.Count(EventsKey::MyRank) + c.Count(EventsKey::MyRank), 0);
  EXPECT_EQ(server->matchesEnded(), 2);
}

}  // namespace
}  // namespace game::fixture
