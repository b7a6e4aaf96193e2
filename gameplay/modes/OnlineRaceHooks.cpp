#include "gameplay/modes/OnlineRaceHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(OnlineRaceHooks::Analytics_EventMultiplayerLevel) Analytics_EventMultiplayerLevel =
      OnlineRaceHooks::Analytics_EventMultiplayerLevel;
  decltype(OnlineRaceHooks::Analytics_EventMultiplayerMotor) Analytics_EventMultiplayerMotor =
      OnlineRaceHooks::Analytics_EventMultiplayerMotor;
};

const Defaults& Saved() {
  static const Defaults d;
  return d;
}

[[maybe_unused]] const Defaults& kTaken = Saved();

}  // namespace

void OnlineRaceHooks::Reset() {
  const Defaults& d = Saved();
  Analytics_EventMultiplayerLevel = d.Analytics_EventMultiplayerLevel;
  Analytics_EventMultiplayerMotor = d.Analytics_EventMultiplayerMotor;
}

}  // namespace game
