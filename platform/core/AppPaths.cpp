#include "platform/core/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"

#ifndef NL_RESOURCES_DIR
#define NL_RESOURCES_DIR "resources"
#endif

namespace platform {
namespace {

struct Overrides {
  std::string dataDir;
  std::string resourcesDir;
};

Overrides& overrides() {
  static Overrides o;
  return o;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string AppPaths::DataDir() {
  if (!overrides().dataDir.empty()) return overrides().dataDir;
  std::string env = Env("NITROLANE_DATA_DIR");
  if (!env.empty()) return StripTrailingSlashes(env);
  // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return StripTrailingSlashes(xdg) + "/nitrolane";
  std::string home = HomeDir();
  if (!home.empty()) return StripTrailingSlashes(home) + "/.local/share/nitrolane";
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("paths: no home directory; keeping data in ./nitrolane-data");
  }
  return "nitrolane-data";
}

std::string AppPaths::ResourcesDir() {
  if (!overrides().resourcesDir.empty()) return overrides().resourcesDir;
  std::string env = Env("NITROLANE_RESOURCES");
  if (!env.empty()) return StripTrailingSlashes(env);
  return NL_RESOURCES_DIR;
}

void AppPaths::SetDataDirOverride(const std::string& path) {
  overrides().dataDir = StripTrailingSlashes(path);
}

void AppPaths::SetResourcesDirOverride(const std::string& path) {
  overrides().resourcesDir = StripTrailingSlashes(path);
}

}  // namespace platform
