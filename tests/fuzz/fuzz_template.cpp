// The template loader on arbitrary bytes: they become the text of a template file, which
// is instantiated (at a pose, the way gameplay spawns pick-ups) into a scene of a headless
// engine and destroyed again. Bad content must only ever log.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"

namespace {

struct Harness {
  std::string dir;
  std::unique_ptr<platform::Engine> engine;
  Harness() {
    char tmpl[] = "/tmp/nl-fuzz-template-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/Fuzz");
    // A small template the input may include by name.
    std::ofstream(dir + "/Fuzz/Child.json") << R"({"name": "Child", "children": [{"name": "Leaf"}]})";
    platform::Log::SetStderrLevel(static_cast<platform::LogLevel>(3));  // quiet
    engine = std::make_unique<platform::Engine>(dir);
    platform::AddStandardSystems(*engine);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.dir + "/Fuzz/Input.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Resources::ClearCache();
  platform::GameObject* go = platform::Resources::Instantiate("Fuzz/Input", platform::Vector3(1, 2, 3),
                                                              platform::Quaternion(1, 0, 0, 0));
  if (go) {
    platform::GameObject* copy = platform::Instantiate(go);
    h.engine->DestroyImmediate(go);
    if (copy) h.engine->DestroyImmediate(copy);
  }
  h.engine->Frame();
  return 0;
}
