/*
 * Checks on real files that a credential store keeps its file private, persists values, sets a
 * damaged file aside and keeps secrets out of the log. Each test gets its own temporary folder, in
 * which the data folder does not exist until a store or the test makes it. Persistence is shown by
 * letting one store go out of scope and reading through another on the same path. Where the log
 * matters, the LogCapture is created before the step it watches, and its lines are then searched
 * for the secret.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/CredentialStore.h"

namespace fs = std::filesystem;
using platform::CredentialStore;
using platform::LogCapture;
using platform::LogLevel;

namespace {

class CredentialStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/nl-cred-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/data/credentials.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Keeps just the permission bits, so a regular file's 0100600 becomes 0600. If stat fails, the
  // zeroed struct gives 0, which equals none of the modes expected here.
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }

  static bool LogMentions(const LogCapture& log, const std::string& secret) {
    for (const auto& line : log.lines())
      if (line.text.find(secret) != std::string::npos) return true;
    return false;
  }

  std::string dir_;
  std::string file_;
};

constexpr const char* kSecret = "eyJhbGciOiJIUzI1NiJ9.secret-refresh-token-4711";

}  // namespace

TEST_F(CredentialStoreTest, FileIsPrivateWhateverTheUmask) {
  // Mask 0277 is the hard case: a file created with 0600 would end up 0400 and a folder created
  // with 0700 would end up 0500, in which nothing more could be created. The expected modes
  // therefore cannot come from the creation mode alone.
  for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
    SCOPED_TRACE(mask);
    // Without this, later passes would find the folder made under the first mask and prove nothing
    // about their own.
    fs::remove_all(dir_ + "/data");
    // The umask belongs to the whole process, so it is put back before the checks, whose failure
    // would otherwise leave it set for later tests.
    const mode_t old = umask(mask);
    {
      CredentialStore store(file_);
      EXPECT_TRUE(store.Set("SERVER_KEY_REFRESHTOKEN", kSecret));
      EXPECT_TRUE(store.Set("SERVER_KEY_ACCESSTOKEN", "access"));  // replaced file stays private too
    }
    umask(old);
    EXPECT_EQ(Mode(file_), mode_t(0600));
    EXPECT_EQ(Mode(dir_ + "/data"), mode_t(0700));                // the folder it made, too
    for (const auto& e : fs::directory_iterator(dir_ + "/data"))  // no temporary left behind
      EXPECT_EQ(e.path().filename(), "credentials.json");
  }
}

TEST_F(CredentialStoreTest, ValuesPersistAndNeverReachTheLog) {
  LogCapture log;
  {
    CredentialStore store(file_);
    EXPECT_FALSE(store.Has("SERVER_KEY_REFRESHTOKEN"));
    EXPECT_EQ(store.Get("SERVER_KEY_REFRESHTOKEN"), std::nullopt);
    ASSERT_TRUE(store.Set("SERVER_KEY_REFRESHTOKEN", kSecret));
    ASSERT_TRUE(store.Set("SERVER_KEY_ACCESSTOKEN", "short-lived"));
    // An empty value is still a value: it reads back as "", while a missing key gives nullopt.
    ASSERT_TRUE(store.Set("empty", ""));
  }
  {
    CredentialStore store(file_);
    EXPECT_EQ(store.Get("SERVER_KEY_REFRESHTOKEN"), kSecret);
    EXPECT_EQ(store.Get("empty"), "");
    EXPECT_TRUE(store.Delete("SERVER_KEY_ACCESSTOKEN"));
    EXPECT_FALSE(store.Has("SERVER_KEY_ACCESSTOKEN"));
    // The bytes 0xff and 0xfe never occur in valid UTF-8, which JSON text requires.
    EXPECT_FALSE(store.Set("bad", std::string("\xff\xfe", 2)));  // would not come back as given
  }
  EXPECT_FALSE(CredentialStore(file_).Has("SERVER_KEY_ACCESSTOKEN"));

  // A failed write names the key, never the value.
  CredentialStore blocked(dir_ + "/data/credentials.json/nested");
  // The parent of this path is a regular file, so the write fails whatever the user's permissions,
  // even for root.
  EXPECT_FALSE(blocked.Set("SERVER_KEY_REFRESHTOKEN", kSecret));
  EXPECT_TRUE(log.Contains("SERVER_KEY_REFRESHTOKEN", LogLevel::Error));
  EXPECT_FALSE(LogMentions(log, kSecret));
}

TEST_F(CredentialStoreTest, DamagedFileIsMovedAsideWithoutLoggingItsContents) {
  fs::create_directories(dir_ + "/data");
  // The object is never closed and ends in a stray word, so it cannot parse, yet the whole secret
  // is in the text that an error message might quote.
  const std::string damaged = std::string("{\"SERVER_KEY_REFRESHTOKEN\": \"") + kSecret + "\", oops";
  {
    std::ofstream out(file_);
    out << damaged;
  }
  chmod(file_.c_str(), 0600);
  LogCapture log;
  CredentialStore store(file_);
  EXPECT_FALSE(store.Has("SERVER_KEY_REFRESHTOKEN"));
  EXPECT_TRUE(log.Contains("moved it to", LogLevel::Error));
  EXPECT_FALSE(LogMentions(log, kSecret));
  int moved = 0;
  for (const auto& e : fs::directory_iterator(dir_ + "/data")) {
    // rfind with position 0 matches only at the start of the name, making this a prefix test.
    if (e.path().filename().string().rfind("credentials.json.damaged-", 0) != 0) continue;
    ++moved;
    std::ifstream in(e.path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    EXPECT_EQ(Mode(e.path().string()), mode_t(0600));
  }
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(store.Set("SERVER_KEY_REFRESHTOKEN", "new"));
  EXPECT_EQ(CredentialStore(file_).Get("SERVER_KEY_REFRESHTOKEN"), "new");
}

TEST_F(CredentialStoreTest, LooseFileModeIsTightened) {
  { CredentialStore(file_).Set("k", "v"); }
  chmod(file_.c_str(), 0644);
  LogCapture log;
  EXPECT_EQ(CredentialStore(file_).Get("k"), "v");
  EXPECT_EQ(Mode(file_), mode_t(0600));
  EXPECT_TRUE(log.Contains("made it private", LogLevel::Warning));
}

TEST_F(CredentialStoreTest, SecureStoreUsesTheGivenDirectory) {
  fs::create_directories(dir_ + "/data");
  platform::SecureStore::Open(dir_ + "/data");
  EXPECT_TRUE(platform::SecureStore::Set("SERVER_KEY_ACCESSTOKEN", "a"));
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_EQ(platform::SecureStore::Get("SERVER_KEY_ACCESSTOKEN"), "a");
  platform::SecureStore::Close();
}

TEST_F(CredentialStoreTest, TemporaryCopiesLeftByAKillAreRemovedAtTheNextOpen) {
  { CredentialStore(file_).Set("SERVER_KEY_REFRESHTOKEN", kSecret); }
  // What a save killed between writing its copy and renaming it leaves behind.
  // A pid no process can have, and the older form without a pid, an hour old.
  const std::string leftovers[] = {file_ + ".999999999.Ab3xY9", file_ + ".Ab3xY9", file_ + ".000000"};
  for (const std::string& copy : leftovers) {
    std::ofstream(copy) << "{\"SERVER_KEY_REFRESHTOKEN\": \"" << kSecret << "\"}\n";
    chmod(copy.c_str(), 0600);
  }
  // Only the two copies without a pid are aged. The first one stays fresh, so its removal has to
  // rest on its pid and not on its age.
  const struct timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  for (const std::string& copy : {leftovers[1], leftovers[2]}) utimes(copy.c_str(), hourAgo);
  // Names that only look alike are not ours to remove, nor the save in flight of another live
  // game, nor a fresh copy of the older form.
  const std::string kept[] = {file_ + ".damaged-20260101-120000",
                              file_ + ".tmp",
                              file_ + ".Ab3xY9z",
                              dir_ + "/data/other.json.Ab3xY9",
                              file_ + "." + std::to_string(getppid()) + ".Qw12Er",
                              file_ + ".Zx98Cv"};
  // These are written now, so the last one has the same form as an aged leftover and differs from
  // it only in age. The parent process serves as the other live game.
  for (const std::string& other : kept) std::ofstream(other) << "keep";
  fs::create_directories(file_ + ".dir123");

  LogCapture log;
  CredentialStore store(file_);
  EXPECT_EQ(store.Get("SERVER_KEY_REFRESHTOKEN"), kSecret);
  for (const std::string& copy : leftovers) EXPECT_FALSE(fs::exists(copy)) << copy;
  for (const std::string& other : kept) EXPECT_TRUE(fs::exists(other)) << other;
  EXPECT_TRUE(fs::is_directory(file_ + ".dir123"));
  EXPECT_TRUE(log.Contains("left by an interrupted save", LogLevel::Warning));
  EXPECT_FALSE(LogMentions(log, kSecret));
}
