// Two headless games race each other through nitrolane-match-server, as the README shows,
// on a machine whose every core is busy: the same match seed on both, both at the line, and
// ranks and rewards that agree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "tests/multiplayer/transport/ExeProcess.h"

namespace {

using namespace exeprocess;

// The summary line's key=value fields.
std::map<std::string, std::string> Summary(const std::string& out) {
  std::map<std::string, std::string> fields;
  std::istringstream words(out.substr(0, out.find('\n')));
  for (std::string w; words >> w;)
    if (size_t eq = w.find('='); eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
  return fields;
}

// A thread spinning on every core for `seconds` of real time (or until destroyed): the games
// and the server share the machine with it, as on a loaded desktop or a busy build host.
class BusyMachine {
 public:
  explicit BusyMachine(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      threads_.emplace_back([this, end] {
        // At the lowest priority: every core stays busy, yet the tests that run beside this
        // one in the suite are not starved.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        volatile unsigned long long x = 0;
        while (!stop_ && std::chrono::steady_clock::now() < end)
          for (int k = 0; k < 100000; ++k) x = x + static_cast<unsigned long long>(k);
      });
  }
  ~BusyMachine() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace

// `count` headless games race through one server room of that size, as the README shows
// (the throttle held, --ghost); with `busySeconds`, every core is kept busy for that long
// from the start (the log-in, the connection check, matchmaking, the start and the first part
// of the race: where time on the network and time in the game part). Each game must reach
// the line, share the match seed and take the server's rank; only the first is paid.
void RaceThroughTheServer(int count, double busySeconds) {
  testsupport::TempDir dir;
  const int port = FreePort();
  const std::string input = dir.path() + "/throttle.json";
  std::ofstream(input) << R"({"events":[{"frame":1,"keyDown":"UpArrow"}]})";
  // A long room wait: a slow start of one game (a sanitizer build) must not pair the others
  // with a bot.
  const pid_t server = Spawn(kServer,
                             {"--port", std::to_string(port), "--bind", "127.0.0.1", "--room-size",
                              std::to_string(count), "--wait", "120"},
                             dir.path() + "/server.out", dir.path() + "/server.err");
  std::optional<BusyMachine> load;
  if (busySeconds > 0) load.emplace(busySeconds);
  std::vector<pid_t> games;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    games.push_back(
        Spawn(kGame,
              {"--headless", "--mode", "online", "--match-server", "127.0.0.1:" + std::to_string(port),
               "--input", input, "--ghost", "--seconds", "400", "--data-dir", dir.path() + "/game" + n},
              dir.path() + "/game" + n + ".out", dir.path() + "/game" + n + ".err"));
  }
  std::vector<std::map<std::string, std::string>> runs;
  for (size_t i = 0; i < games.size(); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Wait(games[i]), 0) << Read(dir.path() + "/game" + n + ".err");
    runs.push_back(Summary(Read(dir.path() + "/game" + n + ".out")));
  }
  load.reset();
  kill(server, SIGTERM);
  EXPECT_EQ(Wait(server), 0);
  const std::string serverLog = Read(dir.path() + "/server.err");

  ASSERT_EQ(runs.size(), static_cast<size_t>(count));
  std::vector<int> ranks;  // of the riders who reached the line
  for (int i = 0; i < count; ++i) {
    auto& run = runs[static_cast<size_t>(i)];
    ASSERT_TRUE(run.count("match_seed") && run.count("rank") && run.count("reward")) << serverLog;
    EXPECT_NE(run["match_seed"], "none");
    EXPECT_EQ(run["match_seed"], runs[0]["match_seed"]);
    EXPECT_EQ(run["bot"], "0");
    EXPECT_EQ(run["errors"], "0");
    // The winner takes the map's reward (the server's default, 500); the others nothing.
    EXPECT_EQ(run["reward"], run["rank"] == "1" ? "500" : "0") << "rank " << run["rank"];
    if (run["rank"] != "0") ranks.push_back(std::stoi(run["rank"]));
  }
  // One rank each, as the server gave them: 1 to the number of riders at the line. Two
  // riders both reach it; in a room of eight, riders side by side strike each other with
  // their weapons (traffic cannot kill them, a rival can), so a few may not.
  std::sort(ranks.begin(), ranks.end());
  std::vector<int> expected(ranks.size());
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(ranks, expected) << serverLog;
  if (count == 2) {
    EXPECT_EQ(ranks.size(), 2u) << serverLog;
  }
  EXPECT_GE(ranks.size(), static_cast<size_t>(count / 2)) << serverLog;
  EXPECT_NE(serverLog.find("every rider is done"), std::string::npos) << serverLog;
}

TEST(OnlineRaceExe, TwoHeadlessGamesRaceToTheFinishOnABusyMachineAndAgreeOnSeedRanksAndRewards) {
  RaceThroughTheServer(2, 90.0);
}

TEST(OnlineRaceExe, EightHeadlessGamesInTheLargestRoomEachTakeTheServersRankAndOnlyTheFirstIsPaid) {
  RaceThroughTheServer(8, 0.0);
}
