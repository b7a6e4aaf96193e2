// The request queue: one request at a time in queue order, the forced refresh at its head,
// the answers that end or hold the queue, and the retries of a lost network.
#include "BackendFixture.h"

namespace game::backend_test {
namespace {

using Reply = ServerManager::ServerCallback;

struct Calls {
  std::vector<Reply> replies;
  std::function<void(const Reply&)> Add() {
    return [this](const Reply& r) { replies.push_back(r); };
  }
};

TEST_F(BackendFixture, CommandsQueuedInOneFrameGoOutOneAtATimeInOrder) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.SetSlowMillis(300);
  server.Script("leaderboard/sendScore", Fault::Slow);
  std::vector<std::string> order;
  sm->CommandSendScore("score", User(), "n", 10, [&](const Reply&) { order.push_back("score"); });
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { order.push_back("tops"); });
  sm->CommandGetUserLeaderboardNear("score", User(), [&](const auto&) { order.push_back("near"); });
  EXPECT_EQ(sm->allrequests.size(), 3u);
  // While the slow first answer is on its way nothing else is sent.
  ASSERT_TRUE(Pump([&] { return server.hitCount() == base + 1; }));
  Frames(20);
  EXPECT_EQ(server.hitCount(), base + 1);
  EXPECT_EQ(http()->pending(), 1u);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore", "leaderboard/tops",
                                                       "leaderboard/userLeaderboardNear"}));
  EXPECT_EQ(order, (std::vector<std::string>{"score", "tops", "near"}));
}

TEST_F(BackendFixture, AForbiddenTokenIsRefreshedAtTheHeadAndTheRequestSentAgain) {
  LoggedIn();
  const size_t base = server.hitCount();
  const std::string oldAccess = sm->accessToken;
  server.ExpireAccessTokens();
  Calls score;
  bool topsDone = false;
  sm->CommandSendScore("score", User(), "n", 42, score.Add());
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { topsDone = true; });
  ASSERT_TRUE(Drain());
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore", "oauth/refreshToken",
                                                       "leaderboard/sendScore", "leaderboard/tops"}));
  const auto hits = server.hits();
  EXPECT_EQ(hits[base].authorization, "Bearer " + oldAccess);
  EXPECT_EQ(hits[base + 2].authorization, "Bearer " + server.LastAccessToken());
  EXPECT_NE(server.LastAccessToken(), oldAccess);
  ASSERT_EQ(score.replies.size(), 1u) << "the score's callback runs once";
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_TRUE(topsDone);
  EXPECT_EQ(server.ScoreOf("score", User()), 42);
}

TEST_F(BackendFixture, ARefusedRefreshHoldsTheRequestUntilTheNextOneIsQueued) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.ExpireAccessTokens();
  server.Script("oauth/refreshToken", Fault::RefuseRefresh);
  platform::LogCapture log;
  Calls score;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  ASSERT_TRUE(Pump([&] { return !sm->isProccessingRequests && server.hitCount() == base + 2; }));
  Frames(200);
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore", "oauth/refreshToken"}));
  EXPECT_TRUE(score.replies.empty());
  ASSERT_EQ(sm->allrequests.size(), 1u);
  EXPECT_EQ(sm->allrequests.front().url, ServerManager::URL_BASE() + "leaderboard/sendScore");
  EXPECT_TRUE(log.Contains(ServerManager::AuthorizationFailed, platform::LogLevel::Error));

  // Any later command sends the held score first (its token is refreshed again on the way).
  bool topsDone = false;
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { topsDone = true; });
  ASSERT_TRUE(Drain());
  EXPECT_EQ(PathsFrom(base + 2), (std::vector<std::string>{"leaderboard/sendScore", "oauth/refreshToken",
                                                           "leaderboard/sendScore", "leaderboard/tops"}));
  ASSERT_EQ(score.replies.size(), 1u);
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_TRUE(topsDone);
}

TEST_F(BackendFixture, ARequestStillForbiddenAfterEveryRefreshIsGivenUpWithA403) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.Script("leaderboard/sendScore", Fault::Forbidden, 100);
  Calls score;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  ASSERT_TRUE(Drain());
  EXPECT_EQ(Count("leaderboard/sendScore"), static_cast<size_t>(sm->maxForcedRefreshes + 1));
  EXPECT_EQ(Count("oauth/refreshToken"), static_cast<size_t>(sm->maxForcedRefreshes));
  ASSERT_EQ(score.replies.size(), 1u);
  EXPECT_FALSE(score.replies[0].successful);
  EXPECT_EQ(score.replies[0].statusCode, 403);
  EXPECT_EQ(formOpened, 0);
  // The queue goes on.
  bool topsDone = false;
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto& r) { topsDone = r.successful; });
  ASSERT_TRUE(Drain());
  EXPECT_TRUE(topsDone);
  EXPECT_EQ(server.hitCount(), base + 2 * sm->maxForcedRefreshes + 2);
}

TEST_F(BackendFixture, A401DropsTheRequestWithAFailureOpensTheFormAndKeepsTheProfile) {
  LoggedIn();
  Profile().UpdateProfile("Rider", "09120000000");
  const size_t base = server.hitCount();
  server.Script("leaderboard/sendScore", Fault::Unauthorized);
  platform::LogCapture log;
  Calls score;
  bool topsDone = false;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { topsDone = true; });
  ASSERT_TRUE(Pump([&] { return !score.replies.empty(); }));
  ASSERT_EQ(score.replies.size(), 1u);
  EXPECT_FALSE(score.replies[0].successful);
  EXPECT_EQ(score.replies[0].statusCode, 401);
  EXPECT_EQ(formOpened, 1);
  EXPECT_TRUE(log.Contains(ServerManager::AuthorizationFailed, platform::LogLevel::Error));
  EXPECT_EQ(Profile().name, "Rider");
  EXPECT_EQ(Profile().phoneNumber, "09120000000");
  EXPECT_EQ(platform::PlayerPrefs::GetString("Profile_name"), "Rider");

  // The rest of the queue waits for the next request.
  Frames(100);
  EXPECT_FALSE(topsDone);
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore"}));
  bool nearDone = false;
  sm->CommandGetUserLeaderboardNear("score", User(), [&](const auto&) { nearDone = true; });
  ASSERT_TRUE(Drain());
  EXPECT_TRUE(topsDone);
  EXPECT_TRUE(nearDone);
  EXPECT_EQ(PathsFrom(base + 1),
            (std::vector<std::string>{"leaderboard/tops", "leaderboard/userLeaderboardNear"}));
}

TEST_F(BackendFixture, ARefreshRefusedFor401AlsoReleasesTheRequestThatWaitedForIt) {
  LoggedIn();
  server.ExpireAccessTokens();
  server.RevokeAccount(User());
  Calls score;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  ASSERT_TRUE(Pump([&] { return !score.replies.empty(); }));
  EXPECT_EQ(score.replies[0].statusCode, 401);
  EXPECT_FALSE(score.replies[0].successful);
  EXPECT_EQ(formOpened, 1);
  EXPECT_TRUE(sm->allrequests.empty());
  EXPECT_FALSE(sm->isProccessingRequests);
}

TEST_F(BackendFixture, ErrorAnswersReachTheCallerAndTheQueueGoesOn) {
  LoggedIn();
  struct Case {
    Fault fault;
    int status;
    const char* message;  // empty: the page text itself
  };
  for (const Case& c : {Case{Fault::ServerError, 500, "server error"}, Case{Fault::HtmlPage, 502, ""}}) {
    server.Script("leaderboard/sendScore", c.fault);
    Calls score;
    bool topsDone = false;
    sm->CommandSendScore("score", User(), "n", 7, score.Add());
    sm->CommandGetLeaderboard("score", User(), 7, [&](const auto& r) { topsDone = r.successful; });
    ASSERT_TRUE(Drain());
    ASSERT_EQ(score.replies.size(), 1u);
    const Reply& r = score.replies[0];
    EXPECT_FALSE(r.successful);
    EXPECT_EQ(r.statusCode, c.status);
    if (*c.message) {
      EXPECT_EQ(r.message, c.message);
    } else {
      EXPECT_NE(r.message.find("<html>"), std::string::npos);
    }
    EXPECT_TRUE(topsDone) << "the next request is sent at once";
    EXPECT_EQ(formOpened, 0);
  }
}

// With the fixed step the 3 s of real time are 180 frames of the game's clock.
TEST_F(BackendFixture, ALostNetworkIsRetriedEvery3SecondsUntilItAnswers) {
  LoggedIn();
  const size_t base = server.hitCount();
  const int drops = 4;
  server.Script("leaderboard/sendScore", Fault::Drop, drops);
  int lost = 0;
  sm->OnConnectionLost = [&] { ++lost; };
  Calls score;
  std::vector<double> sentAt;  // realtime of each send
  sm->CommandSendScore("score", User(), "n", 5, score.Add());
  sentAt.push_back(engine->time().realtime);
  size_t pendingBefore = 1;
  ASSERT_TRUE(Pump([&] {
    const size_t p = http()->pending();
    if (p == 1 && pendingBefore == 0) sentAt.push_back(engine->time().realtime);
    pendingBefore = p;
    return !score.replies.empty();
  }));
  ASSERT_EQ(sentAt.size(), static_cast<size_t>(drops + 1));
  for (size_t i = 1; i < sentAt.size(); ++i) {
    // The wait is 3 s counted after the failure was seen (a frame or two after the send).
    const double gap = sentAt[i] - sentAt[i - 1];
    EXPECT_GE(gap, 3.0 - 1e-6) << i;
    EXPECT_LT(gap, 3.5) << i;
  }
  EXPECT_EQ(lost, drops);
  ASSERT_EQ(score.replies.size(), 1u) << "the caller hears only the final answer";
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_EQ(Count("leaderboard/sendScore"), static_cast<size_t>(drops + 1));
  EXPECT_EQ(server.hitCount(), base + drops + 1);
}

TEST_F(BackendFixture, ASilentServerTimesOutAndIsRetried) {
  StartGame(0.3f);
  ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
  server.SetSlowMillis(1200);
  server.Script("leaderboard/tops", Fault::Slow);
  std::optional<ServerManager::RecordsReply> reply;
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto& r) { reply = r; });
  ASSERT_TRUE(Pump([&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->successful);
  EXPECT_EQ(Count("leaderboard/tops"), 2u);
}

TEST_F(BackendFixture, ARefusedConnectionKeepsRetryingWithoutEnd) {
  LoggedIn();
  server.Stop();
  bool called = false;
  int lost = 0;
  sm->OnConnectionLost = [&] { ++lost; };
  sm->CommandSendScore("score", User(), "n", 5, [&](const Reply&) { called = true; });
  // A minute of the game's clock (in larger steps): twenty attempts, the caller never told.
  static_cast<platform::FixedClock&>(engine->clock()).set_step(0.1);
  const double start = engine->time().realtime;
  ASSERT_TRUE(engine->RunUntil([&] { return engine->time().realtime - start >= 60.0; }, 10000));
  EXPECT_GE(lost, 19);
  EXPECT_LE(lost, 21);
  EXPECT_FALSE(called);
  EXPECT_EQ(sm->allrequests.size(), 1u);
  // checkConnection off silences the hook, not the retries.
  sm->checkConnection = false;
  const int before = lost;
  engine->RunFrames(400);
  EXPECT_EQ(lost, before);
  EXPECT_EQ(sm->allrequests.size(), 1u);
}

TEST_F(BackendFixture, SwitchedOffMidRequestTheClientSendsItAgainWhenBack) {
  LoggedIn();
  server.SetSlowMillis(300);
  server.Script("leaderboard/tops", Fault::Slow);
  int calls = 0;
  const size_t base = server.hitCount();
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto& r) { calls += r.successful ? 1 : 100; });
  ASSERT_TRUE(Pump([&] { return server.hitCount() == base + 1; }));
  sm->gameObject()->SetActive(false);
  EXPECT_FALSE(sm->isProccessingRequests);
  Frames(30);
  EXPECT_EQ(calls, 0);
  sm->gameObject()->SetActive(true);
  ASSERT_TRUE(Drain());
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count("leaderboard/tops"), 2u);
}

}  // namespace
}  // namespace game::backend_test
