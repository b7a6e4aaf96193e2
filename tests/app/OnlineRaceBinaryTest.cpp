// Two headless games race each other through the match server executable on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "AppFixture.h"
#include "multiplayer/match/MatchEvents.h"
#include "support/TempDir.h"
#include "tests/servers/match/MatchServer.h"
#include "tests/servers/match/MatchTestClient.h"

namespace {

// A UDP port nobody holds right now.
int FreeUdpPort() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port. getsockname then reads the choice back, which has
  // to happen before the socket is closed.
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  // The kernel reports the port in network byte order; callers print it as a plain number, so it
  // is turned round here.
  return ntohs(a.sin_port);
}

// The match server executable in the background for the life of the test.
class ServerProcess {
 public:
  // The parent keeps the child's pid and waits briefly; the child turns into the server and does
  // not return from here.
  explicit ServerProcess(int port) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string bin = std::string(NL_BINARY_DIR) + "/nitrolane-match-server";
      const std::string p = std::to_string(port);
      freopen("/dev/null", "w", stdout);
      // A room of two is filled by the two games of the test. The null pointer ends the argument
      // list and needs its cast because execl is variadic.
      execl(bin.c_str(), bin.c_str(), "--port", p.c_str(), "--room-size", "2", "--wait", "60",
            static_cast<char*>(nullptr));
      // Reached only when the server could not be started. _exit leaves at once, so the child
      // neither goes on running the tests nor flushes output buffers copied from the parent.
      _exit(127);
    }
    usleep(300 * 1000);  // its socket is up
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      // The check above matters: after a failed fork pid_ is -1, and kill(-1) would signal every
      // process this user may signal. The wait then reaps the child so no zombie stays behind.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

std::string Script(const testsupport::TempDir& dir, const std::string& name, const std::string& json) {
  const std::string path = dir.path() + "/" + name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a game is given the path.
  std::ofstream(path) << json;
  return path;
}

TEST(OnlineRaceBinaryTest, TwoHeadlessClientsJoinOneMatchThroughTheMatchServerAndShareItsSeed) {
  const int port = FreeUdpPort();
  ServerProcess server(port);
  testsupport::TempDir dir, dataA, dataB;
  // The key goes down on frame 1 and no event releases it. Both games read this one script.
  const std::string ride = Script(dir, "ride.json", R"({"events": [{"frame": 1, "keyDown": "UpArrow"}]})");
  const std::string address = "127.0.0.1:" + std::to_string(port);
  auto run = [&](const std::string& data) {
    return app_test::RunGame({"--headless", "--mode", "online", "--match-server", address, "--input", ride,
                              "--ghost", "--data-dir", data, "--seconds", "30"},
                             {}, 200);
  };
  // launch::async is needed: a deferred call would start only at get(), so the first game would
  // wait for a rival that had not been launched. Each game has its own data folder because one
  // folder serves a single game at a time.
  auto a = std::async(std::launch::async, run, dataA.path());
  auto b = std::async(std::launch::async, run, dataB.path());
  const app_test::Result ra = a.get(), rb = b.get();
  auto sa = ra.Summary(), sb = rb.Summary();
  // Looking up a missing key yields an empty string, so this catches a summary without a seed,
  // while "none" below is a run that printed one but got no match.
  ASSERT_FALSE(sa["match_seed"].empty()) << ra.out << ra.err;
  ASSERT_FALSE(sb["match_seed"].empty()) << rb.out << rb.err;
  EXPECT_NE(sa["match_seed"], "none") << ra.err;
  EXPECT_EQ(sa["match_seed"], sb["match_seed"]);
  EXPECT_EQ(sa["bot"], "0");
  EXPECT_EQ(sb["bot"], "0");
  EXPECT_EQ(sa["errors"], "0") << ra.err;
  EXPECT_EQ(sb["errors"], "0") << rb.err;
  // Both ride the race the server started; the rank shows once a rider has crossed the line.
  EXPECT_FALSE(sa["rank"].empty());
  EXPECT_EQ(ra.exitCode, 0) << ra.err;
  EXPECT_EQ(rb.exitCode, 0) << rb.err;
}

// The test thread blocks in the game run while a second thread drives both server and rival, so
// all server calls made during the race come from that one thread.
TEST(OnlineRaceBinaryTest, ARaceCalledOffByALostServerFailsTheRunWithItsReason) {
  // The server on a thread of the test beside a bare rival; once the race runs, the server
  // goes away.
  matchserver::MatchServerOptions o;
  o.bindAddress = "127.0.0.1";
  o.roomSize = 2;
  o.matchMakingSeconds = 120;
  auto server = std::make_unique<matchserver::MatchServer>(o);
  ASSERT_TRUE(server->Start());
  // The options name no port, so it is asked of the server once Start has succeeded.
  const std::string address = "127.0.0.1:" + std::to_string(server->port());
  std::atomic<bool> done{false};
  std::thread host([&] {
    matchserver::MatchTestClient rival("Rival");
    rival.Connect(server->port());
    bool joined = false;
    auto started = std::chrono::steady_clock::time_point{};
    while (!done) {
      server->Poll();
      rival.Poll();
      server->Flush();
      // playerId stays 0 until the server has answered the connection. `joined` keeps the request
      // from being sent again on every turn of the loop.
      if (!joined && rival.playerId != 0) {
        rival.Send(game::MultiPlayer::EventsKey::JoinGame, "");
        joined = true;
      }
      // A default time_point means "not started yet", so the clock is set only on the first turn
      // that sees the match.
      if (server->matchesStarted() == 1 && started == std::chrono::steady_clock::time_point{})
        started = std::chrono::steady_clock::now();
      // Past the start's 6 s: the race is on.
      if (started != std::chrono::steady_clock::time_point{} &&
          std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
        server->Stop();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  testsupport::TempDir data;
  const app_test::Result r = app_test::RunGame({"--headless", "--mode", "online", "--match-server", address,
                                                "--ghost", "--seconds", "60", "--data-dir", data.path()},
                                               {}, 200);
  // Ends the loop if no race ever started, as join would otherwise wait forever. The join also has
  // to come before `server` and `done`, which the thread uses by reference, go out of scope.
  done = true;
  host.join();
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("the online race was cancelled: poor connection"), std::string::npos) << r.err;
  EXPECT_EQ(r.Summary()["rank"], "-1");
}

TEST(OnlineRaceBinaryTest, TheGhostIsATestDeviceOfHeadlessOnlineRunsOnly) {
  // A rider the traffic cannot kill is never given to a window, a screenshot or an offline run.
  const std::vector<std::vector<std::string>> refused = {
      {"--ghost", "--frames", "1"},
      {"--mode", "online", "--ghost", "--frames", "1"},
      {"--headless", "--ghost", "--frames", "1"},
      {"--headless", "--mode", "timetrial", "--ghost", "--frames", "1"},
      {"--headless", "--mode", "online", "--screenshot", "x.png", "--ghost", "--frames", "1"},
  };
  for (const auto& args : refused) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const app_test::Result r = app_test::RunGame(args, {}, 60);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--ghost is a test device of headless online races"), std::string::npos) << r.err;
  }
}

}  // namespace
