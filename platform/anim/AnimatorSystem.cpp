/*
 * Keeps a list of animators and steps each one by the time its update mode calls for. Both engine
 * callbacks end in Run, which also compacts the list, so dropping stopped animators needs no
 * separate pass.
 */
#include "platform/anim/AnimatorSystem.h"

#include "platform/core/Time.h"

namespace platform {

AnimatorSystem* AnimatorSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Register(Animator* animator) {
  if (!animator || animator->listed_) return;
  animator->listed_ = true;
  animators_.emplace_back(animator);
}

void AnimatorSystem::Run(bool physicsStep, float fixedDt) {
  if (!scanned_) {
    scanned_ = true;
    if (Engine* e = Engine::Current())
      for (Animator* a : e->FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled()) Register(a);
  }
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  size_t w = 0;
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].get();
    if (!a) continue;
    if (!a->isActiveAndEnabled()) {
      // Cleared so that Register accepts the animator again once it is switched back on.
      a->listed_ = false;
      continue;
    }
    // Kept entries slide down in order: with A, B, C and B stopped, C moves to slot 1 and the
    // final resize leaves two.
    animators_[w++] = animators_[i];
    const AnimatorUpdateMode mode = a->updateMode();
    if (physicsStep) {
      if (mode == AnimatorUpdateMode::AnimatePhysics) a->Advance(fixedDt);
    } else if (mode == AnimatorUpdateMode::Normal) {
      a->Advance(scaled);
    } else if (mode == AnimatorUpdateMode::UnscaledTime) {
      a->Advance(unscaled);
    }
  }
  animators_.resize(w);
}

void AnimatorSystem::Animate() {
  Run(false, 0);
}

void AnimatorSystem::AfterFixedStep(float dt) {
  Run(true, dt);
}

}  // namespace platform
