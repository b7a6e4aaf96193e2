/*
 * Checks SHA-256 digests, how the data and resource directories are chosen, which links may be
 * opened, and the small application services. Much of this depends on environment variables and
 * process-wide settings, so variables are changed through ScopedEnv, and overrides, the quit flag
 * and the frame rate are put back by hand. Accepted links are recorded in a log file, which lets a
 * test compare exactly what got through.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Sha256.h"

using platform::Application;
using platform::AppPaths;

namespace {

// Sets (or clears, with nullopt) an environment variable for the scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object, as a string
  // literal does. The old value is copied, because changing the variable may invalidate what
  // getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Objects for the same variable can be nested: they are destroyed in reverse order, so each puts
  // back what the one before it had set, and a variable that was unset becomes unset again.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(platform::Sha256::HexDigest(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::Sha256::HexDigest("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // This text is 56 bytes long, so the padding and length no longer fit into its 64-byte block and
  // a second block is needed.
  EXPECT_EQ(platform::Sha256::HexDigest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  platform::Sha256 chunked;  // a million 'a' fed in uneven pieces
  const std::string piece(997, 'a');
  // 1003 pieces of 997 bytes make 999991, and the last update adds the remaining 9. As 997 is not
  // a multiple of 64, the block boundaries fall at changing places inside the pieces.
  size_t fed = 0;
  while (fed + piece.size() <= 1000000) chunked.Update(piece), fed += piece.size();
  chunked.Update(std::string(1000000 - fed, 'a'));
  std::string hex;
  for (uint8_t b : chunked.Finish()) {
    static const char* kHex = "0123456789abcdef";
    // The high four bits come first, so the byte 0xcd becomes "cd".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  EXPECT_EQ(hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(AppPaths, DataDirPrecedence) {
  ScopedEnv home("HOME", "/home/rider");
  {
    ScopedEnv data("NITROLANE_DATA_DIR", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(AppPaths::DataDir(), "/home/rider/.local/share/nitrolane");
    ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/data");  // ignored: XDG paths must be absolute
    EXPECT_EQ(AppPaths::DataDir(), "/home/rider/.local/share/nitrolane");
  }
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data/");
  {
    ScopedEnv data("NITROLANE_DATA_DIR", std::nullopt);
    // A directory from XDG_DATA_HOME gets the application's folder added, while the one from
    // NITROLANE_DATA_DIR below is used as it is. Both lose a trailing slash.
    EXPECT_EQ(AppPaths::DataDir(), "/xdg/data/nitrolane");
  }
  ScopedEnv data("NITROLANE_DATA_DIR", "/env/dir/");
  EXPECT_EQ(AppPaths::DataDir(), "/env/dir");
  EXPECT_EQ(AppPaths::DataFile("prefs.sqlite"), "/env/dir/prefs.sqlite");
  AppPaths::SetDataDirOverride("/flag/dir");
  // The override wins over the environment, and clearing it brings the environment's directory
  // back.
  EXPECT_EQ(AppPaths::DataDir(), "/flag/dir");
  AppPaths::SetDataDirOverride("");
  EXPECT_EQ(AppPaths::DataDir(), "/env/dir");

  {
    ScopedEnv res("NITROLANE_RESOURCES", std::nullopt);
    EXPECT_EQ(AppPaths::ResourcesDir(), NL_RESOURCES_DIR);
    ScopedEnv res2("NITROLANE_RESOURCES", "/env/res");
    EXPECT_EQ(AppPaths::ResourcesDir(), "/env/res");
    AppPaths::SetResourcesDirOverride("/flag/res");
    EXPECT_EQ(AppPaths::ResourcesDir(), "/flag/res");
    // The override is process-wide and has no scope object to undo it, so it must be cleared here
    // or later tests would see it.
    AppPaths::SetResourcesDirOverride("");
  }
}

TEST(Application, OpenUrlAcceptsOnlyWebLinks) {
  // The process id keeps test programs running at the same time from sharing a log file.
  const std::string logPath = testing::TempDir() + "nl-open-url-" + std::to_string(getpid()) + ".log";
  std::filesystem::remove(logPath);
  ScopedEnv urlLog("NITROLANE_OPEN_URL_LOG", logPath);

  // These cover other schemes, a scheme that merely starts with http, a missing host, and spaces
  // or line breaks within the link.
  const char* refused[] = {"file:///etc/passwd",
                           "javascript:alert(1)",
                           "; rm -rf ~",
                           "http://example.com/; rm -rf ~",
                           "http://example.com/\nrm",
                           "ftp://example.com/",
                           "http://",
                           "https:///path",
                           "",
                           "-http://example.com",
                           "httpx://example.com"};
  for (const char* url : refused) {
    platform::LogCapture log;
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_TRUE(log.Contains("refused", platform::LogLevel::Error)) << url;
  }
  // No refused link may leave a record, not even an empty log file.
  EXPECT_FALSE(std::filesystem::exists(logPath));

  const std::vector<std::string> accepted = {"https://example.com/path?q=1&b=%20x#top", "HTTP://EXAMPLE.COM"};
  for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  // The links must arrive unchanged and in order: the query and fragment are kept, and the
  // upper-case scheme is accepted without being rewritten.
  EXPECT_EQ(ReadLines(logPath), accepted);
  std::filesystem::remove(logPath);
}

TEST(Application, Services) {
  EXPECT_EQ(Application::version(), NL_APP_VERSION);
  EXPECT_EQ(Application::identifier(), NL_APP_IDENTIFIER);
  EXPECT_EQ(Application::platform(), "Linux");

  // The quit flag is shared by the whole process, so it is cleared before the check and again
  // after it.
  Application::ResetQuit();
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetQuit();
  EXPECT_FALSE(Application::quitRequested());

  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::set_targetFrameRate(30);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  Application::set_targetFrameRate(60);

  EXPECT_GT(Application::systemMemorySize(), 64);

  {
    ScopedEnv offline("NITROLANE_OFFLINE", "1");
    EXPECT_EQ(Application::internetReachability(), Application::NetworkReachability::NotReachable);
  }

  const std::string id = Application::deviceUniqueIdentifier();
  // 64 lower-case hex digits are the length of a SHA-256 digest written as text.
  ASSERT_EQ(id.size(), 64u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
  std::ifstream machineIdFile("/etc/machine-id");
  std::string machineId;
  // Where the file is missing or empty the read fails and these two checks are left out.
  if (machineIdFile >> machineId) {
    EXPECT_EQ(id.find(machineId), std::string::npos);
    EXPECT_NE(id, platform::Sha256::HexDigest(machineId));  // bound to this app, not the bare machine id
  }
}
