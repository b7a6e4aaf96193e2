#pragma once
// Where the game keeps its data and finds its content. Paths come back without a trailing
// slash; nothing here creates directories (the stores create what they write into).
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

  // Set from the command line; an empty path clears the override.
  static void SetDataDirOverride(const std::string& path);
  static void SetResourcesDirOverride(const std::string& path);
};

}  // namespace platform
