// The input script loader on arbitrary bytes: they become a script file, which is loaded
// and played out frame by frame. Malformed scripts must only ever log.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    char tmpl[] = "/tmp/nl-fuzz-input-XXXXXX";
    platform::Log::SetStderrLevel(static_cast<platform::LogLevel>(3));  // quiet
    return std::string(mkdtemp(tmpl)) + "/script.json";
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::ScriptedInput script;
  if (!script.LoadFile(file)) return 0;
  std::vector<platform::InputEvent> events;
  // Play the first frames, then everything at once at the last frame.
  for (int frame = 0; frame <= 8; ++frame) script.Pump(events, frame, 1.f / 60.f);
  if (script.lastFrame() > 8) script.Pump(events, script.lastFrame(), 1.f / 60.f);
  return 0;
}
