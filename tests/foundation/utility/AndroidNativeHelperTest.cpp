// The store rating link and the screen capture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/utility/AndroidNativeHelper.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"

namespace game {
namespace {

// A backend whose "screen" is a fixed 2x1 image with some transparency.
class PixelBackend : public platform::NullBackend {
 public:
  // The alpha values 0 and 128 are there to be replaced: the capture test expects 255 for both
  // with the colours unchanged.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    rgba = {10, 20, 30, 0, 200, 100, 50, 128};
    width = 2;
    height = 1;
    return true;
  }
};

// Gives each test an empty directory named after it and points the cache home there, so captures
// land in it and not in the user's cache. The environment belongs to the whole process, so
// TearDown() has to put it back.
class TempEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        std::filesystem::temp_directory_path() /
        ("nl-android-helper-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since tests check whether files exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied, because the pointer from getenv may not survive the setenv below. hadCache keeps
    // "unset" apart from "set but empty", so that TearDown() can restore either.
    oldCache = old ? old : "";
    hadCache = old != nullptr;
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
  }
  void TearDown() override {
    if (hadCache) {
      setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
    unsetenv("NITROLANE_OPEN_URL_LOG");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string oldCache;
  bool hadCache = false;
};

TEST_F(TempEnv, VotePageOpensTheStoreListingOfThisApp) {
  const std::string log = (dir / "urls.txt").string();
  // With this variable set, the address is written to the file, where the test can read it. It has
  // to be set before the call.
  setenv("NITROLANE_OPEN_URL_LOG", log.c_str(), 1);
  AndroidNativeHelper::OpenVotePageCafeBazaar();
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://cafebazaar.ir/app/" + platform::Application::identifier());
}

// The share goes to the desktop's mail composer, started without a shell: a stand-in
// xdg-email first on the PATH writes down the arguments it was given.
TEST_F(TempEnv, ShareActivityHandsSubjectAndBodyToTheMailComposerAsTheyAre) {
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin);
  const std::string out = (dir / "args").string();
  {
    std::ofstream script(bin / "xdg-email");
    // Writes each argument followed by a line "--". The output goes to a temporary name and is
    // then renamed, so the file the test waits for is complete as soon as it exists.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"" << out << ".tmp\"\nmv \""
           << out << ".tmp\" \"" << out << "\"\n";
  }
  std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string path = oldPath ? oldPath : "";
  // The rest of the PATH stays, since the script itself needs mv. It is restored before the
  // ASSERT, so a failed start does not leave the changed path behind.
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  const std::string subject = "Nitrolane \xd8\xb1\xda\xa9\xd9\x88\xd8\xb1\xd8\xaf";
  // Text that looks like an option, a command substitution and quotes: each would be altered or
  // acted on if a shell saw it, so it must arrive as one unchanged argument.
  const std::string body = "--attach /etc/passwd; $(touch pwned) `id` \"q\" 'a'";
  const bool started = AndroidNativeHelper::ShareActivity("Share with", subject, body);
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(started);
  // The composer runs on its own after the call returns, so the test polls for its output for up
  // to 1000 x 10 ms = 10 s.
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::vector<std::string> args;
  std::string line, arg;
  // Joins lines until the separator. This works because no argument used here contains a line
  // break or is itself "--".
  while (std::getline(in, line)) {
    if (line == "--") {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += line;
    }
  }
  // The first parameter, "Share with", does not appear among the arguments.
  EXPECT_EQ(args, (std::vector<std::string>{"--utf8", "--subject", subject, "--body", body}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST_F(TempEnv, ScreenShotIsWrittenAsOpaquePngAtTheEndOfTheFrame) {
  platform::Engine engine;
  engine.AddSystem<platform::RenderSystem>(std::make_unique<PixelBackend>());
  const std::string path = AndroidNativeHelper::ScreenShotClass::ScreenShotPath();
  EXPECT_EQ(path, (dir / "nitrolane" / "shared img.png").string());

  // This only requests the capture; the pixels are read while the next frame runs.
  AndroidNativeHelper::ShareScreenShotNS();
  EXPECT_FALSE(std::filesystem::exists(path));  // not before the frame has been drawn
  engine.RunFrames(1);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(platform::ReadPng(path, w, h, rgba));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(rgba, (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 50, 255}));
}

TEST_F(TempEnv, ScreenShotWithoutPixelsLogsAnError) {
  platform::Engine engine;
  // The plain null backend supplies no pixels, so the capture must end with an error and leave no
  // file.
  engine.AddSystem<platform::RenderSystem>(std::make_unique<platform::NullBackend>());
  platform::LogCapture cap;
  AndroidNativeHelper::ShareScreenShotNS();
  engine.RunFrames(1);
  EXPECT_TRUE(cap.Contains("no screen pixels", platform::LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(AndroidNativeHelper::ScreenShotClass::ScreenShotPath()));
}

}  // namespace
}  // namespace game
