/*
 * Exercises a preference store against real database files: value round trips, key types, a killed
 * writer, damaged or empty files and a location that cannot be used. Most tests write through one
 * store, close it or let it go out of scope, and read through a newly opened one, so that the
 * values have to come from disk. The damage tests compare the file set aside with the bytes
 * written before. The last test goes through the static PlayerPrefs calls, whose open store is
 * shared by the process and has to be closed before and after.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::PreferenceStore;

namespace {

class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nl-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/sub/prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Lists the databases set aside, leaving out the -wal and -shm files that SQLite keeps beside a
  // database, so one damaged database counts once. The folder must exist, because
  // directory_iterator throws otherwise.
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(file_).parent_path())) {
      const std::string name = e.path().filename().string();
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        names.push_back(e.path().string());
    }
    return names;
  }

  // A file that cannot be opened reads as an empty string, so callers compare the result with text
  // that is not empty.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
  std::string file_;
};

// Comparing bits tells -0.0f from 0.0f, which == treats as equal. memcpy is the defined way to
// read a float's bytes as an integer.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

TEST_F(PreferenceStoreTest, TypesAndBoundariesSurviveReopen) {
  const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before the
  // store sees it. The test asks for that float back, not for the decimal number.
  const float floats[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          16777217.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::infinity()};
  // The length 10 is needed for the string with the NUL: three letters, the NUL and six letters.
  // Without it the constructor would stop at "nul".
  const std::string strings[] = {"",
                                 "plain",
                                 "سلام موتور",
                                 "emoji \xF0\x9F\x8F\x8D",
                                 std::string("nul\0inside", 10),
                                 "quote ' and \" and ; DROP TABLE prefs; --"};
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_TRUE(store.persistent());
    for (size_t i = 0; i < std::size(ints); ++i) ASSERT_TRUE(store.SetInt("i" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < std::size(floats); ++i)
      ASSERT_TRUE(store.SetFloat("f" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < std::size(strings); ++i)
      ASSERT_TRUE(store.SetString("s" + std::to_string(i), strings[i]));
    // NaN is kept out of the array because it is checked with isnan, which accepts any NaN, rather
    // than bit for bit.
    ASSERT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(store.SetString("", "empty key"));
  }
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file_));
  // The defaults passed here and below (7, 7.0f and "x") are not among the stored values, so a
  // lost key cannot pass for a match.
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 7.0f)), Bits(floats[i])) << floats[i];
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(store.GetString("s" + std::to_string(i), "x"), strings[i]);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetString(""), "empty key");
}

TEST_F(PreferenceStoreTest, KeysKeepTheirTypeAndDeleteWorks) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("int", 5);
  store.SetFloat("float", 2.5f);
  store.SetString("text", "12");
  // Another type's getter gives the default, as for a missing key.
  EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("int", "d"), "d");
  EXPECT_EQ(store.GetInt("float", -1), -1);
  // The text "12" looks like a number but is not converted; the stored type decides, not the
  // content.
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_TRUE(store.HasKey("int") && store.HasKey("float") && store.HasKey("text"));
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_FALSE(store.HasKey("INT"));  // keys are case-sensitive

  store.SetString("int", "now text");  // a write replaces value and type
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.GetString("int"), "now text");

  EXPECT_TRUE(store.DeleteKey("float"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store.DeleteKey("never-there"));
  EXPECT_FALSE(store.HasKey("float"));
  EXPECT_TRUE(store.HasKey("text"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("text") || store.HasKey("int"));
  // Reopening shows that DeleteAll reached the file and not just the open store.
  store.Close();
  ASSERT_TRUE(store.Open(file_));
  EXPECT_FALSE(store.HasKey("text"));
}

// The child sends an index through the pipe only after both of its writes have returned true. The
// parent kills it after 150 such acks, collects the ones still in the pipe, and then expects every
// acknowledged pair in the reopened file. Writes without an ack may be present or missing; they
// are not checked.
TEST_F(PreferenceStoreTest, EveryAcknowledgedWriteSurvivesSigkill) {
  // The child writes until it is killed, so the kill always lands among writes.
  constexpr int kWrites = 1000000;
  constexpr size_t kKillAfter = 150;
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit, so it never returns into the test framework, where its
  // TearDown would delete the folder the parent is still using. The codes 3 to 6 tell the failures
  // apart in the parent's message.
  if (child == 0) {
    close(ack[0]);
    PreferenceStore store;
    if (!store.Open(file_)) _exit(3);
    for (int i = 0; i < kWrites; ++i) {
      if (!store.SetInt("k" + std::to_string(i), i * 7) || !store.SetString("s" + std::to_string(i), "v"))
        _exit(4);
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(5);
    }
    _exit(6);
  }
  // The parent must drop its own write end. A pipe reports its end only when no writer is left, so
  // the read loop after the kill would otherwise block forever.
  close(ack[1]);
  std::vector<int> acked;
  int i = 0;
  while (acked.size() < kKillAfter && read(ack[0], &i, sizeof i) == sizeof i) acked.push_back(i);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // If the child exited by itself, the kill hit no running writer and the test would prove
  // nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child failed with " << WEXITSTATUS(status);
  while (read(ack[0], &i, sizeof i) == sizeof i) acked.push_back(i);  // acks sent before the kill
  close(ack[0]);
  ASSERT_GE(acked.size(), kKillAfter);

  LogCapture log;
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);  // not taken for damage
  for (int k : acked) {
    EXPECT_EQ(store.GetInt("k" + std::to_string(k), -1), k * 7) << k;
    EXPECT_EQ(store.GetString("s" + std::to_string(k)), "v") << k;
  }
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    bool validHeader;  // a real database whose pages were then overwritten
  };
  for (Case c : {Case{"garbage", false}, Case{"corrupt pages", true}}) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder makes the later count of exactly one moved file hold for each
    // case.
    fs::remove_all(fs::path(file_).parent_path());
    fs::create_directories(fs::path(file_).parent_path());
    std::string damaged;
    if (c.validHeader) {
      {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file_));
        // 300 values of 200 bytes are 60000 bytes of text, well past the 8192 required below, so
        // there are plenty of pages to overwrite.
        for (int k = 0; k < 300; ++k) store.SetString("key" + std::to_string(k), std::string(200, 'x'));
      }
      damaged = ReadFile(file_);
      ASSERT_GT(damaged.size(), 8192u);
      // Bytes before 4096 stay, and with them the SQLite header, so the file still presents itself
      // as a database. The rest becomes a fixed pattern: offset 4096 gets 7, offset 4097 gets 138.
      for (size_t p = 4096; p < damaged.size(); ++p) damaged[p] = static_cast<char>(p * 131 + 7);
    } else {
      damaged = "this is no database, just the player's lost progress\n" + std::string(5000, '\x5a');
    }
    { std::ofstream(file_, std::ios::binary | std::ios::trunc) << damaged; }

    LogCapture log;
    PreferenceStore store;
    EXPECT_TRUE(store.Open(file_));
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log.Contains(moved[0], LogLevel::Error));  // the log says where it went
    EXPECT_EQ(ReadFile(moved[0]), damaged);                // kept byte for byte
    EXPECT_FALSE(store.HasKey("key1"));
    ASSERT_TRUE(store.SetInt("fresh", 1));
    // The second open must find the replacement sound and the new value in it.
    store.Close();
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.GetInt("fresh"), 1);
  }

  // A second damage within the same second must not replace the first copy.
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << "damage one";
  {
    PreferenceStore s;
    s.Open(file_);
  }
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << "damage two";
  {
    PreferenceStore s;
    s.Open(file_);
  }
  // The copy from the loop's last case is still in the folder, so the test looks for the two
  // contents and does not count files.
  std::set<std::string> contents;
  for (const auto& m : MovedAside()) contents.insert(ReadFile(m));
  EXPECT_TRUE(contents.count("damage one") && contents.count("damage two"));
}

TEST_F(PreferenceStoreTest, EmptyFileIsAFreshStoreNotDamage) {
  fs::create_directories(fs::path(file_).parent_path());
  // Opening and closing the stream leaves a file of zero bytes.
  std::ofstream(file_).close();
  LogCapture log;
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("is empty"));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(store.SetInt("a", 1));
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemory) {
  // A regular file where the directory should be: nothing on disk can be created.
  std::ofstream(dir_ + "/blocker") << "x";
  LogCapture log;
  PreferenceStore store;
  // Open returns false, yet the store can be used afterwards: it holds its values in memory and
  // says so through persistent().
  EXPECT_FALSE(store.Open(dir_ + "/blocker/prefs.sqlite"));
  EXPECT_TRUE(log.Contains("in memory", LogLevel::Error));
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.SetInt("a", 3));  // the run goes on
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_EQ(ReadFile(dir_ + "/blocker"), "x");
}

TEST_F(PreferenceStoreTest, PlayerPrefsOpensLazilyInTheDataDir) {
  // A store left open by an earlier test would be used as it is, and the lazy open would not be
  // tested.
  platform::PlayerPrefs::Close();
  platform::AppPaths::SetDataDirOverride(dir_ + "/data");
  EXPECT_TRUE(platform::PlayerPrefs::SetFloat("volume", 0.1f));
  EXPECT_EQ(platform::PlayerPrefs::path(), dir_ + "/data/prefs.sqlite");
  EXPECT_TRUE(fs::exists(dir_ + "/data/prefs.sqlite"));
  EXPECT_EQ(platform::PlayerPrefs::GetFloat("volume"), 0.1f);

  fs::create_directories(dir_ + "/other");
  // Opening another folder replaces the current store, so "volume" from the first folder is no
  // longer seen.
  ASSERT_TRUE(platform::PlayerPrefs::Open(dir_ + "/other"));
  EXPECT_EQ(platform::PlayerPrefs::path(), dir_ + "/other/prefs.sqlite");
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("volume"));
  platform::PlayerPrefs::SetInt("n", 2);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("n"), 2);
  platform::PlayerPrefs::DeleteAll();
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("n"));
  // The store is closed before TearDown deletes the folder its file is in.
  platform::PlayerPrefs::Close();
  platform::AppPaths::SetDataDirOverride("");
}
