#pragma once
// Runs the built game executable the way a user or a script does: arguments, an environment,
// a fresh data folder, and its exit code, summary line and messages read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern "C" char** environ;

namespace app_test {

struct Result {
  int exitCode = -1;
  std::string out, err;
  // The summary line's key=value pairs.
  std::map<std::string, std::string> Summary() const {
    std::map<std::string, std::string> kv;
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line))
      if (line.rfind("frames=", 0) == 0) last = line;
    std::istringstream words(last);
    std::string w;
    while (words >> w) {
      auto eq = w.find('=');
      if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return kv;
  }
};

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Binary() {
  return std::string(NL_BINARY_DIR) + "/nitrolane";
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the game with `args`; `env` entries are "NAME=value" (set) or "-NAME" (removed). A run
// longer than `timeoutSeconds` is stopped (exit code 124).
inline Result RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      int timeoutSeconds = 300) {
  testsupport::TempDir io;
  std::string cmd = "env";
  for (const std::string& e : env) cmd += e[0] == '-' ? " -u " + e.substr(1) : " " + Quoted(e);
  cmd += " timeout " + std::to_string(timeoutSeconds) + " " + Quoted(Binary());
  for (const std::string& a : args) cmd += " " + Quoted(a);
  cmd += " </dev/null >" + Quoted(io.path() + "/out") + " 2>" + Quoted(io.path() + "/err");
  Result r;
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(io.path() + "/out");
  r.err = ReadAll(io.path() + "/err");
  return r;
}

// Throttle held from the first frame; a short steer left, then right, every 70 frames. On
// location 1 with seed 7 the ride collects coins and ends in traffic well inside a minute.
inline std::string RideScript() {
  std::string s = R"({"events": [{"frame": 1, "keyDown": "UpArrow"})";
  const char* keys[] = {"LeftArrow", "RightArrow"};
  int i = 0;
  for (int f = 60; f < 3600; f += 70, ++i) {
    const std::string key = keys[i % 2];
    s += ", {\"frame\": " + std::to_string(f) + ", \"keyDown\": \"" + key + "\"}";
    s += ", {\"frame\": " + std::to_string(f + 20) + ", \"keyUp\": \"" + key + "\"}";
  }
  return s + "]}";
}

// Starts the game with `args` without waiting for it; its output goes to the files named.
inline pid_t SpawnGame(const std::vector<std::string>& args, const std::string& outFile,
                       const std::string& errFile) {
  std::vector<std::string> all = {Binary()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Runs the game and also reports the most memory it held (its peak resident size, in KiB).
inline Result RunGameMeasured(const std::vector<std::string>& args, long& peakKiB) {
  testsupport::TempDir io;
  Result r;
  const pid_t pid = SpawnGame(args, io.path() + "/out", io.path() + "/err");
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  peakKiB = usage.ru_maxrss;
  r.out = ReadAll(io.path() + "/out");
  r.err = ReadAll(io.path() + "/err");
  return r;
}

// A resources folder that links every shipped entry but those under the folders named in
// `split` (nested ones too, "Roads/Desert/Pieces"), whose files are linked one by one so a
// test can replace some of them.
inline void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::vector<std::string>& split) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    std::vector<std::string> inner;
    bool splitHere = false;
    for (const std::string& s : split) {
      if (s == name) splitHere = true;
      if (s.rfind(name + "/", 0) == 0) {
        splitHere = true;
        inner.push_back(s.substr(name.size() + 1));
      }
    }
    const fs::path target = to / name;
    if (!splitHere || !entry.is_directory()) {
      fs::create_symlink(entry.path(), target);
      continue;
    }
    fs::create_directories(target);
    MirrorFolder(entry.path(), target, inner);
  }
}
inline void MirrorResources(const testsupport::TempDir& dir, std::initializer_list<const char*> split) {
  MirrorFolder(NL_RESOURCES_DIR, dir.path(), std::vector<std::string>(split.begin(), split.end()));
}

// Replaces one mirrored file with `content`.
inline void Replace(const testsupport::TempDir& dir, const std::string& relative,
                    const std::string& content) {
  std::filesystem::remove(std::filesystem::path(dir.path()) / relative);
  dir.Write(relative, content);
}

}  // namespace app_test
