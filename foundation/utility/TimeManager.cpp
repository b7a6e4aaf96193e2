/*
 * Steers pausing, the start hold and slow motion through one global time scale. The pause flag and
 * the hold are separate, so Resume checks the hold and HoldStart(false) checks the flag before
 * time runs again.
 */
#include "foundation/utility/TimeManager.h"

#include "foundation/utility/GameHooks.h"
#include "platform/core/Time.h"

namespace game {

using platform::Time;

namespace {
constexpr int kOnlineRaceMode = 2;  // Manager.GameType.Multiplayer
}

void TimeManager::Pause() {
  if (GameHooks::gameMode() == kOnlineRaceMode) return;
  pauseGame = true;
  Time::set_timeScale(0.f);
}

void TimeManager::Resume() {
  pauseGame = false;
  Time::set_timeScale(startHold ? 0.f : 1.f);
}

void TimeManager::HoldStart(bool hold) {
  // Repeating the current state changes nothing, so a second HoldStart(false) does not cancel a
  // slow motion.
  if (hold == startHold) return;
  startHold = hold;
  if (hold) {
    Time::set_timeScale(0.f);
  } else if (!pauseGame) {
    Time::set_timeScale(1.f);
  }
}

void TimeManager::SlowMotion(float value) {
  if (startHold) return;
  Time::set_timeScale(value);
}

bool TimeManager::slowMotion() {
  return Time::timeScale() < 1.f;
}

void TimeManager::Change() {
  Time::set_timeScale(Time::timeScale() == 1.f ? 0.f : 1.f);
}

}  // namespace game
