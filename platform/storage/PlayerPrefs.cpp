#include "platform/storage/PlayerPrefs.h"

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

PreferenceStore& instance() {
  static PreferenceStore store;
  return store;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dir) {
  std::string folder = dir.empty() ? AppPaths::DataDir() : dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string why;
  if (!AppPaths::CreatePrivateDirectories(folder, why)) {
    // Never take a file the player keeps there for the store (and so move it aside).
    LogLine(LogLevel::Error, "preferences: the data directory is unusable (", why,
            "); keeping preferences in memory for this run");
    instance().OpenMemoryOnly(folder + "/prefs.sqlite");
    return false;
  }
  return instance().Open(folder + "/prefs.sqlite");
}

void PlayerPrefs::Close() {
  instance().Close();
}

PreferenceStore& PlayerPrefs::store() {
  PreferenceStore& s = instance();
  if (!s.isOpen()) Open(std::string());
  return s;
}

}  // namespace platform
