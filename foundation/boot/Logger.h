#pragma once
// The debug log switch: lines written through it are coloured for the console and go to
// the engine's log as information lines while `active` is set (all through the app's run).
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Logger {
 public:
  static inline bool active = true;
  // Kept for the tools; nothing in the game fills it.
  static inline std::vector<std::string> logs;

  // Writes "<color=green>" + s + "</color>" while active.
  static void Log(std::string_view s);
};

}  // namespace game
