#pragma once
// Rewarded videos through the ad network. The player starts every video: the stores unlock
// motorbikes and riders with them and give a free round with a locked weapon for one; the
// game manager asks for one in advance whenever a run opens. A video closed before its end
// brings, 2 s later, a dialog asking to watch videos to the end, and from experience level 2
// on the video is then played again without a skip. The English edition shows no ads; a
// GooglePlay build starts no ad network.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
namespace sdk {
struct AdModel;
}
}  // namespace platform

namespace game {

class AdwellManager : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  static inline const char* const kObjectName = "AdwellManagerInterface";
  // The dialog after an early close (ready-shaped Persian: please watch the videos to the
  // end, thank you).
  static inline const std::string WatchToTheEndText = "ﺮﮑﺸﺗ ﺎﺑ .ﺪﯿﻨﯿﺒﺑ ﻞﻣﺎﮐ ﺍﺭ ﯽﺗﺎﻐﯿﻠﺒﺗ ﯼﺎﻫﻮﯾﺪﯾﻭ ﺎﻔﻄﻟ";
  // Real seconds between an early close and the dialog.
  static constexpr float kReplayDelay = 2.f;

  // The ad network's application keys of the first two store builds: settings of the
  // build (platform::sdk::SdkKeys), never content.
  std::string CafeBazaarKEY;
  std::string MyketKEY;

  // The callbacks of the last request; a new request replaces all four. Each is used once.
  Action readyVideoEvent, notExistVideoEvent, noNetworkEvent, errorEvent;
  std::string adName;             // response id of the last video that became available
  bool videoIsAvailable = false;  // available and not yet shown
  std::string ZoneIDVideoCashed;
  bool VideoPlayedCompletely = false;  // the video being shown was watched to its end (or could be skipped)

  // The reward and cancel actions of the last show; the replay reuses rewardVideo.
  static inline Action rewardVideo;
  static inline Action cancelVideo;
  static inline Action skipAction;

  platform::Ref<platform::Text> txtDebugger;
  bool log = true;

  // The scene's ad manager, made on an object of its own when there is none.
  static AdwellManager* Instance();

  // True in the English edition: requests, shows and the replay's request do nothing.
  bool disableAllAds() const;

  void Awake() override;
  void Init();
  void Load() {}

  // Stores the four callbacks (any may be empty) and requests a rewarded video for the zone.
  void RequestVideo(const std::string& zoneID, Action notExistVideoEvent, Action noNetworkEvent,
                    Action readyVideoEvent, Action errorEvent);
  // Shows the available video. canSkip true counts it as watched from the start.
  void PlayVideo(Action rewardAction, bool canSkip, Action cancelAction);
  // The replay after the dialog: from experience level 2 on, the last reward's video again,
  // without a skip.
  void ForcePlayLastVideoAd();

  // The SDK's answers.
  void OnAdAvailableEvent(const platform::sdk::AdModel& model);
  void OnErrorEvent(const std::string& message);
  // Kept for the SDK's no-video, network-error and expiring events, which it does not send.
  void OnNoAdAvailableEvent();
  void OnNoNetworkEvent();
  void OnExpiringEvent();

  // Forgets the static actions (tests).
  static void ResetStatics();

  template <class V>
  void Fields(V& v) {
    v("txtDebugger", txtDebugger);
    v("log", log);
  }

 private:
  void requestAd(const std::string& zoneID);
  void Debug(const std::string& text);
  void LogLine(const std::string& text) const;
  platform::Routine PlayLastVideoAd();

  bool initialized_ = false;
  // Each show's answers carry its number, so a late answer of an earlier show changes nothing.
  int show_ = 0;
  bool rewardGiven_ = false;
};

}  // namespace game
