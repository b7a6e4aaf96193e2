#pragma once
// Where the game keeps its data and finds its content. Paths come back without a trailing
// slash. The data directory is always a directory: CreateDataDir makes it (and its parents)
// private to the user, and the stores keep their files inside it.
#include <string>

namespace platform {

class AppPaths {
 public:
  // --data-dir, else $NITROLANE_DATA_DIR, else $XDG_DATA_HOME/nitrolane (only when absolute),
  // else $HOME/.local/share/nitrolane.
  static std::string DataDir();
  static std::string DataFile(const std::string& name) { return DataDir() + "/" + name; }
  // --resources, else $NITROLANE_RESOURCES, else the source tree's resources (set at build time).
  static std::string ResourcesDir();

  // Makes DataDir() a directory, creating it and any missing parents with mode 0700 whatever
  // the umask; an existing directory is left as it is. False, with the reason in `error`,
  // when the path is taken by something that is not a directory or cannot be created:
  // nothing that already exists is ever renamed or replaced.
  static bool CreateDataDir(std::string& error);
  // The same for any directory.
  static bool CreatePrivateDirectories(const std::string& path, std::string& error);

  // Replaces `path` with `data` through a temporary copy beside it, so a crash never leaves
  // half a file. The copy's name is unique to this call ("<path>.<pid>.XXXXXX"), so two writers
  // never share or remove each other's copy. False, with the reason in `error`, on failure.
  static bool ReplaceFile(const std::string& path, const std::string& data, std::string& error);

  // Set from the command line; an empty path clears the override.
  static void SetDataDirOverride(const std::string& path);
  static void SetResourcesDirOverride(const std::string& path);
};

}  // namespace platform
