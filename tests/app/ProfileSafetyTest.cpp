// The player's profile through the game executable: a second game on the same data folder is
// turned away without touching the first's run; content that lost chapters or prices does not
// rewrite stored progress; a full disk keeps the profile readable and the summary says that
// nothing was saved.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "platform/storage/PreferenceStore.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

const char* const kCoins = "Currency_Coin_Test";

int StoredInt(const std::string& dataDir, const std::string& key, int missing = -1) {
  platform::PreferenceStore store;
  if (!store.Open(dataDir + "/prefs.sqlite")) return missing;
  return store.HasKey(key) ? store.GetInt(key, missing) : missing;
}

void Store(const std::string& dataDir, const std::map<std::string, int>& values) {
  platform::PreferenceStore store;
  ASSERT_TRUE(store.Open(dataDir + "/prefs.sqlite"));
  for (const auto& [key, value] : values) ASSERT_TRUE(store.SetInt(key, value));
}

// Every file of a folder with its size and modification time.
std::map<std::string, std::pair<uintmax_t, long long>> Snapshot(const std::string& dir) {
  std::map<std::string, std::pair<uintmax_t, long long>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    struct stat st {};
    stat(e.path().c_str(), &st);
    files[e.path().string()] = {
        static_cast<uintmax_t>(st.st_size),
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

TEST(ProfileSafety, ASecondGameOnTheSameDataDirIsRefusedAndTheFirstKeepsItsCoins) {
  testsupport::TempDir data, io;
  const std::string out = io.path() + "/first.out";
  const std::string ride = io.Write("ride.json", RideScript());
  // The first game: a ridden time trial that collects coins and credits them.
  const std::vector<std::string> run = {"--headless", "--mode",     "timetrial", "--location", "1",
                                        "--seconds",  "60",         "--seed",    "7",          "--input",
                                        ride,         "--data-dir", data.path()};
  const pid_t first = SpawnGame(run, out, "/dev/null");
  ASSERT_GT(first, 0);
  // The store is opened once the folder is locked; the first game is then held still, so the
  // second one meets it however fast or slow the machine is.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!fs::exists(data.path() + "/prefs.sqlite") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(kill(first, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the first game ended before it could be met";

  const auto before = Snapshot(data.path());
  Result second = RunGame(run, {}, 120);
  EXPECT_EQ(second.exitCode, 2) << second.err;
  EXPECT_NE(second.err.find("another nitrolane is using the data directory " + data.path() +
                            "; only one game can use it at a time"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("frames="), std::string::npos) << "the second game must not run";
  EXPECT_EQ(Snapshot(data.path()), before) << "the second game touched the first's files";

  ASSERT_EQ(kill(first, SIGCONT), 0);
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  Result r;
  r.out = ReadAll(out);
  EXPECT_EQ(WEXITSTATUS(status), 0) << r.out;
  auto kv = r.Summary();
  ASSERT_TRUE(kv.count("coins_total")) << r.out;
  EXPECT_GT(std::stoi(kv["coins"]), 0) << r.out;
  EXPECT_EQ(kv["saved"], "1");
  EXPECT_EQ(StoredInt(data.path(), kCoins), std::stoi(kv["coins_total"]));

  // Once the first has gone, the folder is free again.
  Result third = RunGame({"--headless", "--frames", "2", "--data-dir", data.path()}, {}, 120);
  EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST(ProfileSafety, ContentThatLostChaptersAndPricesLeavesStoredProgressAsItIs) {
  using nlohmann::ordered_json;
  ordered_json db =
      ordered_json::parse(ReadAll(std::string(NL_RESOURCES_DIR) + "/Managers/DatabaseManager.json"));
  ordered_json& component = db["components"][0];
  ordered_json& chapters = component["levelManager"]["chapters"];
  ASSERT_GE(chapters.size(), 5u);
  ASSERT_GE(chapters[4]["Levels"].size(), 4u);
  chapters.erase(chapters.begin() + 2, chapters.end());
  ordered_json& bike = component["VehiclesProfile"]["Items"][0];
  const std::string upgradeKey = "Vehicle_" + bike["KEY"].get<std::string>() + "UpgradeIndex";
  ASSERT_GE(bike["upgradesPrice"].size(), 5u);
  bike["upgradesPrice"] = ordered_json::array();
  testsupport::TempDir res, data;
  MirrorResources(res, {"Managers"});
  Replace(res, "Managers/DatabaseManager.json", db.dump(2));

  // A player well into the campaign with a fully upgraded first motorbike.
  ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", data.path()}).exitCode, 0);
  Store(data.path(), {{"chapter", 4}, {"level", 3}, {upgradeKey, 4}});
  for (const bool shipped : {false, true}) {
    SCOPED_TRACE(shipped ? "the shipped content" : "the shortened content");
    std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir", data.path()};
    if (!shipped) args.insert(args.end(), {"--resources", res.path()});
    Result r = RunGame(args, {}, 120);
    auto kv = r.Summary();
    ASSERT_TRUE(kv.count("frames")) << r.out << r.err;
    EXPECT_EQ(kv["new_user"], "0");
    if (!shipped) {
      EXPECT_NE(kv["content_errors"], "0");
      // Played on what the content has, and said so.
      EXPECT_NE(r.err.find("the stored campaign record (chapter 4, level 3) lies outside the campaign; "
                           "repaired to (1, 7) for this run"),
                std::string::npos)
          << r.err;
      EXPECT_NE(
          r.err.find("the stored upgrade level 4 lies outside its levels 0..0; repaired to 0 for this run"),
          std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err.find("repaired"), std::string::npos) << r.err;
    }
    EXPECT_EQ(StoredInt(data.path(), "chapter"), 4);
    EXPECT_EQ(StoredInt(data.path(), "level"), 3);
    EXPECT_EQ(StoredInt(data.path(), upgradeKey), 4);
  }
}

// Runs `script` as root of its own mount namespace, so a small tmpfs can be mounted for it and
// goes away with it, whatever happens. False when this machine allows no such namespace.
bool InMountNamespace(const std::string& script, Result& r) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) return false;
  testsupport::TempDir io;
  const std::string file = io.Write("run.sh", script);
  const std::string cmd = "unshare -rm sh " + Quoted(file) + " >" + Quoted(io.path() + "/out") + " 2>" +
                          Quoted(io.path() + "/err");
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(io.path() + "/out");
  r.err = ReadAll(io.path() + "/err");
  return true;
}

TEST(ProfileSafety, AFullDiskKeepsTheProfileAndTheRunSaysItWasNotSaved) {
  testsupport::TempDir home, disk;
  ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", home.path()}).exitCode, 0);
  Store(home.path(), {{kCoins, 687}});
  // The player's folder on a disk with no space left.
  const std::string ride = home.Write("ride.json", RideScript());
  const std::string script = "set -e\nmount -t tmpfs -o size=1m tmpfs " + Quoted(disk.path()) + "\ncp -a " +
                             Quoted(home.path()) + "/. " + Quoted(disk.path()) +
                             "\ndd if=/dev/zero of=" + Quoted(disk.path() + "/fill") +
                             " bs=4k 2>/dev/null || true\n" + "timeout 120 " + Quoted(Binary()) +
                             " --headless --mode timetrial --location 1 --seconds 60 --seed 7 --input " +
                             Quoted(ride) + " --data-dir " + Quoted(disk.path()) + " || true\n";
  Result r;
  if (!InMountNamespace(script, r)) GTEST_SKIP() << "no mount namespace for a small disk here";
  auto kv = r.Summary();
  ASSERT_TRUE(kv.count("saved")) << r.out << r.err;
  EXPECT_EQ(kv["new_user"], "0") << r.err;
  EXPECT_EQ(kv["saved"], "0");
  EXPECT_EQ(std::stoi(kv["coins_total"]), 687 + std::stoi(kv["coins"]));
  EXPECT_NE(r.err.find("the profile is kept, but progress will not be saved this run"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace app_test
