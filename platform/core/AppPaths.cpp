/*
 * Resolves the data and resource directories, creates private directories and replaces files
 * through a temporary copy. Each lookup takes the first non-empty source in a fixed order,
 * starting with the overrides, and nothing is cached, so a changed override or environment
 * variable shows in the next call. The overrides are shared without a lock and should be set
 * before other threads ask for paths.
 */
#include "platform/core/AppPaths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A function-local static is built on first use, so the order of static initialisation does not
// matter.
Overrides& overrides() {
  static Overrides o;
  return o;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A lone "/" survives, because stripping it would turn the root into an empty path.
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Falls back to the password database when HOME is unset or empty, and returns an empty string
// when that has no entry either.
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

bool AppPaths::CreatePrivateDirectories(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no path given";
    return false;
  }
  // Walk down from the root so that each missing component is made by us, with our mode.
  size_t pos = path[0] == '/' ? 1 : 0;
  int refused = 0;  // errno of the last mkdir that was refused
  while (true) {
    const size_t slash = path.find('/', pos);
    // The prefix up to this slash, not the single component: "/a/b" yields "/a", then "/a/b".
    const std::string part = path.substr(0, slash);
    pos = slash == std::string::npos ? path.size() : slash + 1;
    // A doubled slash gives a prefix ending in '/', as "/a/" in "/a//b", which names a directory
    // already handled.
    if (!part.empty() && part != "." && part != ".." && part.back() != '/') {
      if (mkdir(part.c_str(), 0700) == 0) {
        // mkdir honours the umask; a new directory must be exactly the user's.
        if (chmod(part.c_str(), 0700) != 0) {
          error = "cannot make " + part + " private: " + std::strerror(errno);
          return false;
        }
      } else if (errno == EEXIST) {
        struct stat st {};
        // stat follows symbolic links, so a link to a directory is accepted as one.
        if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
          error = part + " exists and is not a directory";
          return false;
        }
      } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
        refused = errno;
      } else {
        error = "cannot create " + part + ": " + std::strerror(errno);
        return false;
      }
      // EACCES and the like on a parent that already exists (a home below an unreadable
      // root, say) are fine; the final check below tells whether the path is usable.
    }
    if (pos >= path.size()) break;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // An earlier refusal explains the failure better than the "no such file" that stat reports
    // afterwards.
    error = "cannot create " + path + ": " + std::strerror(refused ? refused : errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = path + " exists and is not a directory";
    return false;
  }
  return true;
}

bool AppPaths::CreateDataDir(std::string& error) {
  return CreatePrivateDirectories(DataDir(), error);
}

void AppPaths::SetDataDirOverride(const std::string& path) {
  overrides().dataDir = StripTrailingSlashes(path);
}

void AppPaths::SetResourcesDirOverride(const std::string& path) {
  overrides().resourcesDir = StripTrailingSlashes(path);
}

bool AppPaths::ReplaceFile(const std::string& path, const std::string& data, std::string& error) {
  // The copy sits beside the target because rename cannot cross file systems.
  std::string tmp = path + "." + std::to_string(getpid()) + ".XXXXXX";
  // mkostemp writes the chosen name back into tmp and creates the file readable and writable by
  // its owner only, so the replaced file ends up with that mode.
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary copy of " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    // write may accept only part of the data, so the loop continues from the bytes already done.
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Saved now because close may overwrite errno.
  const int writeErrno = errno;
  const bool written = done == data.size();
  // close comes first in the condition so that the descriptor is released even after a failed
  // write.
  if (close(fd) != 0 || !written) {
    error = "cannot write " + tmp + ": " + std::strerror(written ? errno : writeErrno);
    unlink(tmp.c_str());
    return false;
  }
  // Until this rename succeeds the old file is untouched; readers then see either the old content
  // or the new, not a mixture.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
