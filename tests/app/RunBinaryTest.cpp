// The game executable end to end: a seeded, scripted time trial is the same run every time
// on a fresh data folder; bad flags and bad scripts are refused with exit 2; a window with no
// display is refused; a --mode run that cannot open, or that logs errors, exits 1.
#include <string>
#include <vector>

#include "AppFixture.h"

namespace app_test {
namespace {

// Both runs share seed and script but not the data folder, and everything in their summaries
// except the time taken must agree.
TEST(RunBinaryTest, ASeededScriptedTimeTrialIsTheSameRunOnEveryFreshDataDir) {
  testsupport::TempDir dir;
  const std::string ride = dir.Write("ride.json", RideScript());
  std::vector<std::map<std::string, std::string>> runs;
  for (int i = 0; i < 2; ++i) {
    // Created inside the loop so that the second run does not find the first one's profile;
    // new_user has to be 1 both times.
    testsupport::TempDir data;
    Result r = RunGame({"--headless", "--mode", "timetrial", "--location", "1", "--seconds", "60", "--seed",
                        "7", "--input", ride, "--data-dir", data.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto kv = r.Summary();
    ASSERT_TRUE(kv.count("state_hash")) << r.out;
    EXPECT_EQ(kv["state_hash"].size(), 16u);
    EXPECT_EQ(kv["errors"], "0");
    EXPECT_EQ(kv["new_user"], "1");
    // Real time differs between runs on any machine. With it removed, the whole summaries can be
    // compared, including keys added later.
    kv.erase("wall_seconds");
    runs.push_back(kv);
  }
  EXPECT_EQ(runs[0], runs[1]);
  // The ride ends in traffic well inside the minute, and the runner stops with the run: its
  // frames are the run's own, not the minute asked for.
  auto& kv = runs[0];
  EXPECT_EQ(kv["died"], "1");
  const int frames = std::stoi(kv["frames"]);
  // 60 seconds at 60 frames a second would be 3600 frames, so a smaller count shows the run ended
  // by itself.
  EXPECT_LT(frames, 3600);
  // Simulated time follows from the frame count alone: 1800 frames would be 30.00 seconds. The
  // tolerance leaves room for rounding in the printed value.
  EXPECT_NEAR(std::stod(kv["sim_seconds"]), frames / 60.0, 0.01);
}

// Each bad value must be refused before a run starts, with a message that says what was wrong. A
// short valid run at the end shows that the limits do not refuse ordinary values.
TEST(RunBinaryTest, BadFlagsAndBadScriptsAreRefusedWithExitTwo) {
  testsupport::TempDir dir;
  // 1e39 is valid JSON and fits a double, but the largest float is about 3.4e38, so it has to be
  // caught when the value is narrowed.
  const std::string overflowTilt = dir.Write("tilt.json", R"({"events": [{"frame": 2, "tilt": 1e39}]})");
  // This script is a bare array, where the one above wraps its events in an object. The bad event
  // comes second, so the message must say "event 1", counting from zero.
  const std::string overflowTouch = dir.Write("touch.json", R"([{"frame": 1, "keyDown": "UpArrow"},
                        {"frame": 2, "touch": {"id": 0, "phase": "began", "x": 1e39, "y": 5}}])");
  const std::string broken = dir.Write("broken.json", "{\"events\": [");
  // `args` is a flag followed by its value, and the trace below relies on both being there. The
  // numeric cases include values one past the limit, such as 1000001 seconds and 60000001 frames,
  // as well as ones far beyond it.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--seconds", "inf"}, "--seconds takes a number from 0 to 1000000"},
      {{"--seconds", "1e308"}, "--seconds takes a number from 0 to 1000000"},
      {{"--seconds", "nan"}, "--seconds takes a number from 0 to 1000000"},
      {{"--seconds", "-1"}, "--seconds takes a number from 0 to 1000000"},
      {{"--seconds", "1000001"}, "--seconds takes a number from 0 to 1000000"},
      {{"--frames", "60000001"}, "--frames takes a whole number from 0 to 60000000"},
      {{"--frames", "99999999999"}, "--frames takes a whole number from 0 to 60000000"},
      {{"--frames", "-1"}, "--frames takes a whole number from 0 to 60000000"},
      {{"--input", dir.path()}, "is a directory, not a script file"},
      {{"--input", dir.path() + "/missing.json"}, "cannot be read"},
      {{"--input", broken}, "not valid JSON"},
      {{"--input", overflowTilt}, "event 0: \"tilt\" 1e+39 is out of range for a float"},
      {{"--input", overflowTouch}, "event 1: touch \"x\" 1e+39 is out of range for a float"},
      {{"--data-dir", ""}, "--data-dir takes a non-empty value"},
      {{"--input", ""}, "--input takes a non-empty value"},
      {{"--screenshot", ""}, "--screenshot takes a non-empty value"},
      {{"--resources", ""}, "--resources takes a non-empty value"},
      {{"--scene", ""}, "--scene takes a non-empty value"},
      {{"--backend", ""}, "--backend: the backend address: not a usable URL"},
      {{"--backend", "http://127.0.0.1:65536"}, "--backend: the backend address: not a usable URL"},
      {{"--backend", "http://127.0.0.1:-1"}, "--backend: the backend address: not a usable URL"},
      {{"--backend", "http://127.0.0.1:0"}, "port must be from 1 to 65535"},
      {{"--backend", "http://[::1"}, "--backend: the backend address: not a usable URL"},
      {{"--backend", "http://127.0.0.1:8080/game"}, "the address takes no path"},
      {{"--backend", "http://user:pw@127.0.0.1:8080"}, "the address takes no user or password"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir data;
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data.path()};
    // The case's flag comes after the defaults, so the --frames and --data-dir cases give their
    // flag twice and the later, bad value must still be refused.
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunGame(args, {}, 60);
    SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // "frames=" belongs to the summary printed for a run, so its absence shows the flags were
    // refused before anything was played.
    EXPECT_EQ(r.out.find("frames="), std::string::npos) << "no run was meant to start";
  }
  // Sane limits still run.
  testsupport::TempDir data;
  Result ok = RunGame({"--headless", "--seconds", "0.5", "--data-dir", data.path()}, {}, 60);
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // Half a second at 60 frames a second is exactly 30 frames.
  EXPECT_EQ(ok.Summary()["frames"], "30");
}

// A game started without --headless or --screenshot must have a screen to show itself on. Both a
// driver chosen by the environment and the one SDL picks by itself are tried.
TEST(RunBinaryTest, AWindowWithoutADisplayIsRefused) {
  testsupport::TempDir data;
  // Both are SDL drivers that open a window nobody can see, so SDL itself reports success and the
  // game has to notice.
  for (const char* driver : {"offscreen", "dummy"}) {
    Result r = RunGame({"--data-dir", data.path()},
                       {"-DISPLAY", "-WAYLAND_DISPLAY", std::string("SDL_VIDEODRIVER=") + driver}, 60);
    EXPECT_EQ(r.exitCode, 2) << driver << ": " << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  }
  // The loop above has already been checked on every machine; only the rest is skipped. The run
  // below leaves the display variables alone, so it needs a machine that has none.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "a display is here: SDL would open a real window";
  // Left to itself without a display, SDL falls back to an invisible window.
  Result r = RunGame({"--data-dir", data.path()}, {"-SDL_VIDEODRIVER"}, 60);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(RunBinaryTest, TheQuickPlayEditionRefusesARunBesideTheRaceItsMenuStarts) {
  // The English edition: its menu starts the quick races itself.
  std::string db = ReadAll(std::string(NL_RESOURCES_DIR) + "/Managers/DatabaseManager.json");
  // The search for the language starts from the settings block, so an earlier "Farsi" elsewhere in
  // the database is not the one changed. Both finds are asserted, since replacing at npos would
  // throw.
  const size_t settings = db.find("\"settings\": {");
  ASSERT_NE(settings, std::string::npos);
  const size_t farsi = db.find("\"Farsi\"", settings);
  ASSERT_NE(farsi, std::string::npos);
  // 7 is the length of Farsi with its two quotes. Editing the text leaves the rest of the database
  // exactly as shipped.
  db.replace(farsi, 7, "\"English\"");
  for (const char* mode : {"timetrial", "race"}) {
    SCOPED_TRACE(mode);
    testsupport::TempDir res, data;
    MirrorResources(res, {"Managers"});
    Replace(res, "Managers/DatabaseManager.json", db);
    Result r = RunGame({"--headless", "--mode", mode, "--level", "0.0", "--seconds", "5", "--resources",
                        res.path(), "--data-dir", data.path()},
                       {}, 120);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("this edition plays quick races only"), std::string::npos) << r.err;
  }
}

// The cases fail at different depths: no game scene, no player database, and a run that opens but
// logs errors while laying traffic. Each must give exit code 1 and still print a summary that
// counts the errors.
TEST(RunBinaryTest, AModeRunThatCannotOpenOrLogsErrorsExitsOne) {
  // `replaced` pairs a resource path with its new content. The traffic case needs several files,
  // as a single intact car could still be laid without an error.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> replaced;
    const char* message;
  } cases[] = {
      {"broken game scene",
       {{"Scenes/Game.json", "{ broken"}},
       "no run opened: no run manager in the game scene"},
      {"broken database",
       {{"Managers/DatabaseManager.json", "{ broken"}},
       "no run opened: no player database"},
      // The run opens, but every traffic car it lays fails to load.
      {"broken traffic",
       {{"Traffic/Traffic_Sedan.json", "[1"},
        {"Traffic/Traffic_Hatchback.json", "[1"},
        {"Traffic/Traffic_Taxi.json", "[1"},
        {"Traffic/Traffic_Van.json", "[1"},
        {"Traffic/Traffic_Ambulance.json", "[1"}},
       "error(s) logged during the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir res, data;
    // All three folders are prepared for every case, though each case replaces files in just one
    // of them.
    MirrorResources(res, {"Scenes", "Managers", "Traffic"});
    for (const auto& [file, content] : c.replaced) Replace(res, file, content);
    Result r = RunGame({"--headless", "--mode", "timetrial", "--location", "0", "--seconds", "5", "--seed",
                        "3", "--resources", res.path(), "--data-dir", data.path()},
                       {}, 120);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    auto kv = r.Summary();
    ASSERT_TRUE(kv.count("errors")) << r.out;
    // The count must be above zero even when no run opened, so a reader of the summary alone can
    // tell that the run failed.
    EXPECT_NE(kv["errors"], "0");
  }
  // A run cut short by the frame limit before it could open has not run either.
  testsupport::TempDir data;
  // The content here is as shipped, so the single frame allowed is the only reason that no run
  // opens. A time trial that was asked for and never began must not exit with 0.
  Result early =
      RunGame({"--headless", "--mode", "timetrial", "--frames", "1", "--data-dir", data.path()}, {}, 60);
  EXPECT_EQ(early.exitCode, 1) << early.err;
  EXPECT_NE(early.err.find("no run opened before the frame or time limit"), std::string::npos) << early.err;
}

}  // namespace
}  // namespace app_test
