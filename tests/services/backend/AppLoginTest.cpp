// The game executable with --backend: its first start logs in as a guest and asks for the
// versions, and the tokens land only in the credential file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "servers/backend/BackendServer.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BackendApp, TheGameLogsInThroughTheBackendFlag) {
  const std::string exe = std::string(NL_BINARY_DIR) + "/nitrolane";
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
  testsupport::BackendServer server;
  ASSERT_TRUE(server.Start());
  testsupport::TempDir data;
  const std::string out = data.path() + "/out.txt";
  const std::string cmd = exe + " --headless --seconds 60 --data-dir " + data.path() + " --backend " +
                          server.address() + " > " + out + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(out);
  const auto paths = server.paths();
  ASSERT_GE(paths.size(), 2u) << ReadAll(out);
  EXPECT_EQ(paths[0], "users/guestLogin");
  EXPECT_EQ(paths[1], "settings/updateData");

  const std::string token = server.LastRefreshToken();
  ASSERT_FALSE(token.empty());
  const std::string credentials = data.path() + "/credentials.json";
  EXPECT_NE(ReadAll(credentials).find(token), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(credentials.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nowhere else in the data folder, and not in the log.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
    if (!entry.is_regular_file() || entry.path() == credentials) continue;
    EXPECT_EQ(ReadAll(entry.path().string()).find(token), std::string::npos) << entry.path();
  }
}

}  // namespace
