#pragma once
// The ad network SDK stand-in: rewarded videos only. Initialise with an application key and
// a consent flag; request a video for a zone (answered on the next frame with a response id,
// or an error); show a response id as a full-screen overlay with a count-down that the
// player may close at any time. The show reports opened, rewarded (when the count-down
// ends), closed (when the overlay goes) and error (when nothing can be shown).
//
// The overlay is drawn with the platform UI, so it appears in the window and in
// screenshots; its close button is at "RewardedVideoOverlay/Panel/CloseButton". The video
// runs on real time, so it plays on while the game is paused.
#include <functional>
#include <string>

namespace platform {
class GameObject;
}

namespace platform::sdk {

struct AdModel {
  std::string responseId;
  std::string zoneId;
};

struct AdShowHandlers {
  std::function<void(const AdModel&)> opened;
  std::function<void(const AdModel&)> rewarded;
  std::function<void(const AdModel&)> closed;
  std::function<void(const std::string& message)> error;
};

class AdNetwork {
 public:
  static inline const char* const kNetworkName = "Adwell";
  static inline const char* const kOverlayName = "RewardedVideoOverlay";

  // An empty key runs the network in test mode (its own test videos); a key that is not 70
  // lowercase letters fails. The answer comes at once.
  static void Initialize(const std::string& appKey,
                         const std::function<void(const std::string& network)>& onSuccess,
                         const std::function<void(const std::string& error)>& onFailure);
  static void SetUserConsent(bool consent) { consent_ = consent; }
  static bool initialized() { return initialized_; }
  static bool userConsent() { return consent_; }

  // Answered on the next frame: a response id, or an error when the network is not
  // initialised, has no video to give (fill off) or no engine runs.
  static void RequestRewardedVideo(const std::string& zoneId, std::function<void(const AdModel&)> onResponse,
                                   std::function<void(const std::string& message)> onError);
  // Shows a response id that a request gave and that was not shown yet.
  static void Show(const std::string& responseId, AdShowHandlers handlers);

  // The overlay that is showing, or null; seconds of video left.
  static GameObject* overlay();
  static bool showing() { return overlay() != nullptr; }
  static float secondsLeft();
  // What the close button does (tests may press it by path instead).
  static void CloseOverlay();

  // Settings of the stand-in: the length of its videos and whether it has any to give.
  static inline float videoSeconds = 15.f;
  static inline bool fill = true;

  // Requests and shows that reached the network (tests).
  static int requestCount() { return requests_; }
  static int showCount() { return shows_; }

  // Not initialised, default settings, nothing pending or showing (tests).
  static void Reset();

 private:
  friend class AdNetworkHost;
  static inline bool initialized_ = false;
  static inline bool consent_ = false;
  static inline int requests_ = 0;
  static inline int shows_ = 0;
};

}  // namespace platform::sdk
