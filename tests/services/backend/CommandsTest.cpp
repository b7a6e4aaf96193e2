// The commands: their bodies as the server receives them, and what the client makes of the
// replies (profile, scores, top list and the rows around the player, tokens); the body
// encoder and the reply decoder on their own.
#include "BackendFixture.h"
#include "foundation/utility/Utf8Text.h"

namespace game::backend_test {
namespace {

using backend::LeaderboardRecord;
using backend::ServerUtilities;

// Follows one profile update from the call to the credential store. The reply has to carry the
// name back, the server has to hold name and phone, and the new refresh token has to be the same
// in the client's memory, in SecureStore and on the server.
TEST_F(BackendFixture, ProfileUpdateSendsTheFormAndStoresTheNewTokens) {
  LoggedIn();
  const std::string oldRefresh = sm->refreshToken;
  platform::LogCapture log;
  std::optional<ServerManager::ProfileReply> reply;
  // A nickname holding a quote and a backslash still makes a valid body.
  sm->CommandSendUserProfile("09121234567", "Ri\"d\\er", [&](const auto& r) { reply = r; });
  // Checked before a frame is pumped, so this line has to be logged inside the command call
  // itself. The callback's line is looked for only after the reply is in.
  EXPECT_TRUE(log.Contains("login Started--------"));
  ASSERT_TRUE(Pump([&] { return reply.has_value(); }));
  EXPECT_TRUE(log.Contains("Call back Started--------"));
  EXPECT_TRUE(reply->successful);
  EXPECT_EQ(reply->data.name, "Ri\"d\\er");
  EXPECT_EQ(reply->data.username, User());
  EXPECT_EQ(server.NameOf(User()), "Ri\"d\\er");
  EXPECT_EQ(server.PhoneOf(User()), "09121234567");
  const auto hit = server.hits().back();
  EXPECT_EQ(hit.path, "users/updateGuestProfile");
  // The body is compared byte for byte: a space after each colon, none after the comma. The name
  // Ri"d\er goes out with a backslash added before both the quote and the backslash.
  EXPECT_EQ(hit.body, "{\"deviceId\": \"" + platform::Application::deviceUniqueIdentifier() +
                          "\",\"name\": \"Ri\\\"d\\\\er\",\"phoneNumber\": \"09121234567\"}");
  EXPECT_EQ(sm->refreshToken, server.LastRefreshToken());
  // The token has to change as well as match. Without this check, a server that issued nothing new
  // would let the comparison above pass on the login's token.
  EXPECT_NE(sm->refreshToken, oldRefresh);
  EXPECT_EQ(platform::SecureStore::Get(ServerManager::Key_REFRESH_TOKEN).value_or(""),
            server.LastRefreshToken());
}

// A successful reply with empty tokens must not overwrite the stored ones, or the client would
// lose the refresh token it needs at the next start.
TEST_F(BackendFixture, AReplyWithoutARefreshTokenLeavesBothTokens) {
  LoggedIn();
  const std::string access = sm->accessToken, refresh = sm->refreshToken;
  server.SendEmptyTokens(true);
  bool done = false;
  // Takes the reply's own flag, so a failed reply leaves done false and the wait below runs out
  // instead of passing.
  sm->CommandSendUserProfile("09121234567", "Rider123", [&](const auto& r) { done = r.successful; });
  ASSERT_TRUE(Pump([&] { return done; }));
  EXPECT_EQ(sm->accessToken, access);
  EXPECT_EQ(sm->refreshToken, refresh);
  EXPECT_EQ(platform::SecureStore::Get(ServerManager::Key_ACCESS_TOKEN).value_or(""), access);
}

TEST_F(BackendFixture, ScoresTopListAndTheRowsAroundThePlayer) {
  LoggedIn();
  // Six rivals score 100 to 600 in steps of 100, so the player's 350 falls between 400 and 300 and
  // takes rank 4 of 7.
  for (int i = 0; i < 6; ++i)
    server.AddRow("km", {"other" + std::to_string(i), "Other " + std::to_string(i), 100 * (i + 1)});
  // A rank that fits none of the rows, so the numbering checked below can only come from the
  // client.
  server.SetTopRankValue(99);
  std::optional<ServerManager::ServerCallback> sent;
  std::optional<ServerManager::RecordsReply> tops, near;
  std::optional<ServerManager::RecordReply> mine;
  // The score is queued ahead of the three reads. As the queue sends one request at a time, the
  // server has stored 350 before it is asked for the lists.
  sm->CommandSendScore("km", User(), "Me", 350, [&](const auto& r) { sent = r; });
  sm->CommandGetLeaderboard("km", User(), 3, [&](const auto& r) { tops = r; });
  sm->CommandGetUserLeaderboardNear("km", User(), [&](const auto& r) { near = r; });
  sm->CommandGetUserLeaderboard("km", User(), [&](const auto& r) { mine = r; });
  ASSERT_TRUE(Drain());
  const auto hits = server.hits();
  // Counted from the end, because the login's requests come first in the list: n - 4 is the score,
  // n - 3 the top list, n - 2 the rows near the player and n - 1 the player's own row.
  const size_t n = hits.size();
  EXPECT_EQ(hits[n - 4].body, "{\"username\": \"" + User() +
                                  "\",\"nickname\": \"Me\",\"leaderboardKey\": \"km\",\"score\": \"350\"}");
  EXPECT_EQ(hits[n - 3].body,
            "{\"username\": \"" + User() + "\",\"leaderboardKey\": \"km\",\"count\": \"3\"}");
  EXPECT_EQ(hits[n - 2].body, "{\"username\": \"" + User() + "\",\"leaderboardKey\": \"km\"}");
  ASSERT_TRUE(sent && sent->successful);
  EXPECT_EQ(server.ScoreOf("km", User()), 350);

  // The top list is numbered 1 to n in reply order, whatever the server put in `rank`.
  ASSERT_TRUE(tops && tops->successful);
  ASSERT_EQ(tops->data.size(), 3u);
  const char* topNames[] = {"other5", "other4", "other3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tops->data[i].rank, i + 1);
    EXPECT_EQ(tops->data[i].username, topNames[i]);
  }
  EXPECT_EQ(tops->data[0].score, 600);
  EXPECT_EQ(tops->data[0].nickname, "Other 5");

  // Rows near the player keep the server's ranks: 600 500 400 [350] 300 200 100.
  ASSERT_TRUE(near && near->successful);
  ASSERT_EQ(near->data.size(), 5u);
  EXPECT_EQ(near->data[2].username, User());
  // The window is the player with two rows on either side: 500, 400, 350, 300, 200 at ranks 2 to
  // 6. Numbering these rows from 1, as in the top list, would put the player at 3 instead of 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(near->data[i].rank, i + 2);
  ASSERT_TRUE(mine && mine->successful);
  EXPECT_EQ(mine->data.rank, 4);
  EXPECT_EQ(mine->data.score, 350);
}

// Covers the update data, the saved game and the profile read. They are queued together, and one
// drain waits for all three.
TEST_F(BackendFixture, TheRemainingCommandsReachTheirEndpoints) {
  LoggedIn();
  server.SetUpdateData(1.5f, 1.f);
  std::optional<ServerManager::UpdateReply> update;
  std::optional<ServerManager::ServerCallback> saved;
  std::optional<ServerManager::ProfileReply> profile;
  sm->CommandGetUpdateData([&](const auto& r) { update = r; });
  sm->CommandSaveGame(1200, 3, 50, [&](const auto& r) { saved = r; });
  sm->CommandGetProfile([&](const auto& r) { profile = r; });
  ASSERT_TRUE(Drain());
  ASSERT_TRUE(update && update->successful);
  EXPECT_FLOAT_EQ(update->data.normalUpdateVer, 1.5f);
  EXPECT_EQ(update->data._id, "settings");
  ASSERT_TRUE(saved && saved->successful);
  // The save was the second of three commands, so it is the hit before the last one. Its numbers
  // travel as JSON strings.
  EXPECT_EQ(server.hits()[server.hitCount() - 2].body,
            "{\"score\": \"1200\",\"recordCity\": \"3\",\"coin\": \"50\"}");
  ASSERT_TRUE(profile && profile->successful);
  EXPECT_EQ(profile->data.username, User());
  EXPECT_EQ(sm->refreshToken, server.LastRefreshToken());
}

// The order of insertion counts: b stays in front of a, where a sorted map would swap them.
TEST(ServerUtilities, BodiesAreFlatJsonOfStringsInInsertionOrder) {
  EXPECT_EQ(ServerUtilities::DictionaryToJson({}), "{}");
  EXPECT_EQ(ServerUtilities::DictionaryToJson({{"b", "2"}, {"a", "1"}}), "{\"b\": \"2\",\"a\": \"1\"}");
  EXPECT_EQ(ServerUtilities::DictionaryToJson({{"k", std::string("q\"b\\n\n\t\x01") + "\xd8\xb3"}}),
            "{\"k\": \"q\\\"b\\\\n\\n\\t\\u0001\xd8\xb3\"}");
  // Whatever the text, the body parses back to it.
  const std::string odd = "a\"\\\b\f\r\x1f end";
  const auto j = platform::json::parse(ServerUtilities::DictionaryToJson({{"x", odd}}));
  EXPECT_EQ(j["x"].get<std::string>(), odd);
}

TEST(ServerUtilities, MalformedUtf8BecomesTheReplacementCharacterSoTheBodyStaysJson) {
  const std::string fffd = "\xef\xbf\xbd";
  const struct {
    const char* name;
    std::string in;
    // An empty value stands for "not compared exactly", so a case leaves open how many replacement
    // characters a bad sequence turns into.
    std::string out;  // the text read back; empty: some U+FFFD in place of the bad bytes
  } cases[] = {
      {"cut Persian letter", "ab\xd8", "ab" + fffd},
      {"lone continuation", "\x80x", fffd + "x"},
      {"overlong slash", "\xc0\xaf", ""},
      {"surrogate", "\xed\xa0\x80", ""},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", ""},
      {"well formed stays", "\xd8\xb3\xf0\x9f\x8f\x8d", "\xd8\xb3\xf0\x9f\x8f\x8d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = ServerUtilities::DictionaryToJson({{"name", c.in}});
    // Starts false, so the check passes only if Decode reports the whole body as well-formed
    // UTF-8.
    bool valid = false;
    utf8::Decode(body, &valid);
    EXPECT_TRUE(valid) << body;
    // A strict JSON reader takes it.
    const auto j = platform::json::parse(body, nullptr, false);
    // The parse above runs with exceptions off and marks bad input as discarded, so a broken body
    // fails here with its text printed instead of throwing out of the loop.
    ASSERT_FALSE(j.is_discarded()) << body;
    const std::string back = j["name"].get<std::string>();
    if (c.out.empty()) {
      EXPECT_NE(back.find(fffd), std::string::npos) << back;
      // The pair C0 AF is an overlong spelling of '/'. A lenient decoder would turn it into a real
      // slash.
      EXPECT_EQ(back.find('/'), std::string::npos) << "an overlong byte pair is no slash";
    } else {
      EXPECT_EQ(back, c.out);
    }
  }
}

// ReadReply's result says whether the text was a JSON object, not whether the request succeeded:
// the second reply below returns true with successful still false.
TEST(ServerRecords, RepliesAreReadByExactFieldNameWithDefaultsForTheRest) {
  using backend::ReadReply;
  backend::ServerCallback<> plain;
  EXPECT_TRUE(ReadReply(R"({"successful": true, "message": "hi", "statusCode": 201,
      "authData": {"refreshToken": "r", "accessToken": "a", "userId": "u", "needsReload": true}})",
                        plain));
  EXPECT_TRUE(plain.successful);
  EXPECT_EQ(plain.message, "hi");
  EXPECT_EQ(plain.GetReqResult(), 201);
  EXPECT_EQ(plain.authData.refreshToken, "r");
  EXPECT_EQ(plain.authData.accessToken, "a");
  EXPECT_EQ(plain.authData.userId, "u");
  EXPECT_TRUE(plain.authData.needsReload);

  // Wrong case, wrong types and numbers out of range keep the defaults.
  backend::ServerCallback<> odd;
  // A field that can't be used is skipped without rejecting the reply. 4294967296 is 2 to the
  // power 32, one more than 32 bits hold, so statusCode stays 0.
  EXPECT_TRUE(ReadReply(R"({"Successful": true, "message": 5, "statusCode": 4294967296,
      "authData": "x"})",
                        odd));
  EXPECT_FALSE(odd.successful);
  EXPECT_EQ(odd.message, "");
  EXPECT_EQ(odd.statusCode, 0);
  EXPECT_EQ(odd.authData.refreshToken, "");

  backend::ServerCallback<backend::UpdateData> update;
  // The largest float is about 3.4e38, so 1e300 is dropped, while the field after it is still
  // read.
  EXPECT_TRUE(ReadReply(R"({"data": {"normalUpdateVer": 1e300, "forceUpdateVer": 2}})", update));
  EXPECT_FLOAT_EQ(update.data.normalUpdateVer, 0.f) << "beyond float range";
  EXPECT_FLOAT_EQ(update.data.forceUpdateVer, 2.f);

  backend::ServerCallback<std::vector<LeaderboardRecord>> rows;
  EXPECT_TRUE(
      ReadReply(R"({"data": [{"rank": 3, "username": "a", "score": 7.0}, 5, {"score": "9"}]})", rows));
  // Of the three entries the bare 5 is dropped. The last one stays as a row, but its score is the
  // string "9", which isn't converted, so it reads 0; the 7.0 of the first is taken as 7.
  ASSERT_EQ(rows.data.size(), 2u) << "entries that are not objects are skipped";
  EXPECT_EQ(rows.data[0].rank, 3);
  EXPECT_EQ(rows.data[0].score, 7);
  EXPECT_EQ(rows.data[1].score, 0);

  // Some of these are valid JSON but no object, and they are refused like the broken ones. The
  // preset message shows that a refused text leaves the caller's record as it was.
  for (const char* bad : {"", "<html>502</html>", "[1,2]", "\"text\"", "{\"a\":", "null"}) {
    backend::ServerCallback<backend::ProfileClass> r;
    r.message = "untouched";
    EXPECT_FALSE(ReadReply(bad, r)) << bad;
    EXPECT_EQ(r.message, "untouched") << bad;
  }
}

}  // namespace
}  // namespace game::backend_test
