#pragma once
// The game-type page of the current location: time trial or race, each with the player's
// own record and the best on the backend's leaderboard, and the progress through the
// location's races. Reached only from a control bound to it.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class SelectGamePlayTypePage : public UIPage<SelectGamePlayTypePage> {
 public:
  static inline const std::string PageAddress = "SelectGamePlayType";

  platform::Ref<platform::Button> timeTrialBtn, gameRaceGroupBtn;
  platform::Ref<platform::Animator> typePanelAnimator, gameRaceGroupTypesPanelAnimator;
  platform::Ref<platform::Text> TimetrialMyRecod, TimetrialBestRecod;
  platform::Ref<platform::GameObject> loadingAnimatorTimetrial;
  platform::Ref<platform::Text> RaceMyRecod, RaceBestRecod;
  platform::Ref<platform::GameObject> loadingAnimatorRace;
  platform::Ref<platform::Slider> progressSlider;
  platform::Ref<platform::Text> progressLevel;
  platform::Ref<platform::Image> progressSliderBG;
  platform::Color progressStartColor{0.8f, 0.25f, 0.2f, 1.f};
  platform::Color progressEndColor{0.2f, 0.75f, 0.3f, 1.f};
  std::vector<float> cachedTimetrialScore;
  std::vector<int> cachedTimetrialBestScore;
  std::vector<int> cachedRaceMyScore, cachedRaceBestScore;

  PagesEnum Page() const override { return PagesEnum::SelectGamePlayType; }

  void Awake() override;
  void Show() override;

  // A leaderboard reply: success, and the first row's score (-1 without rows).
  void ShowTimetrialRecord(bool success, int firstScore);
  void ShowRaceRecord(bool success, int firstScore);
  // r of n races as a bar value: 0 when the location has no races.
  static float Progress(int record, int count);

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("timeTrialBtn", timeTrialBtn);
    v("gameRaceGroupBtn", gameRaceGroupBtn);
    v("typePanelAnimator", typePanelAnimator);
    v("gameRaceGroupTypesPanelAnimator", gameRaceGroupTypesPanelAnimator);
    v("TimetrialMyRecod", TimetrialMyRecod);
    v("TimetrialBestRecod", TimetrialBestRecod);
    v("loadingAnimatorTimetrial", loadingAnimatorTimetrial);
    v("RaceMyRecod", RaceMyRecod);
    v("RaceBestRecod", RaceBestRecod);
    v("loadingAnimatorRace", loadingAnimatorRace);
    v("progressSlider", progressSlider);
    v("progressLevel", progressLevel);
    v("progressSliderBG", progressSliderBG);
    v("progressStartColor", progressStartColor);
    v("progressEndColor", progressEndColor);
  }

 private:
  int Location() const;
};

}  // namespace game
