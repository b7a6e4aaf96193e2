#pragma once
// The hazards' call into a part of the game that comes later: the match controller's shared
// clock (online meteor showers). It defaults to the neutral answer until its owner fills it in.
// Reset() puts every hook back (tests).
#include <functional>

namespace game {

struct HazardHooks {
  // The online match's shared game time in seconds; the scaled time until the match
  // controller exists.
  static inline std::function<float()> MP_SharedGameTime;

  static void Reset();
};

}  // namespace game
