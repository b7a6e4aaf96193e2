#pragma once
// The pause pop-up over a running race or time trial: resume, settings, retry and exit.
// The match controller also leaves a cancelled online match through its exit.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "ui/framework/UIPage.h"

namespace game {

class PauseGamePopUp : public UIPageMinimal<PauseGamePopUp> {
 public:
  static inline const std::string PageAddress = "PauseGamePopUp";

  platform::Ref<platform::Button> resumeBtn, settingBtn, exitBtn, retryBtn;

  void Awake() override;
  void Show() override;

  void ResumeGame();
  void RetryGame();
  void Exit();
  void MultiplayerCanceled(const std::string& message);

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("resumeBtn", resumeBtn);
    v("settingBtn", settingBtn);
    v("exitBtn", exitBtn);
    v("retryBtn", retryBtn);
  }

 private:
  platform::Routine MenuAfterExit();
  // The resume entry Show pushed is still on the back stack (so retry and the time-trial
  // exit can take it off again).
  bool resumePushed_ = false;
  size_t resumeDepth_ = 0;
  void DropResumeEntry();
};

// A frame-rate counter nothing uses: reading FPS counts one frame.
class FPSCounter {
 public:
  static inline int nthFrames = 60;
  static inline int counter = 0;
  static inline float timer = 0.f;
  static inline int allframeCounts = 0;
  static inline float allTimeCounts = 0.f;
  static inline int lastFPS = 0;

  static int FPS();
  static int OverallFPS();
  static void ResetAllCounts();
};

}  // namespace game
