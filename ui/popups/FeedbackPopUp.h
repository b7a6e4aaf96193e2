#pragma once
// The in-run feedback overlay: short animated messages in fixed slots (0 nitro combo,
// 1 overtake, 2 stunt, 3 destruction, 4 coins, 5 new record, 6 kill) and the nitro and
// shield count-down rings. Gameplay says what; the overlay decides how long a message
// stands (2 s of real time, then a 0.3 s hide) and shows a repeat by changing the text.
// A scene object of the UI, found by type; built from "Pages/Feedback" when the scene
// has none.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class FeedbackItem : public platform::Behaviour {
 public:
  static constexpr float TransitionDuration = 0.3f;
  float showDuration = 2.f;
  platform::Ref<platform::Animator> animator;  // its object is the visible message
  platform::Ref<platform::Text> msgTxt;

  bool Showing() const { return showing_; }
  void set_Showing(bool v) { showing_ = v; }
  void set_Msg(const std::string& text);
  void ShowingShow(const std::string& msg);
  void Show(const std::string& msg);
  void ForceStopAnimator();
  void EndGame();

  void Awake() override;
  void OnEnable() override { showing_ = false; }

  template <class V>
  void Fields(V& v) {
    v("showDuration", showDuration);
  }

 private:
  platform::Routine ShowRoutine(std::string msg);
  bool showing_ = false;
  platform::RoutineHandle show_;
};

class FeedbackPopUp : public platform::Behaviour {
 public:
  static inline const std::string PageAddress = "Feedback";
  static constexpr int kSlots = 7;

  platform::Ref<platform::Transform> rootItems;
  std::vector<platform::Ref<FeedbackItem>> items;
  platform::Ref<platform::Image> nitroTimerImg, shieldTimerImg;

  static FeedbackPopUp* Instance();

  void ShowHudFX(const std::string& text, int index);
  void ShowComboNitro(const std::string& text);
  void HideNitroCombo() {}
  void NitroTimer(float duration, const platform::Color& color);
  void ShieldTimer(float duration, const platform::Color& color);
  void FeedBackItemsSetOff();

  // The slot of an index, or null (logged) outside the slots.
  FeedbackItem* Item(int index);

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("rootItems", rootItems);
    v("items", items);
    v("nitroTimerImg", nitroTimerImg);
    v("shieldTimerImg", shieldTimerImg);
  }

 private:
  platform::Routine Ring(platform::Ref<platform::Image> ring, float duration, platform::Color color,
                         bool colourAtStart);
  void StopRing(platform::RoutineHandle& handle, const platform::Ref<platform::Image>& ring);
  static inline platform::Ref<FeedbackPopUp> instance_;
  platform::RoutineHandle nitroRing_, shieldRing_;
};

}  // namespace game
