/*
 * Wraps a line in colour tags and hands it to the engine log, or drops it while the switch is off.
 */
#include "foundation/boot/Logger.h"

#include "platform/core/Log.h"

namespace game {

void Logger::Log(std::string_view s) {
  if (!active) return;
  std::string line;
  // 21 is the 13 characters of the opening tag plus the 8 of the closing one.
  line.reserve(s.size() + 21);
  line.append("<color=green>").append(s).append("</color>");
  platform::Log::Info(line);
}

}  // namespace game
