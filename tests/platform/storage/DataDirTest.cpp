// The data directory is always a folder, made private to the user, and a path taken by a
// file is refused without touching the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::AppPaths;
using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;

namespace {

mode_t Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in `dir` but the given name.
int OtherEntries(const std::string& dir, const std::string& name) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != name) ++n;
  return n;
}

class DataDirTest : public testing::Test {
 protected:
  void TearDown() override {
    PlayerPrefs::Close();
    AppPaths::SetDataDirOverride("");
  }
  testsupport::TempDir tmp;
};

}  // namespace

TEST_F(DataDirTest, MissingDataDirIsCreatedPrivateWithTheStoreInside) {
  // Both the way the game opens it at start-up and the lazy open on first use.
  struct Case {
    const char* name;
    bool lazy;
    mode_t umask;
  };
  for (const Case& c : {Case{"explicit", false, 022}, Case{"lazy", true, 0}}) {
    SCOPED_TRACE(c.name);
    const std::string root = tmp.path() + "/" + c.name;
    const std::string dir = root + "/share/nitrolane";
    AppPaths::SetDataDirOverride(dir);
    const mode_t old = umask(c.umask);
    if (c.lazy)
      EXPECT_TRUE(PlayerPrefs::SetInt("coins", 5));
    else
      EXPECT_TRUE(PlayerPrefs::Open(AppPaths::DataDir()));
    umask(old);
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(PlayerPrefs::path(), dir + "/prefs.sqlite");
    EXPECT_TRUE(fs::is_regular_file(dir + "/prefs.sqlite"));
    EXPECT_TRUE(PlayerPrefs::store().persistent());
    for (const std::string& d : {root, root + "/share", dir}) EXPECT_EQ(Mode(d), mode_t(0700)) << d;
    // The other files meant for the data directory can be made there now.
    std::string error;
    EXPECT_TRUE(AppPaths::CreateDataDir(error)) << error;
    EXPECT_TRUE(std::ofstream(dir + "/device-id") << "id\n");
    PlayerPrefs::Close();
  }

  // An existing folder keeps its mode.
  fs::create_directories(tmp.path() + "/shared");
  chmod((tmp.path() + "/shared").c_str(), 0755);
  EXPECT_TRUE(PlayerPrefs::Open(tmp.path() + "/shared/"));
  EXPECT_EQ(PlayerPrefs::path(), tmp.path() + "/shared/prefs.sqlite");
  EXPECT_EQ(Mode(tmp.path() + "/shared"), mode_t(0755));
}

TEST_F(DataDirTest, PathTakenByAFileIsRefusedAndTheFileLeftAlone) {
  const std::string file = tmp.Write("notes.txt", "the player's own notes\n");
  AppPaths::SetDataDirOverride(file);
  std::string error;
  EXPECT_FALSE(AppPaths::CreateDataDir(error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;

  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(AppPaths::DataDir()));
  EXPECT_TRUE(log.Contains("not a directory", LogLevel::Error));
  EXPECT_FALSE(PlayerPrefs::store().persistent());
  EXPECT_TRUE(PlayerPrefs::SetInt("coins", 5));  // the run goes on in memory
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_TRUE(ReadFile(file) == "the player's own notes\n");
  EXPECT_EQ(OtherEntries(tmp.path(), "notes.txt"), 0);  // nothing moved aside or created

  // A file further up the path is refused the same way.
  EXPECT_FALSE(AppPaths::CreatePrivateDirectories(file + "/sub", error));
  EXPECT_TRUE(ReadFile(file) == "the player's own notes\n");
}

// The executable makes a missing --data-dir a folder and refuses one taken by a file before
// anything runs.
TEST_F(DataDirTest, GameMakesTheDataDirAFolderOrRefusesIt) {
  const std::string exe = std::string(NL_BINARY_DIR) + "/nitrolane";
  if (access(exe.c_str(), X_OK) != 0) GTEST_SKIP() << "the game executable is not built";
  auto run = [&](const std::string& dataDir) {
    const std::string command = exe + " --headless --frames 1 --data-dir '" + dataDir + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string missing = tmp.path() + "/fresh/nitrolane";
  EXPECT_EQ(run(missing), 0);
  EXPECT_TRUE(fs::is_directory(missing));
  EXPECT_TRUE(fs::is_regular_file(missing + "/prefs.sqlite"));
  EXPECT_EQ(Mode(missing), mode_t(0700));

  const std::string file = tmp.Write("prefs-here", "not a folder");
  EXPECT_EQ(run(file), 2);
  EXPECT_TRUE(ReadFile(file) == "not a folder");
  for (const auto& e : fs::directory_iterator(tmp.path()))
    EXPECT_TRUE(e.path().filename() == "fresh" || e.path().filename() == "prefs-here") << e.path();
}
