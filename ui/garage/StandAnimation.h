#pragma once
// The stand animation of the rider and weapon stores: every few seconds a new idle is
// drawn, and a locked item now and then plays one of two special animations (at most two
// per item shown), during which the special buttons are blocked.
#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

namespace game {

struct StandAnimation {
  static inline const std::string BYEBYE = "Select";
  static inline const std::string FIRSTSPECIAL = "Special-1";
  static inline const std::string SECONDSPECIAL = "Special-2";

  int32_t chnageAnimateRate = 3;
  float lastChangeAnimate = 0.f;
  int32_t countOfSpecial = 0;
  platform::RoutineHandle specialRoutines;
  platform::Ref<platform::GameObject> specialBtnsRoot;
  platform::Ref<platform::Button> firstSpecialBtn, secondSpecialBtn;

  template <class V>
  void InlineFields(V& v) {
    v("chnageAnimateRate", chnageAnimateRate);
    v("specialBtnsRoot", specialBtnsRoot);
    v("firstSpecialBtn", firstSpecialBtn);
    v("secondSpecialBtn", secondSpecialBtn);
  }

  // The per-frame idle change on `anim` for an item that is (not) usable; `special`
  // starts a special animation by state name.
  void Tick(platform::Animator* anim, bool usable, const std::function<void(const std::string&)>& special);
  void SetButtonsInteractable(bool value);
  // The special animation routine: optionally plays the state, then blocks the buttons
  // while `anim` is in it.
  platform::Routine SpecialRoutine(platform::Ref<platform::Animator> anim, std::string state, bool play);
  // Re-binds the stand's animator to the new model: renames it "Bip", deactivates the
  // stand for two frame ends, reactivates it; `after` runs at the end.
  platform::Routine InitAnimatorRoutine(platform::Ref<platform::GameObject> model,
                                        platform::Ref<platform::GameObject> stand,
                                        std::function<void()> after);
};

}  // namespace game
