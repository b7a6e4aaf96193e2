#pragma once
// Application services: build identity, reachability, opening links, quit, frame rate,
// memory size and a per-machine device identifier.
#include <string>

namespace platform {

class Application {
 public:
  enum class NetworkReachability {
    NotReachable,
    ReachableViaLocalAreaNetwork,
    ReachableViaCarrierDataNetwork
  };

  static std::string version();     // from the build
  static std::string identifier();  // from the build
  static std::string platform() { return "Linux"; }

  // Instant (no probe traffic): an interface that is up, running and not loopback, with an
  // address. Mobile-broadband links (wwan, ppp, rmnet) count as carrier data.
  // NITROLANE_OFFLINE=1 forces NotReachable.
  static NetworkReachability internetReachability();

  // Opens an http/https link in the user's browser (xdg-open, spawned without a shell). Other
  // schemes, spaces and control characters are refused with a logged error. With
  // NITROLANE_OPEN_URL_LOG=<file> the link is appended to that file instead.
  static bool OpenURL(const std::string& url);
  // Hands a piece of text to the desktop's mail composer (xdg-email with the subject and the
  // body as arguments of their own, spawned without a shell), the desktop's share of text.
  // False, logged, when it could not be started.
  static bool ShareText(const std::string& subject, const std::string& body);

  // Asks the frame driver to stop after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ResetQuit();

  // Frames per second the window driver aims at; 0 or less means uncapped.
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);

  static int systemMemorySize();  // MB
  // Reports `mb` instead of the machine's memory (tests of memory tiers); 0 or less: the real one.
  static void set_systemMemorySizeOverride(int mb);

  // 64 hex digits, stable for this machine and this app: SHA-256 of the app identifier and the
  // machine id, so the machine id itself never leaves the machine. Without a machine id, a random
  // id kept in the data directory stands in.
  static std::string deviceUniqueIdentifier();
};

}  // namespace platform
