/*
 * Puts the race hooks back to the defaults their header gives them. Each hook is copied once into
 * a function-local static while the program's own statics are being set up, and Reset() assigns
 * those copies back. The copies hold whatever the hooks held at that moment, so they must be taken
 * before an owner fills one in. A hook added to the header needs a field here and an assignment in
 * Reset(), or it keeps its filled-in value.
 */
#include "gameplay/modes/RaceHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(RaceHooks::Analytics_ProgressLevelsStart) Analytics_ProgressLevelsStart =
      RaceHooks::Analytics_ProgressLevelsStart;
  decltype(RaceHooks::Analytics_ProgressLevelsComplete) Analytics_ProgressLevelsComplete =
      RaceHooks::Analytics_ProgressLevelsComplete;
  decltype(RaceHooks::Analytics_ProgressLevelsFail) Analytics_ProgressLevelsFail =
      RaceHooks::Analytics_ProgressLevelsFail;
  decltype(RaceHooks::Analytics_ProgressionName) Analytics_ProgressionName =
      RaceHooks::Analytics_ProgressionName;
  decltype(RaceHooks::Publisher_LevelStart) Publisher_LevelStart = RaceHooks::Publisher_LevelStart;
  decltype(RaceHooks::Publisher_LevelEnd) Publisher_LevelEnd = RaceHooks::Publisher_LevelEnd;
  decltype(RaceHooks::MP_StartMultiPlayerBotGame) MP_StartMultiPlayerBotGame =
      RaceHooks::MP_StartMultiPlayerBotGame;
  decltype(RaceHooks::MP_MapReward) MP_MapReward = RaceHooks::MP_MapReward;
  decltype(RaceHooks::MP_FirstRiderName) MP_FirstRiderName = RaceHooks::MP_FirstRiderName;
};

// Copies the hooks on the first call only; later calls return that same object, whatever the hooks
// hold by then.
const Defaults& TheDefaults() {
  static const Defaults d;
  return d;
}

// Taken at load, before any test or owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = TheDefaults();

}  // namespace

// Assigns by copy, so the saved set stays intact and this can run again after every refill.
void RaceHooks::Reset() {
  const Defaults& d = TheDefaults();
  Analytics_ProgressLevelsStart = d.Analytics_ProgressLevelsStart;
  Analytics_ProgressLevelsComplete = d.Analytics_ProgressLevelsComplete;
  Analytics_ProgressLevelsFail = d.Analytics_ProgressLevelsFail;
  Analytics_ProgressionName = d.Analytics_ProgressionName;
  Publisher_LevelStart = d.Publisher_LevelStart;
  Publisher_LevelEnd = d.Publisher_LevelEnd;
  MP_StartMultiPlayerBotGame = d.MP_StartMultiPlayerBotGame;
  MP_MapReward = d.MP_MapReward;
  MP_FirstRiderName = d.MP_FirstRiderName;
}

}  // namespace game
