// nitrolane-match-server as players run it: flags, a client logging in through it, one log
// line per connection, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "tests/multiplayer/transport/ExeProcess.h"
#include "tests/servers/match/MatchTestClient.h"

namespace {

using namespace exeprocess;

pid_t Spawn(const std::vector<std::string>& args, const std::string& errFile) {
  return exeprocess::Spawn(kServer, args, "", errFile);
}

}  // namespace

TEST(MatchServerExe, RefusesBadFlags) {
  testsupport::TempDir dir;
  std::string err = dir.path() + "/err.txt";
  for (auto args : std::vector<std::vector<std::string>>{{},
                                                         {"--port"},
                                                         {"--port", "0"},
                                                         {"--port", "70000"},
                                                         {"--port", "9050", "--room-size", "1"},
                                                         {"--port", "9050", "--wait", "x"},
                                                         {"--port", "9050", "--max-per-address", "0"},
                                                         {"--port", "9050", "--max-per-address", "65"},
                                                         {"--bogus"}}) {
    EXPECT_EQ(Wait(Spawn(args, err)), 2) << (args.empty() ? "(none)" : args.back());
  }
  EXPECT_EQ(Wait(Spawn({"--help"}, err)), 0);
  // Without the game's content it has no rules to hold riders to: it says so and stops.
  EXPECT_EQ(Wait(Spawn({"--port", std::to_string(FreePort()), "--resources", dir.path() + "/none"}, err)), 1);
  EXPECT_NE(Read(err).find("cannot read the race rules"), std::string::npos) << Read(err);
}

TEST(MatchServerExe, AClientLogsInThroughItAndEachConnectionIsLogged) {
  testsupport::TempDir dir;
  std::string err = dir.path() + "/err.txt";
  int port = FreePort();
  pid_t pid = Spawn({"--port", std::to_string(port), "--bind", "127.0.0.1"}, err);
  // It may take a moment to listen; the client's attempt is repeated until it does.
  std::unique_ptr<matchserver::MatchTestClient> c;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!c || !c->playerId) && std::chrono::steady_clock::now() < end) {
    if (!c || c->down) {
      c = std::make_unique<matchserver::MatchTestClient>("Ann");
      ASSERT_TRUE(c->Connect(port));
    }
    c->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(c->playerId, 0);
  c->Close();
  for (int i = 0; i < 200; ++i) {
    c->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 0);
  std::string log = Read(err);
  EXPECT_NE(log.find("listening on 127.0.0.1:" + std::to_string(port)), std::string::npos) << log;
  EXPECT_NE(log.find("logged in as player " + std::to_string(c->playerId)), std::string::npos) << log;
  EXPECT_NE(log.find(" up"), std::string::npos) << log;
  EXPECT_NE(log.find(" down: "), std::string::npos) << log;
  EXPECT_EQ(log.find("nitrolane-mp-key"), std::string::npos);
}
