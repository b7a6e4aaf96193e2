// nitrolane-match-server: the match server that hosts online races.
//
//   nitrolane-match-server --port P [--bind ADDRESS] [--room-size N] [--wait SECONDS] [--no-bots]
//                          [--max-per-address N] [--resources DIR]
//
// Logs one line per connection and per match to stderr. The connection key is the game's
// default unless NITROLANE_MATCH_KEY is set (the game reads the same variable).
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/AppPaths.h"
#include "server/MatchServer.h"

namespace {
// A signal handler may write a volatile sig_atomic_t, so this flag is how it reaches the loop in
// main.
volatile std::sig_atomic_t stop = 0;
// Only sets the flag; the shutdown itself runs in main, where ordinary calls are allowed.
void OnSignal(int) {
  stop = 1;
}

// The whole string must be a number that fits an int. On "12x" the result is false but v already
// holds 12, so v counts only after true.
bool ToInt(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The ranges shown here are repeated in the next() calls of main and must change with them.
const char* kUsage =
    "usage: nitrolane-match-server --port P [options]\n"
    "  --port P             UDP port to listen on (1-65535)\n"
    "  --bind ADDRESS       address to listen on (default 0.0.0.0: every interface)\n"
    "  --room-size N        riders that start a match at once (2-8, default 2)\n"
    "  --wait SECONDS       matchmaking wait before a match starts anyway or a lone rider\n"
    "                       gets a bot (1-600, default 20)\n"
    "  --no-bots            a lone rider's matchmaking times out instead\n"
    "  --max-per-address N  connections one address may hold at once (1-64, default 16:\n"
    "                       the largest room and some more, for games sharing one address)\n"
    "  --resources DIR      the game's content, for the race rules (default: the built-in\n"
    "                       folder, or NITROLANE_RESOURCES)\n";
}  // namespace

// Reads the options, then serves from this one thread until SIGINT or SIGTERM. The exit code is 0
// after --help or a signal, 1 when the server does not start and 2 for a bad command line.
int main(int argc, char** argv) {
  matchhost::MatchServerOptions o;
  o.bindAddress = "0.0.0.0";
  o.matchMakingSeconds = 20;
  bool havePort = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Reads the following argument as a number from lo to hi and steps past it only on success.
    // With "--room-size 9", v becomes 9, the test against 8 fails and main returns 2.
    auto next = [&](int& v, int lo, int hi) {
      if (i + 1 >= argc || !ToInt(argv[i + 1], v) || v < lo || v > hi) return false;
      ++i;
      return true;
    };
    int v = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--port") {
      if (!next(v, 1, 65535)) {
        std::fputs("nitrolane-match-server: --port takes a port from 1 to 65535\n", stderr);
        return 2;
      }
      o.port = v;
      havePort = true;
    } else if (a == "--room-size") {
      if (!next(v, 2, 8)) {
        std::fputs("nitrolane-match-server: --room-size takes 2 to 8\n", stderr);
        return 2;
      }
      o.roomSize = v;
    } else if (a == "--wait") {
      if (!next(v, 1, 600)) {
        std::fputs("nitrolane-match-server: --wait takes 1 to 600 seconds\n", stderr);
        return 2;
      }
      o.matchMakingSeconds = v;
    } else if (a == "--max-per-address") {
      if (!next(v, 1, 64)) {
        std::fputs("nitrolane-match-server: --max-per-address takes 1 to 64\n", stderr);
        return 2;
      }
      o.limits.maxPerAddress = static_cast<size_t>(v);
    } else if (a == "--bind" && i + 1 < argc) {
      // The argc test in the condition matters: for a last argument, argv[++i] would be the null
      // pointer that ends argv.
      o.bindAddress = argv[++i];
    } else if (a == "--resources" && i + 1 < argc) {
      // Set during parsing, so the override is in place before the server is constructed.
      platform::AppPaths::SetResourcesDirOverride(argv[++i]);
    } else if (a == "--no-bots") {
      o.botWhenAlone = false;
    } else {
      std::fprintf(stderr, "nitrolane-match-server: unknown option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // The port has no default here, so a command line without --port ends with the usage text.
  if (!havePort) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Installed before Start, so a signal that comes during start-up is remembered: the loop is then
  // skipped and Stop still runs.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  matchhost::MatchServer server(o);
  if (!server.Start()) return 1;
  while (!stop) {
    server.Poll();
    server.Flush();
    // The pause keeps an idle server from spinning; it allows at most about 500 rounds a second
    // and adds some 2 ms before the flag is looked at again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server.Stop();
  return 0;
}
