#pragma once
// Runs the built game executable the way a user or a script does: arguments, an environment,
// a fresh data folder, and its exit code, summary line and messages read back.
#include <gtest/gtest.h>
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

// A resources folder that links every shipped entry but those under the folders named in
// `split`, whose files are linked one by one so a test can replace some of them.
inline void MirrorResources(const testsupport::TempDir& dir, std::initializer_list<const char*> split) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(NL_RESOURCES_DIR)) {
    const std::string name = entry.path().filename().string();
    bool splitHere = false;
    for (const char* s : split) splitHere = splitHere || name == s;
    const fs::path target = fs::path(dir.path()) / name;
    if (!splitHere) {
      fs::create_symlink(entry.path(), target);
      continue;
    }
    fs::create_directories(target);
    for (const auto& inner : fs::directory_iterator(entry.path()))
      fs::create_symlink(inner.path(), target / inner.path().filename());
  }
}

// Replaces one mirrored file with `content`.
inline void Replace(const testsupport::TempDir& dir, const std::string& relative,
                    const std::string& content) {
  std::filesystem::remove(std::filesystem::path(dir.path()) / relative);
  dir.Write(relative, content);
}

}  // namespace app_test
