// Start-up: the guest login of a new install, the token refresh of a known one, the move of
// a refresh token out of the old preference key, the version record, and offline play.
#include <sys/stat.h>

#include "BackendFixture.h"

namespace game::backend_test {
namespace {

using platform::PlayerPrefs;
using platform::SecureStore;

TEST_F(BackendFixture, NewInstallLogsInAsGuestThenAsksForTheVersions) {
  server.SetUpdateData(2.5f, 0.05f);
  platform::LogCapture log;
  LoggedIn();

  ASSERT_EQ(server.paths(), (std::vector<std::string>{"users/guestLogin", "settings/updateData"}));
  const auto hits = server.hits();
  const std::string device = platform::Application::deviceUniqueIdentifier();
  EXPECT_EQ(hits[0].body, "{\"deviceId\": \"" + device + "\"}");
  EXPECT_EQ(hits[0].contentType, "application/json");
  EXPECT_EQ(hits[0].authorization, "") << "the guest login carries no token";
  // The queue sent the version request after the login stored its token.
  EXPECT_EQ(hits[1].authorization, "Bearer " + server.LastAccessToken());
  EXPECT_EQ(hits[1].body, "{}");

  // The server's user name became the profile's, and the menu header heard of it.
  ASSERT_FALSE(User().empty());
  EXPECT_EQ(Profile().userName, User());
  EXPECT_EQ(PlayerPrefs::GetString("Profile_userName"), User());
  EXPECT_TRUE(HeaderShowsCoins()) << headerCoins->text();

  // Tokens: in memory and in the credential store (0600), never in the preferences or the log.
  EXPECT_TRUE(sm->isConnected);
  EXPECT_EQ(sm->accessToken, server.LastAccessToken());
  EXPECT_EQ(sm->refreshToken, server.LastRefreshToken());
  EXPECT_EQ(SecureStore::Get(ServerManager::Key_REFRESH_TOKEN).value_or(""), server.LastRefreshToken());
  EXPECT_EQ(SecureStore::Get(ServerManager::Key_ACCESS_TOKEN).value_or(""), server.LastAccessToken());
  EXPECT_FALSE(PlayerPrefs::HasKey(ServerManager::Key_REFRESH_TOKEN));
  EXPECT_FALSE(PlayerPrefs::HasKey(ServerManager::Key_ACCESS_TOKEN));
  struct stat st {};
  ASSERT_EQ(stat(SecureStore::store().path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(log.Contains(server.LastRefreshToken()));
  EXPECT_FALSE(log.Contains(server.LastAccessToken()));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);

  // The versions are stored and compared with the app's: 2.5 asks for an update, 0.05 does not force one.
  Version& v = DatabaseManager::Instance()->version;
  EXPECT_FLOAT_EQ(v.normalUpdateVersion, 2.5f);
  EXPECT_FLOAT_EQ(v.forceUpdateVersion, 0.05f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Version::VersionNormalUpdate), 2.5f);
  EXPECT_FALSE(v.CheckNormalUpdate());
  EXPECT_TRUE(v.CheckForceUpdate());
}

// The leaderboard button of an unregistered player starts the login (Init) at every press:
// during an outage the presses must not pile up logins and version checks behind the first.
TEST_F(BackendFixture, PressesDuringAnOutageLeaveOneLoginAndOneVersionCheckInFlight) {
  server.Script("users/guestLogin", Fault::Drop, 2);
  StartGame();
  ASSERT_TRUE(Pump([&] { return Count("users/guestLogin") >= 1; }));
  for (int press = 0; press < 5; ++press) {
    sm->Init();
    Frames(20);
  }
  ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
  ASSERT_TRUE(Drain());
  EXPECT_EQ(Count("users/guestLogin"), 3u) << "one login, sent again twice after the drops";
  EXPECT_EQ(Count("settings/updateData"), 1u);
  EXPECT_FALSE(User().empty());

  // Once it has answered, a later press logs in again (the refresh of a known install).
  const size_t before = server.hitCount();
  sm->Init();
  ASSERT_TRUE(Drain());
  EXPECT_EQ(PathsFrom(before), (std::vector<std::string>{"oauth/refreshToken", "settings/updateData"}));
}

TEST_F(BackendFixture, AKnownInstallRefreshesItsTokenAtEveryStart) {
  LoggedIn();
  const std::string firstRefresh = server.LastRefreshToken();
  const std::string user = User();
  StopGame();

  StartGame();
  engine->Frame();  // Init: the refresh goes out, its answer comes in a later frame
  EXPECT_EQ(sm->refreshToken, firstRefresh) << "read back from the credential store";
  EXPECT_TRUE(sm->accessToken.empty()) << "the access token lives in memory only";
  ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
  EXPECT_EQ(PathsFrom(2), (std::vector<std::string>{"oauth/refreshToken", "settings/updateData"}));
  EXPECT_EQ(server.hits()[2].body, "{\"refreshToken\": \"" + firstRefresh + "\"}");
  EXPECT_EQ(sm->refreshToken, server.LastRefreshToken());
  EXPECT_NE(sm->refreshToken, firstRefresh);
  EXPECT_EQ(SecureStore::Get(ServerManager::Key_REFRESH_TOKEN).value_or(""), server.LastRefreshToken());
  EXPECT_EQ(Profile().userName, user);
}

TEST_F(BackendFixture, ARefreshTokenInTheOldPreferenceKeyIsReadOnceAndMoved) {
  const std::string token = server.IssueRefreshToken("olduser");
  PlayerPrefs::SetString("Profile_userName", "olduser");
  PlayerPrefs::SetString(ServerManager::Key_REFRESH_TOKEN, token);
  PlayerPrefs::SetString(ServerManager::Key_ACCESS_TOKEN, "stale-access");
  StartGame();
  ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
  EXPECT_FALSE(PlayerPrefs::HasKey(ServerManager::Key_REFRESH_TOKEN));
  EXPECT_FALSE(PlayerPrefs::HasKey(ServerManager::Key_ACCESS_TOKEN));
  ASSERT_EQ(server.paths().front(), "oauth/refreshToken");
  EXPECT_EQ(server.hits().front().body, "{\"refreshToken\": \"" + token + "\"}");
  EXPECT_EQ(SecureStore::Get(ServerManager::Key_REFRESH_TOKEN).value_or(""), server.LastRefreshToken());
}

TEST_F(BackendFixture, AUserNameWithoutAStoredTokenLogsInAgainByDevice) {
  LoggedIn();
  const std::string user = User();
  StopGame();
  SecureStore::Delete(ServerManager::Key_REFRESH_TOKEN);
  StartGame();
  ASSERT_TRUE(Pump([&] { return sm->versionChecked; }));
  EXPECT_EQ(PathsFrom(2), (std::vector<std::string>{"users/guestLogin", "settings/updateData"}));
  EXPECT_EQ(Profile().userName, user);
}

TEST_F(BackendFixture, WithoutABackendAddressTheGamePlaysOfflineAndSaysSoOnce) {
  ServerManager::SetBaseAddress("");
  platform::LogCapture log;
  StartGame();
  Frames(3);
  // A second login attempt (the leaderboard asks for one) says nothing more.
  sm->Init();
  std::optional<ServerManager::RecordsReply> reply;
  sm->CommandGetLeaderboard("score", "u", 7, [&](const ServerManager::RecordsReply& r) { reply = r; });
  EXPECT_FALSE(reply.has_value()) << "never called back inside the call";
  Frames(3);
  ASSERT_TRUE(reply.has_value());
  EXPECT_FALSE(reply->successful);
  EXPECT_FALSE(sm->isProccessingRequests);
  EXPECT_FALSE(sm->versionChecked);
  EXPECT_EQ(server.hitCount(), 0u);
  int notices = 0;
  for (const auto& l : log.lines()) notices += l.text.find("no backend address") != std::string::npos;
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST(BackendAddress, OnlyHttpAddressesWithoutBlanksAreTaken) {
  struct Case {
    const char* address;
    bool ok;
  };
  for (const Case& c :
       {Case{"http://127.0.0.1:8080", true}, Case{"https://api.example.org", true}, Case{"ftp://host", false},
        Case{"http://", false}, Case{"host:80", false}, Case{"http://a b", false}, Case{"http://a\n", false},
        Case{"http://h/?x=1", false}, Case{"http://h:65536", false}, Case{"http://h:-1", false},
        Case{"http://[::1", false}, Case{"http://[::1]:8080/", true}, Case{"http://h:8080/api", false},
        Case{"http://u@h", false}}) {
    std::string why;
    EXPECT_EQ(ServerManager::ValidBaseAddress(c.address, why), c.ok) << c.address;
    EXPECT_EQ(why.empty(), c.ok) << c.address;
  }
  ServerManager::SetBaseAddress("http://h:1//");
  EXPECT_EQ(ServerManager::URL_BASE(), "http://h:1/api/");
  ServerManager::ResetStatics();
  EXPECT_FALSE(ServerManager::online());
}

}  // namespace
}  // namespace game::backend_test
