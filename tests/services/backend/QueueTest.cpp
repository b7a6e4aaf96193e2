// The request queue: one request at a time in queue order, the forced refresh at its head,
// the answers that end or hold the queue, and the retries of a lost network.
#include "BackendFixture.h"

namespace game::backend_test {
namespace {

using Reply = ServerManager::ServerCallback;

// Collects the replies of one or more commands, so a test can check how often a callback ran as
// well as what it received.
struct Calls {
  std::vector<Reply> replies;
  std::function<void(const Reply&)> Add() {
    // The callback holds a pointer to this object, so the object must stay in place and outlive
    // any request that may still answer.
    return [this](const Reply& r) { replies.push_back(r); };
  }
};

// Sending is strictly serial: the next request leaves only after the one before it has been
// answered, and the callbacks run in the same order.
TEST_F(BackendFixture, CommandsQueuedInOneFrameGoOutOneAtATimeInOrder) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.SetSlowMillis(300);
  server.Script("leaderboard/sendScore", Fault::Slow);
  std::vector<std::string> order;
  sm->CommandSendScore("score", User(), "n", 10, [&](const Reply&) { order.push_back("score"); });
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { order.push_back("tops"); });
  sm->CommandGetUserLeaderboardNear("score", User(), [&](const auto&) { order.push_back("near"); });
  // The first request still counts here: being queued, or even started, doesn't take it off the
  // list.
  EXPECT_EQ(sm->allrequests.size(), 3u);
  // While the slow first answer is on its way nothing else is sent.
  ASSERT_TRUE(Pump([&] { return server.hitCount() == base + 1; }));
  Frames(20);
  EXPECT_EQ(server.hitCount(), base + 1);
  // One request in flight on the client's side too, so the other two are waiting in the queue and
  // not on the network.
  EXPECT_EQ(http()->pending(), 1u);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore", "leaderboard/tops",
                                                       "leaderboard/userLeaderboardNear"}));
  EXPECT_EQ(order, (std::vector<std::string>{"score", "tops", "near"}));
}

// A 403 isn't reported to the caller. The client puts a token refresh in front of the refused
// request and sends that request again, before anything queued behind it.
TEST_F(BackendFixture, AForbiddenTokenIsRefreshedAtTheHeadAndTheRequestSentAgain) {
  LoggedIn();
  const size_t base = server.hitCount();
  const std::string oldAccess = sm->accessToken;
  // The client isn't told and still holds the old token, so the score's first send is refused.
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
  // The hit at base + 2 is the second send of the score. It carries the new token, so the header
  // can't be fixed at the moment of queueing.
  EXPECT_EQ(hits[base + 2].authorization, "Bearer " + server.LastAccessToken());
  EXPECT_NE(server.LastAccessToken(), oldAccess);
  ASSERT_EQ(score.replies.size(), 1u) << "the score's callback runs once";
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_TRUE(topsDone);
  EXPECT_EQ(server.ScoreOf("score", User()), 42);
}

// When the refresh itself is refused, the queue stops with the score still at its head. No
// callback runs and no timer restarts it; the next command does.
TEST_F(BackendFixture, ARefusedRefreshHoldsTheRequestUntilTheNextOneIsQueued) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.ExpireAccessTokens();
  server.Script("oauth/refreshToken", Fault::RefuseRefresh);
  platform::LogCapture log;
  Calls score;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  // Two hits are the refused score and the refused refresh. The count is needed beside the flag to
  // be sure that both have gone out before the queue is taken as stopped.
  ASSERT_TRUE(Pump([&] { return !sm->isProccessingRequests && server.hitCount() == base + 2; }));
  // 200 frames of 1/60 s are about 3.3 s, longer than the 3 s network retry, so a retry on that
  // timer would show up in the paths below.
  Frames(200);
  EXPECT_EQ(PathsFrom(base), (std::vector<std::string>{"leaderboard/sendScore", "oauth/refreshToken"}));
  EXPECT_TRUE(score.replies.empty());
  ASSERT_EQ(sm->allrequests.size(), 1u);
  // The refresh has left the queue and the score has kept its place.
  EXPECT_EQ(sm->allrequests.front().url, ServerManager::URL_BASE() + "leaderboard/sendScore");
  EXPECT_TRUE(log.Contains(ServerManager::AuthorizationFailed, platform::LogLevel::Error));

  // Any later command sends the held score first (its token is refreshed again on the way).
  bool topsDone = false;
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto&) { topsDone = true; });
  ASSERT_TRUE(Drain());
  // The access token is still expired, so the score is refused once more. This time the refresh
  // works, the score goes through and the top list follows.
  EXPECT_EQ(PathsFrom(base + 2), (std::vector<std::string>{"leaderboard/sendScore", "oauth/refreshToken",
                                                           "leaderboard/sendScore", "leaderboard/tops"}));
  ASSERT_EQ(score.replies.size(), 1u);
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_TRUE(topsDone);
}

// Bounds the loop of refusal and refresh: a request that stays forbidden is dropped after
// maxForcedRefreshes refreshes, and its caller gets the 403.
TEST_F(BackendFixture, ARequestStillForbiddenAfterEveryRefreshIsGivenUpWithA403) {
  LoggedIn();
  const size_t base = server.hitCount();
  server.Script("leaderboard/sendScore", Fault::Forbidden, 100);
  Calls score;
  sm->CommandSendScore("score", User(), "n", 7, score.Add());
  ASSERT_TRUE(Drain());
  // The first send plus one after each refresh. With a limit of 2 that would be three sends and
  // two refreshes.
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
  // With n refreshes allowed: n + 1 scores, n refreshes and one top list, which makes 2n + 2.
  EXPECT_EQ(server.hitCount(), base + 2 * sm->maxForcedRefreshes + 2);
}

// A 401 is final for the request, unlike a 403: no refresh is tried, the caller hears the failure
// and the registration form opens. The player's name and phone have to survive this, in memory and
// in the preferences.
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
  // Waits for the reply and not for an empty queue, because the queue stops here with the top list
  // still in it.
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
  // Counted from base + 1, past the refused score, which isn't sent again. The waiting top list
  // goes before the command that woke the queue.
  EXPECT_EQ(PathsFrom(base + 1),
            (std::vector<std::string>{"leaderboard/tops", "leaderboard/userLeaderboardNear"}));
}

// The expired token earns the score a 403, and the refresh this forces then gets a 401 for the
// revoked account. The waiting score must get that 401 too, or its caller would never hear back.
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
  // Unlike a refresh refused without a 401, this one leaves nothing held in the queue.
  EXPECT_TRUE(sm->allrequests.empty());
  EXPECT_FALSE(sm->isProccessingRequests);
}

// Other error answers end only their own request: no retry, no form, and the next request follows
// by itself.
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
      // A page that isn't JSON has no message field, so the caller gets the page text as the
      // message, with the HTTP status beside it.
      EXPECT_NE(r.message.find("<html>"), std::string::npos);
    }
    EXPECT_TRUE(topsDone) << "the next request is sent at once";
    EXPECT_EQ(formOpened, 0);
  }
}

// The wait is 3 s of the game's real-time clock counted from the moment the failure is seen.
// When a dropped or refused connection is seen depends on the machine's speed (the socket
// answers on the wall clock while the fixed step runs frames as fast as it can), so each retry
// is timed from its failure, never from the send before it.
struct RetryLog {
  // The test's OnConnectionLost hook fills lostAt and Frame fills sentAt. Both use the same clock
  // and grow in time order, which the search below relies on.
  std::vector<double> lostAt, sentAt;  // the game's real-time clock
  size_t pendingBefore = 0;
  // Called after every frame.
  void Frame(double now, size_t pending) {
    // A send is seen as the step from no pending request to one, so this has to be called every
    // frame: a skipped frame could hide the gap between two sends.
    if (pending == 1 && pendingBefore == 0) sentAt.push_back(now);
    pendingBefore = pending;
  }
  // Every send after a failure came 3 s after it, within the frame that ends the wait.
  void ExpectRetriesAfter(double delay, double step) const {
    ASSERT_FALSE(lostAt.empty());
    for (size_t i = 0; i < lostAt.size(); ++i) {
      // The first send at or after this failure is its retry.
      auto next = std::lower_bound(sentAt.begin(), sentAt.end(), lostAt[i]);
      if (next == sentAt.end()) continue;  // the run ended inside this wait
      // The wait can end only on a frame, so up to one step more is allowed: with 3 s and a step
      // of 1/60 s, between 3.0 and about 3.017 s. The 1e-6 absorbs rounding.
      EXPECT_GE(*next - lostAt[i], delay - 1e-6) << "retry " << i;
      EXPECT_LE(*next - lostAt[i], delay + step + 1e-6) << "retry " << i;
    }
  }
};

// Four dropped connections have to give four losses and five sends, with one callback at the end.
TEST_F(BackendFixture, ALostNetworkIsRetriedEvery3SecondsUntilItAnswers) {
  LoggedIn();
  const size_t base = server.hitCount();
  const int drops = 4;
  server.Script("leaderboard/sendScore", Fault::Drop, drops);
  RetryLog log;
  sm->OnConnectionLost = [&] { log.lostAt.push_back(engine->time().realtime); };
  Calls score;
  sm->CommandSendScore("score", User(), "n", 5, score.Add());
  // Sampled once before the first pumped frame, so that a request started inside the call is
  // stamped with its own time.
  log.Frame(engine->time().realtime, http()->pending());
  // The condition doubles as the per-frame hook, which is why it records before it tests for the
  // reply.
  ASSERT_TRUE(Pump([&] {
    log.Frame(engine->time().realtime, http()->pending());
    return !score.replies.empty();
  }));
  ASSERT_EQ(log.sentAt.size(), static_cast<size_t>(drops + 1));
  ASSERT_EQ(log.lostAt.size(), static_cast<size_t>(drops));
  log.ExpectRetriesAfter(3.0, 1.0 / 60);
  ASSERT_EQ(score.replies.size(), 1u) << "the caller hears only the final answer";
  EXPECT_TRUE(score.replies[0].successful);
  EXPECT_EQ(Count("leaderboard/sendScore"), static_cast<size_t>(drops + 1));
  EXPECT_EQ(server.hitCount(), base + drops + 1);
}

// A timeout counts as a lost network: the request is sent again and the caller sees only the later
// success.
TEST_F(BackendFixture, ASilentServerTimesOutAndIsRetried) {
  // Starts the game directly, because LoggedIn offers no way to shorten the timeout. 0.3 s is well
  // below the 1.2 s the server will take.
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

// There is no limit on network retries, in contrast to the limit on forced refreshes. The request
// stays in the queue and its caller hears nothing.
TEST_F(BackendFixture, ARefusedConnectionKeepsRetryingWithoutEnd) {
  LoggedIn();
  server.Stop();
  bool called = false;
  RetryLog log;
  sm->OnConnectionLost = [&] { log.lostAt.push_back(engine->time().realtime); };
  sm->CommandSendScore("score", User(), "n", 5, [&](const Reply&) { called = true; });
  // Twenty attempts of the game's clock (in larger steps), each 3 s after the refusal before
  // it, and the caller never told.
  static_cast<platform::FixedClock&>(engine->clock()).set_step(0.1);
  // Twenty losses span nineteen waits, at least 57 s of the game's clock or some 570 frames of 0.1
  // s. The 120 is a limit in wall time.
  ASSERT_TRUE(Pump(
      [&] {
        log.Frame(engine->time().realtime, http()->pending());
        return log.lostAt.size() >= 20;
      },
      120.0));
  log.ExpectRetriesAfter(3.0, 0.1);
  EXPECT_GE(log.sentAt.size(), 19u);
  EXPECT_FALSE(called);
  EXPECT_EQ(sm->allrequests.size(), 1u);
  // checkConnection off silences the hook, not the retries.
  sm->checkConnection = false;
  const size_t before = log.lostAt.size();
  // 400 frames of 0.1 s are 40 s, long enough for about a dozen more waits of 3 s.
  engine->RunFrames(400);
  EXPECT_EQ(log.lostAt.size(), before);
  EXPECT_EQ(sm->allrequests.size(), 1u);
}

// Deactivating the object stops the queue at once but keeps the unanswered request, which is sent
// afresh on activation. The answer to the first send must not reach the caller as well.
TEST_F(BackendFixture, SwitchedOffMidRequestTheClientSendsItAgainWhenBack) {
  LoggedIn();
  server.SetSlowMillis(300);
  server.Script("leaderboard/tops", Fault::Slow);
  int calls = 0;
  const size_t base = server.hitCount();
  // A failure adds 100 and a success 1, so a final value of 1 proves a single callback that
  // succeeded.
  sm->CommandGetLeaderboard("score", User(), 7, [&](const auto& r) { calls += r.successful ? 1 : 100; });
  // Waits until the server has the request, so that the switch-off falls between the send and the
  // slow answer.
  ASSERT_TRUE(Pump([&] { return server.hitCount() == base + 1; }));
  sm->gameObject()->SetActive(false);
  EXPECT_FALSE(sm->isProccessingRequests);
  Frames(30);
  EXPECT_EQ(calls, 0);
  sm->gameObject()->SetActive(true);
  ASSERT_TRUE(Drain());
  // A few frames past the drained queue, to give a second callback the chance to show.
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count("leaderboard/tops"), 2u);
}

}  // namespace
}  // namespace game::backend_test
