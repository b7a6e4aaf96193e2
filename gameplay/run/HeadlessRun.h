#pragma once
// The runner's start-up and game modes. Without a mode the game scene comes up under the
// boot loader's scenes and the run manager's start shows the main menu. `--mode timetrial
// --location L` then opens the location's time trial from the menu, the way a play button
// does, and `--mode race --level C.L` campaign level L of chapter C (from 0). A run's end goes
// through the results page, which credits its coins and experience; the summary line gets
// the run's distance, what the road laid and removed, and what the results page credited
// (a race adds the rank, reward, stars and win).
#include <cstdint>
#include <string>

namespace game {

struct HeadlessRunOptions {
  std::string mode;   // "timetrial" or "race"
  int location = 0;   // 0 city, 1 desert, 2 mountain, 3 surfy
  std::string level;  // "C.L" for races
  // The bike is held at this speed (speedometer units) and its own speed model, steering
  // and contacts are off: it stands in for a rider at a steady speed. 0 lets the bike ride
  // by itself. A race is always ridden: above 0 its stand-in only holds the throttle.
  float standInSpeed = 120.f;
  // The results page's unlock dialogs are answered with OK, as a player would (off in the
  // window, where the player answers them).
  bool acknowledgeResults = true;
  // Without a player, an OK dialog (a tutorial, a hint) is closed by its OK after 1 s of
  // real time, as a player would; the run it paused goes on.
  bool closeDialogs = true;
  // A test device for races between headless games: the online rider rides through the
  // traffic, so it reaches the line whatever the road. Never set for a player.
  bool ghost = false;
};

// Brings up the game scene over the boot scene (once the boot loader's scenes are loaded,
// unless a run manager is loaded already), so the run manager's start shows the main menu.
// Call it after the first scene is loaded and before the first frame.
void StartGameScene();

// Checks the options and arranges the run: call it after the first scene is loaded and
// before the first frame. The run opens over the next frames (the game scene is loaded
// additively when no run manager is loaded). False, with a logged error, on bad options.
bool StartHeadlessRun(const HeadlessRunOptions& options);

// Where the run the runner arranged stands.
enum class HeadlessRunState {
  None,     // no run arranged
  Opening,  // waiting for the boot scenes and the game scene
  Running,
  Ended,   // the run ended and the results page has credited it
  Failed,  // no run could open; HeadlessRunFailure() says why
};
HeadlessRunState GetHeadlessRunState();
const std::string& HeadlessRunFailure();
// True once the runner has nothing more to step: the run could not open, or it ended and the
// results page has credited it. The frame that finishes the crediting is its last.
bool HeadlessRunOver();

// Folds the local bike's pose and speed, the live road pieces' poses and the live traffic
// cars' poses and speeds (exact float bits) into a running 64-bit hash at the end of every
// frame from now on. Two runs with the same seed and input give the same hash frame by
// frame; the headless summary prints it as state_hash.
void InstallStateHash();
// The hash so far (0 when none is installed in the running engine).
uint64_t StateHash();
// " state_hash=<16 hex digits>".
void AppendStateHash(std::string& line);

// Appends " distance=... pieces_spawned=... pieces_removed=... cars_spawned=...
// cars_destroyed=... died=... [death=... cause=...] coins=... experience=... coins_total=...
// [rank=... reward=... stars=... win=...]" to the summary line: coins and experience are what
// the results page credited for the last ended run (its coins with the race or record
// reward), coins_total the profile's coins; a race adds its rank (-1 before its end),
// reward, the level's stored stars and whether it was won.
void AppendRunSummary(std::string& line);

}  // namespace game
