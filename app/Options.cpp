/*
 * Turns the command line into an Options value in one pass from left to right, checking values as
 * they are reached and stopping at the first one that fails. The helpers at the top accept a
 * string only if the number uses all of it, so trailing text is refused. The rule that joins
 * several flags is tested after the loop, because flags may come in any order. On failure main
 * prints the error text followed by Usage() and exits with 2.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "services/backend/ServerManager.h"

namespace app {
namespace {
// from_chars stops at the first character that does not fit, so the end pointer is compared too:
// "12x" fails although v is then 12. Empty text, a leading space or plus sign, and a number too
// large for int fail as well.
bool ToInt(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// from_chars also reads "inf" and "nan". Without the isfinite test a NaN would pass the range
// check of --seconds, since both of its comparisons are false for NaN.
bool ToDouble(std::string_view s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
// "HOST:PORT" with a port from 1 to 65535.
bool ToHostPort(std::string_view s, std::string& host, int& port) {
  // The split is at the last colon, and a host that holds another one is refused: "::1:9050"
  // leaves "::1" as the host and fails. The outputs are written only after the tests have passed.
  size_t colon = s.rfind(':');
  int p = 0;
  if (colon == std::string_view::npos || colon == 0 ||
      s.substr(0, colon).find(':') != std::string_view::npos || !ToInt(s.substr(colon + 1), p) || p < 1 ||
      p > 65535)
    return false;
  host = std::string(s.substr(0, colon));
  port = p;
  return true;
}
}  // namespace

// The limits and defaults in this text are typed by hand, so they must be changed together with
// kMaxFrames, kMaxSeconds and the window size in Options.
const char* Usage() {
  return "usage: nitrolane [options]\n"
         "  (no options)            open the game window on the main menu\n"
         "  --headless              run without a window at a fixed step, as fast as possible\n"
         "  --frames N              stop after N frames (headless or screenshot; at most 60000000)\n"
         "  --seconds S             stop after S simulated seconds (at most 1000000; default 10)\n"
         "                          a --mode run stops sooner once its results are credited\n"
         "  --seed N                seed the random generators: the same seed and input give the same run\n"
         "  --input FILE            feed a scripted input file (JSON events by frame)\n"
         "  --data-dir DIR          keep preferences and saved data in DIR\n"
         "  --resources DIR         read content from DIR instead of the built-in folder\n"
         "  --backend URL           the game's backend (http://host:port); without it the game plays "
         "offline\n"
         "  --screenshot FILE       render offscreen and write the last frame as a PNG\n"
         "  --scene NAME            start this scene instead of the first one\n"
         "  --mode timetrial|race|online  start a run from the menu at once; the results page follows\n"
         "  --location L            location 0-3 for --mode\n"
         "  --level C.L             campaign chapter and level for --mode race\n"
         "  --match-server HOST:PORT  the match server of online races\n"
         "  --ghost                 test device: a headless online rider that traffic cannot kill\n"
         "                          (with --headless --mode online only; never in a window)\n"
         "  --size WxH              window size (default 720x1280)\n"
         "  --fullscreen            open the window full screen\n"
         "  --notifications         list the scheduled local notifications and exit\n"
         "  --help                  show this text\n";
}

// `error` must be empty on entry, because several branches set their own message only if none is
// there yet. After a failure the fields set by earlier flags keep their values. A repeated flag
// overwrites the earlier one.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like, so "--scene --headless" asks for a scene
    // called "--headless". Moving i here keeps the loop from reading the value as a flag.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad flag after --help is still an error.
      o.help = true;
    } else if (a == "--notifications") {
      o.notifications = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--ghost") {
      o.ghost = true;
    } else if (a == "--match-server") {
      if (!value(v) || !ToHostPort(v, o.matchServerHost, o.matchServerPort)) {
        // Keeps the "needs a value" message when value() has already set it.
        if (error.empty()) error = "--match-server takes HOST:PORT, for example 127.0.0.1:9050";
        return false;
      }
    } else if (a == "--frames") {
      int n;
      if (!value(v) || !ToInt(v, n) || n < 0 || n > kMaxFrames) {
        if (error.empty()) error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames);
        return false;
      }
      // Zero is a real limit that runs no frame, which the optional keeps apart from no limit
      // given. When both are set, RunFixed uses the frames and ignores the seconds.
      o.frames = n;
    } else if (a == "--seconds") {
      double s;
      if (!value(v) || !ToDouble(v, s) || s < 0 || s > kMaxSeconds) {
        if (error.empty()) error = "--seconds takes a number from 0 to 1000000";
        return false;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      int n;
      if (!value(v) || !ToInt(v, n)) {
        if (error.empty()) error = "--seed takes a whole number";
        return false;
      }
      o.seed = n;
    } else if (a == "--location") {
      int n;
      if (!value(v) || !ToInt(v, n) || n < 0 || n > 3) {
        if (error.empty()) error = "--location takes 0, 1, 2 or 3";
        return false;
      }
      o.location = n;
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int w, h;
      // "720x1280" splits at index 3 into 720 and 1280. "720x1280x2" fails because the second part
      // is then "1280x2", which ToInt refuses. The short-circuit order means w and h are read only
      // once both are converted.
      if (x == std::string_view::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WxH, for example 720x1280";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--input" || a == "--data-dir" || a == "--screenshot" || a == "--scene" ||
               a == "--mode" || a == "--level" || a == "--resources" || a == "--backend") {
      if (!value(v)) return false;
      std::string s(v);
      // An empty path would quietly fall back to the default folder or file.
      if (s.empty() && a != "--backend") {
        error = std::string(a) + " takes a non-empty value";
        return false;
      }
      if (a == "--input") o.inputFile = s;
      if (a == "--data-dir") o.dataDir = s;
      if (a == "--screenshot") o.screenshot = s;
      if (a == "--scene") o.scene = s;
      if (a == "--mode") {
        if (s != "timetrial" && s != "race" && s != "online") {
          error = "--mode takes timetrial, race or online";
          return false;
        }
        o.mode = s;
      }
      if (a == "--level") o.level = s;
      if (a == "--resources") o.resources = s;
      if (a == "--backend") {
        std::string why;
        // An empty address gets this far, unlike the other empty values, and the verdict on it is
        // left to ValidBaseAddress.
        if (!game::ServerManager::ValidBaseAddress(s, why)) {
          error = "--backend: " + why;
          return false;
        }
        o.backend = s;
      }
    } else {
      error = "unknown option '" + std::string(a) + "'";
      return false;
    }
  }
  // A rider the traffic cannot kill is for test races between headless games, never for a
  // player: the other riders could not tell.
  if (o.ghost && (!o.headless || !o.screenshot.empty() || o.mode != "online")) {
    // --screenshot is refused too, because main picks it over --headless and the run would then
    // render.
    error = "--ghost is a test device of headless online races: it needs --headless --mode online";
    return false;
  }
  return true;
}

}  // namespace app
