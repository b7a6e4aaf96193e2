#pragma once
// The built executables run as their own processes: started with their output in files,
// waited for, and a free UDP port on 127.0.0.1 to give them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/Udp.h"

namespace exeprocess {

inline const std::string kGame = std::string(NL_BINARY_DIR) + "/nitrolane";
inline const std::string kServer = std::string(NL_BINARY_DIR) + "/nitrolane-match-server";

// Starts `exe` with `args`; standard output and error go to the named files (an empty name
// keeps the test's own).
inline pid_t Spawn(const std::string& exe, const std::vector<std::string>& args, const std::string& outFile,
                   const std::string& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!outFile.empty())
      if (FILE* f = std::fopen(outFile.c_str(), "w")) dup2(fileno(f), 1);
    if (!errFile.empty())
      if (FILE* f = std::fopen(errFile.c_str(), "w")) dup2(fileno(f), 2);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code, or -1 when the process did not exit by itself.
inline int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Read(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline int FreePort() {
  platform::net::UdpServerHost probe("k", {});
  EXPECT_TRUE(probe.Listen("127.0.0.1", 0));
  return probe.port();
}

}  // namespace exeprocess
