#include "platform/storage/PlayerPrefs.h"

#include <filesystem>
#include <system_error>

#include "platform/core/AppPaths.h"

namespace platform {
namespace {

PreferenceStore& instance() {
  static PreferenceStore store;
  return store;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dirOrFile) {
  if (dirOrFile.empty()) return instance().Open(AppPaths::DataFile("prefs.sqlite"));
  std::error_code ec;
  const bool isDir =
      !dirOrFile.empty() && (dirOrFile.back() == '/' || std::filesystem::is_directory(dirOrFile, ec));
  std::string file = dirOrFile;
  if (isDir) file = (dirOrFile.back() == '/' ? dirOrFile : dirOrFile + "/") + "prefs.sqlite";
  return instance().Open(file);
}

void PlayerPrefs::Close() {
  instance().Close();
}

PreferenceStore& PlayerPrefs::store() {
  PreferenceStore& s = instance();
  if (!s.isOpen()) s.Open(AppPaths::DataFile("prefs.sqlite"));
  return s;
}

}  // namespace platform
