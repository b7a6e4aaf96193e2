/*
 * Drives the idle and special animations of a model on the stand. Tick runs each frame and hands a
 * special's state name to its callback, which the store page turns into a SpecialRoutine. The two
 * routines wait across frames, so they test their objects again after waiting.
 */
#include "ui/garage/StandAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

void StandAnimation::Tick(platform::Animator* anim, bool usable,
                          const std::function<void(const std::string&)>& special) {
  if (!anim) return;
  const float now = platform::Time::time();
  // With a rate of 3 and a last change at 10, a time of 13 still returns and 13.1 goes on.
  if (now - lastChangeAnimate <= static_cast<float>(chnageAnimateRate)) return;
  anim->SetInteger("IdleChance", platform::UnseededRandom::Range(0, usable ? 4 : 2));
  lastChangeAnimate = now;
  // The count is tested before it rises: 0 and 1 pass, 2 ends the specials.
  if (!usable && countOfSpecial <= 1 && platform::UnseededRandom::value() > 0.7f) {
    special(platform::UnseededRandom::value() > 0.5f ? FIRSTSPECIAL : SECONDSPECIAL);
    ++countOfSpecial;
  }
}

void StandAnimation::SetButtonsInteractable(bool value) {
  if (firstSpecialBtn) firstSpecialBtn->set_interactable(value);
  if (secondSpecialBtn) secondSpecialBtn->set_interactable(value);
}

platform::Routine StandAnimation::SpecialRoutine(platform::Ref<platform::Animator> anim, std::string state,
                                                 bool play) {
  if (play && anim) anim->Play(state);
  SetButtonsInteractable(false);
  // A played state shows in the state info only once the animator has updated; without this wait
  // the loop could end at once and free the buttons.
  co_await platform::NextFrame();
  // A plain loop: a lambda holding the state's name inside the await trips the compiler.
  while (anim && anim->GetCurrentAnimatorStateInfo(0).IsName(state)) co_await platform::NextFrame();
  SetButtonsInteractable(true);
}

platform::Routine StandAnimation::InitAnimatorRoutine(platform::Ref<platform::GameObject> model,
                                                      platform::Ref<platform::GameObject> stand,
                                                      std::function<void()> after) {
  co_await platform::WaitForEndOfFrame();
  co_await platform::WaitForEndOfFrame();
  if (model) model->name = "Bip";
  if (stand) stand->SetActive(false);
  co_await platform::WaitForEndOfFrame();
  co_await platform::WaitForEndOfFrame();
  if (stand) stand->SetActive(true);
  if (after) after();
}

}  // namespace game
