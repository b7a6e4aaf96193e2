#pragma once
// Store rating link, the share of a text and screen capture for sharing.
#include <string>

#include "platform/core/Routine.h"

namespace game {

class AndroidNativeHelper {
 public:
  // The CafeBazaar build's store app and its details link for this application.
  static constexpr const char* kCafeBazaarPackage = "com.farsitel.bazaar";
  static constexpr const char* kCafeBazaarDetailsPrefix = "bazaar://details?id=";
  // The same listing on the store's web site, which a desktop opens in the browser.
  static constexpr const char* kCafeBazaarWebPrefix = "https://cafebazaar.ir/app/";

  // Opens the store page of this application so the player can rate it.
  static void OpenVotePageCafeBazaar();
  // Shares a piece of text. A desktop has no share sheet: the text goes to the mail
  // composer, which the player sends, or copies from, where they like. The chooser's
  // `title` has no place there.
  static bool ShareActivity(const std::string& title, const std::string& subject, const std::string& body);
  // Captures the screen to "shared img.png" in the cache folder (it shares nothing
  // itself).
  static void ShareScreenShotNS();

  class ScreenShotClass {
   public:
    // Made on first use.
    static ScreenShotClass& Instance();
    // Runs on the routine manager: waits for the end of the frame, reads the screen
    // as 24-bit RGB and writes it as PNG to ScreenShotPath().
    platform::RoutineHandle ShareScreenShot();
    // $XDG_CACHE_HOME/nitrolane (or ~/.cache/nitrolane) + "/shared img.png".
    static std::string ScreenShotPath();
  };
};

}  // namespace game
