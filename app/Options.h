#pragma once
// Command line of the game executable.
#include <optional>
#include <string>

namespace app {

// Ceilings of a fixed-step run: about eleven days of simulated time, and as many frames at
// the 1/60 s step.
inline constexpr double kMaxSeconds = 1e6;
inline constexpr int kMaxFrames = 60'000'000;

struct Options {
  bool headless = false;
  bool help = false;
  bool notifications = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::optional<int> seed;
  std::string inputFile;
  std::string dataDir;
  std::string screenshot;
  std::string scene;
  std::string resources;
  std::string backend;  // the backend's address; empty: offline
  int width = 720, height = 1280;
  bool fullscreen = false;
  std::string mode;
  std::optional<int> location;
  std::string level;
  // --match-server HOST:PORT: the match server the online race connects to.
  std::string matchServerHost;
  int matchServerPort = 0;
  // --ghost: the headless online rider rides through the traffic (a test device).
  bool ghost = false;
};

// Parses argv; on a bad flag fills `error` and returns false.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

}  // namespace app
