#pragma once
// The toast of a time-trial toll check point: counts the distance and the run's distance
// score up, announces the next difficulty level and closes itself. Every wait is in real
// time, so it runs through slow motion.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class StatisticPopUp : public UIPageMinimal<StatisticPopUp> {
 public:
  static inline const std::string PageAddress = "StatisticPopUp";

  // One check point.
  struct StatisticsClass {
    int32_t level = 0;
    float distance = 0.f;
    int32_t score = 0;
    int32_t reward = 0;  // carried; nothing reads it
  };

  platform::Ref<platform::Text> levelTxt, distanceTxt, scoreTxt, nextLevelTxt;
  std::string levelFormatMsg, distanceFormatMsg, scoreFormatMsg, nextLevelFormatMsg;
  float digitGrowFactor = 1.f;
  float restBetweenStates = 0.1f;
  float showTime = 2.f;  // carried; nothing reads it
  StatisticsClass data;

  void Awake() override;
  void Show(const StatisticsClass& value);
  void Show() override;
  void Hide() override;
  void CounterSFX(bool play);

  // A distance as the toast writes it: truncated to two decimals, no trailing zeros.
  static std::string DistanceText(float value);

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("levelTxt", levelTxt);
    v("distanceTxt", distanceTxt);
    v("scoreTxt", scoreTxt);
    v("nextLevelTxt", nextLevelTxt);
    v("digitGrowFactor", digitGrowFactor);
    v("restBetweenStates", restBetweenStates);
    v("showTime", showTime);
  }

 private:
  platform::Routine Sequence();
};

}  // namespace game
