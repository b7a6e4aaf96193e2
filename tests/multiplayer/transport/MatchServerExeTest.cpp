// nitrolane-match-server as players run it: flags, a client logging in through it, one log
// line per connection, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

// A rider logged in through the server on `port`. The server may take a moment to listen;
// the attempt is repeated until it does.
std::unique_ptr<matchserver::MatchTestClient> LogIn(int port) {
  std::unique_ptr<matchserver::MatchTestClient> c;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!c || !c->playerId) && std::chrono::steady_clock::now() < end) {
    if (!c || c->down) {
      c = std::make_unique<matchserver::MatchTestClient>("Ann");
      if (!c->Connect(port)) return nullptr;
    }
    c->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return c && c->playerId ? std::move(c) : nullptr;
}

// The resident memory of a process, in KB.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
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
  std::unique_ptr<matchserver::MatchTestClient> c = LogIn(port);
  ASSERT_NE(c, nullptr);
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

TEST(MatchServerExe, ItsMemoryStaysBoundedUnderAStreamOfLargeMessages) {
  testsupport::TempDir dir;
  int port = FreePort();
  // The sanitizer's quarantine would hold on to every freed message for a while.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string saved = asan ? asan : "";
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "quarantine_size_mb=1").c_str(), 1);
  pid_t pid = Spawn({"--port", std::to_string(port), "--bind", "127.0.0.1"}, dir.path() + "/err.txt");
  saved.empty() ? unsetenv("ASAN_OPTIONS") : setenv("ASAN_OPTIONS", saved.c_str(), 1);
  struct Stop {
    pid_t pid;
    ~Stop() {
      if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    }
  } stop{pid};
  std::unique_ptr<matchserver::MatchTestClient> c = LogIn(port);
  ASSERT_NE(c, nullptr);
  // Pings of 15 KB each, 5,000 of them (75 MB), two at a time (what a peer may have waiting
  // is bounded) as the answers come back.
  const std::string bulk(15 * 1024, 'x');
  auto stream = [&](int count) {
    const int base = c->Count("e12");
    int sent = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (c->Count("e12") - base < count && c->up && std::chrono::steady_clock::now() < end) {
      while (sent < count && sent - (c->Count("e12") - base) < 2) {
        c->Send("e25", bulk);
        ++sent;
      }
      c->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return c->Count("e12") - base;
  };
  ASSERT_EQ(stream(1000), 1000)
      << "the connection dropped";  // warmed up: the network library's buffers are in use
  const long before = ResidentKb(pid);
  ASSERT_EQ(stream(4000), 4000) << "the connection dropped";
  const long after = ResidentKb(pid);
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 0);
  stop.pid = 0;
  ASSERT_GT(before, 0);
  EXPECT_LT(after - before, 16 * 1024) << "resident " << before << " KB, then " << after << " KB";
}
