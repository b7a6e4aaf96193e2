/*
 * Keeps a copy of the do-nothing hooks from start-up and puts them back on Reset. D() holds the
 * copy, kTaken forces it to be made early, and Reset assigns from it.
 */
#include "gameplay/player/RampHooks.h"

namespace game {

namespace {
// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  // Each member copies the hook of the same name when the struct is built. A new hook needs a line
  // here and one in Reset, or it would keep its owner's function after a reset.
  decltype(RampHooks::Race_RivalCount) Race_RivalCount = RampHooks::Race_RivalCount;
  decltype(RampHooks::Rival_OffsetHeight) Rival_OffsetHeight = RampHooks::Rival_OffsetHeight;
  decltype(RampHooks::Rival_MoveSpeed) Rival_MoveSpeed = RampHooks::Rival_MoveSpeed;
  decltype(RampHooks::Rival_BodyPosHeight) Rival_BodyPosHeight = RampHooks::Rival_BodyPosHeight;
  decltype(RampHooks::Rival_JumpingCurve) Rival_JumpingCurve = RampHooks::Rival_JumpingCurve;
  decltype(RampHooks::Rival_SetOffsetHeight) Rival_SetOffsetHeight = RampHooks::Rival_SetOffsetHeight;
  decltype(RampHooks::Rival_SetXRotation) Rival_SetXRotation = RampHooks::Rival_SetXRotation;
  decltype(RampHooks::Rival_SetJumpingState) Rival_SetJumpingState = RampHooks::Rival_SetJumpingState;
  decltype(RampHooks::Rival_JumpAnimate) Rival_JumpAnimate = RampHooks::Rival_JumpAnimate;
  decltype(RampHooks::Rival_IdleAnimate) Rival_IdleAnimate = RampHooks::Rival_IdleAnimate;
  decltype(RampHooks::Rival_SlidingAnimate) Rival_SlidingAnimate = RampHooks::Rival_SlidingAnimate;
  decltype(RampHooks::Rival_Dead) Rival_Dead = RampHooks::Rival_Dead;
};
// Built on the first call and kept from then on, so a first call made after an owner had started
// would store that owner's functions as the defaults.
const Defaults& D() {
  static const Defaults d;
  return d;
}
// Taken at start-up, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = D();
}  // namespace

// Copies rather than moves, so it can be called again and again. Owners have to fill their hooks
// in anew afterwards.
void RampHooks::Reset() {
  const Defaults& d = D();
  Race_RivalCount = d.Race_RivalCount;
  Rival_OffsetHeight = d.Rival_OffsetHeight;
  Rival_MoveSpeed = d.Rival_MoveSpeed;
  Rival_BodyPosHeight = d.Rival_BodyPosHeight;
  Rival_JumpingCurve = d.Rival_JumpingCurve;
  Rival_SetOffsetHeight = d.Rival_SetOffsetHeight;
  Rival_SetXRotation = d.Rival_SetXRotation;
  Rival_SetJumpingState = d.Rival_SetJumpingState;
  Rival_JumpAnimate = d.Rival_JumpAnimate;
  Rival_IdleAnimate = d.Rival_IdleAnimate;
  Rival_SlidingAnimate = d.Rival_SlidingAnimate;
  Rival_Dead = d.Rival_Dead;
}

}  // namespace game
