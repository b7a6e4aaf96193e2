#pragma once
// Advances the animators: Normal and UnscaledTime ones in the animation phase of the frame
// (scaled or real frame time), AnimatePhysics ones after each physics step (fixed step).
// Animators register themselves when they become active and enabled (those already
// active when the system is added are picked up on its first pass); inactive or destroyed
// ones drop out of the list on the next pass.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

class AnimatorSystem : public EngineSystem {
 public:
  // The AnimatorSystem of the running engine, or null.
  static AnimatorSystem* Current();

  void Register(Animator* animator);
  void Animate() override;
  void AfterFixedStep(float dt) override;
  // Animators in the list (active ones, plus any that stopped since the last pass).
  size_t animatorCount() const { return animators_.size(); }

 private:
  void Run(bool physicsStep, float dt);
  std::vector<Ref<Animator>> animators_;
  bool scanned_ = false;
};

}  // namespace platform
