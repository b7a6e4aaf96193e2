#pragma once
// The daily gift panel of the menu: on the first start of each new calendar day, for up to
// seven days, the player is offered a free bike (odd days) or rider (even days). The day is
// counted when the gift is taken, together with the prize, so closing the app before
// taking it loses nothing: the offer comes back at the next start.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class DailyReward : public platform::Behaviour {
 public:
  // One day slot of the panel.
  struct DaysNth {
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::GameObject> ok;  // check mark
    platform::Ref<platform::Text> Number;

    template <class V>
    void Fields(V& v) {
      v("icon", icon);
      v("ok", ok);
      v("Number", Number);
    }
  };

  static inline const std::string lastDay = "LastDayCame";
  static inline const std::string DaysGotRewardKey = "DayGotReward";
  static constexpr int kDays = 7;

  platform::Ref<platform::GameObject> root;
  platform::Ref<platform::Button> rewardTodayBtn;
  platform::Ref<platform::Image> rewardTodayImage;
  platform::Ref<platform::Text> rewardTodayTitle;
  platform::Ref<platform::Text> rewardTodayNumber;
  platform::Ref<platform::GameObject> rewardTodayTouch;
  platform::Ref<platform::Image> rewardTomorowImage;
  platform::Ref<platform::Text> rewardTomorowTitle;
  platform::Ref<platform::Text> rewardTomorowNumber;
  platform::Ref<platform::Button> exitPageyBtn;
  platform::Ref<platform::GameObject> fxOverlay;
  platform::Sprite oddRewardGeneralIcon;
  platform::Sprite evenRewardGeneralIcon;
  std::vector<DaysNth> daysNth;
  std::function<void()> currentPrize;  // grants today's prize
  int DaysGotReward = 0;

  void Awake() override;
  void Start() override;

  // The take button: grants today's prize, counts the day and shows the panel's thanks.
  void ReciveReward();
  void Hide();

  template <class V>
  void Fields(V& v) {
    v("root", root);
    v("rewardTodayBtn", rewardTodayBtn);
    v("rewardTodayImage", rewardTodayImage);
    v("rewardTodayTitle", rewardTodayTitle);
    v("rewardTodayNumber", rewardTodayNumber);
    v("rewardTodayTouch", rewardTodayTouch);
    v("rewardTomorowImage", rewardTomorowImage);
    v("rewardTomorowTitle", rewardTomorowTitle);
    v("rewardTomorowNumber", rewardTomorowNumber);
    v("exitPageyBtn", exitPageyBtn);
    v("fxOverlay", fxOverlay);
    v("oddRewardGeneralIcon", oddRewardGeneralIcon);
    v("evenRewardGeneralIcon", evenRewardGeneralIcon);
    v("daysNth", daysNth);
  }

 private:
  void ShowDays(int today);
  int today_ = 0;  // the day of the year the offer was made on
};

}  // namespace game
