// Two headless games race each other through nitrolane-match-server, as the README shows:
// the same match seed on both, and ranks and rewards that agree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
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

}  // namespace

TEST(OnlineRaceExe, TwoHeadlessGamesRaceToTheFinishAndAgreeOnSeedRanksAndRewards) {
  testsupport::TempDir dir;
  const int port = FreePort();
  const std::string input = dir.path() + "/throttle.json";
  std::ofstream(input) << R"({"events":[{"frame":1,"keyDown":"UpArrow"}]})";
  // A long room wait: a slow start of one game (a sanitizer build) must not pair the other
  // with a bot.
  const pid_t server =
      Spawn(kServer, {"--port", std::to_string(port), "--bind", "127.0.0.1", "--wait", "120"},
            dir.path() + "/server.out", dir.path() + "/server.err");
  std::vector<pid_t> games;
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    games.push_back(
        Spawn(kGame,
              {"--headless", "--mode", "online", "--match-server", "127.0.0.1:" + std::to_string(port),
               "--input", input, "--seconds", "400", "--data-dir", dir.path() + "/game" + n},
              dir.path() + "/game" + n + ".out", dir.path() + "/game" + n + ".err"));
  }
  std::vector<std::map<std::string, std::string>> runs;
  for (size_t i = 0; i < games.size(); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Wait(games[i]), 0) << Read(dir.path() + "/game" + n + ".err");
    runs.push_back(Summary(Read(dir.path() + "/game" + n + ".out")));
  }
  kill(server, SIGTERM);
  EXPECT_EQ(Wait(server), 0);
  const std::string serverLog = Read(dir.path() + "/server.err");

  ASSERT_EQ(runs.size(), 2u);
  for (auto& run : runs) {
    ASSERT_TRUE(run.count("match_seed") && run.count("rank") && run.count("reward")) << serverLog;
    EXPECT_NE(run["match_seed"], "none");
    EXPECT_EQ(run["bot"], "0");
    EXPECT_EQ(run["errors"], "0");
  }
  EXPECT_EQ(runs[0]["match_seed"], runs[1]["match_seed"]);
  EXPECT_EQ((std::set<std::string>{runs[0]["rank"], runs[1]["rank"]}), (std::set<std::string>{"1", "2"}))
      << serverLog;
  // The winner takes the map's reward (the server's default, 500); second place nothing.
  for (auto& run : runs) EXPECT_EQ(run["reward"], run["rank"] == "1" ? "500" : "0");
  EXPECT_NE(serverLog.find("every rider is done"), std::string::npos) << serverLog;
}
