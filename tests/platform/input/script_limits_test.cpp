// Input scripts that must not reach the game: numbers past a float's range (they would arrive
// as infinity or NaN), and paths that are not script files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
using nlohmann::json;

// A number beyond about 3.4e38 cannot be held in a float, and one such value refuses the whole
// script. Each case puts a good entry beside a bad one and checks the field named in the log, the
// summary and that nothing was kept.
TEST(ScriptLimitsTest, ANumberPastTheFloatRangeRefusesTheWholeScriptNamingTheField) {
  struct Case {
    const char* event;
    const char* named;
  } cases[] = {
      {R"({"frame": 2, "tilt": 1e39})", "event 1: \"tilt\" 1e+39 is out of range for a float"},
      {R"({"frame": 2, "tilt": -1e39})", "event 1: \"tilt\" -1e+39 is out of range for a float"},
      {R"({"frame": 2, "touch": {"id": 0, "phase": "began", "x": 1e39, "y": 4}})",
       "event 1: touch \"x\" 1e+39 is out of range for a float"},
      {R"({"frame": 2, "touch": {"id": 0, "phase": "moved", "x": 3, "y": -3.5e38}})",
       "event 1: touch \"y\" -3.5e+38 is out of range for a float"},
      {R"({"frame": 2, "mouse": {"x": 1e300, "y": 1}})",
       "event 1: mouse \"x\" 1e+300 is out of range for a float"},
      {R"({"frame": 2, "scroll": 1e39})", "event 1: \"scroll\" 1e+39 is out of range for a float"},
      {R"({"frame": 2, "scroll": [0, 1e39]})", "event 1: \"scroll\"[1] 1e+39 is out of range for a float"},
      {R"({"frame": 2, "acceleration": [0, 0, 1e39]})",
       "event 1: \"acceleration\"[2] 1e+39 is out of range for a float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    ScriptedInput script;
    // The good entry takes index 0, which is why the messages speak of event 1.
    json events = json::array({{{"frame", 1}, {"keyDown", "UpArrow"}}, json::parse(c.event)});
    LogCapture cap;
    // The second argument is the name used in the log messages; the events come from the JSON
    // value passed in.
    EXPECT_FALSE(script.LoadJson(events, "ride.json"));
    EXPECT_TRUE(cap.Contains(std::string("input script ride.json: ") + c.named));
    EXPECT_TRUE(cap.Contains("input script ride.json: refused; 1 event(s) hold numbers out of range"));
    // The good entry beside it is not kept either.
    EXPECT_EQ(script.pendingCount(), 0u);
  }
  // Every bad value of an event is named, and the largest float still loads.
  ScriptedInput script;
  LogCapture cap;
  // A bare array is accepted as well as an object with "events". Checking does not stop at the
  // first bad number: components 0 and 2 are both reported.
  EXPECT_FALSE(script.LoadJson(json::parse(R"([{"frame": 1, "acceleration": [1e39, 0, -1e39]}])"), "a"));
  EXPECT_TRUE(cap.Contains("\"acceleration\"[0] 1e+39"));
  EXPECT_TRUE(cap.Contains("\"acceleration\"[2] -1e+39"));
  // 3.4028234e38 rounds to the largest float, so both signs are tested right at the limit. The
  // load also shows that a refusal does not stop the same object from taking another script.
  EXPECT_TRUE(script.LoadJson(json::parse(R"([{"frame": 1, "touch": {"id": 0, "phase": "began",
                                               "x": 3.4028234e38, "y": -3.4028234e38}}])"),
                              "b"));
  // Only the touch just loaded is waiting; the refused script left nothing behind.
  EXPECT_EQ(script.pendingCount(), 1u);
}

// The kind of path is checked before reading, and each refusal has its own message.
TEST(ScriptLimitsTest, OnlyARegularFileLoadsAsAScript) {
  testsupport::TempDir dir;
  const std::string fifo = dir.path() + "/pipe";
  // Opening a pipe for reading blocks until a writer comes. None does here, so a loader that
  // simply opened the path would hang this test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {dir.path(), "is a directory, not a script file"},
      {fifo, "is not a regular file"},
      {dir.path() + "/missing.json", "cannot be read (no such file)"},
      {"", "cannot be read (no such file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScriptedInput script;
    LogCapture cap;
    EXPECT_FALSE(script.LoadFile(c.path));
    EXPECT_TRUE(cap.Contains("input script " + c.path + ": " + c.message));
  }
  ScriptedInput script;
  // A regular file in the same folder loads, so the refusals above are due to the path and not the
  // folder.
  EXPECT_TRUE(script.LoadFile(dir.Write("ok.json", R"([{"frame": 3, "tilt": 0.5}])")));
  EXPECT_EQ(script.lastFrame(), 3);
}

}  // namespace
