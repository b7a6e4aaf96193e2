#pragma once
// Pause, resume and slow motion through the engine's global time scale. An online race is
// never paused.
namespace game {

class TimeManager {
 public:
  // True while the game is paused through Pause().
  static inline bool pauseGame = false;
  // True while a race waits for its intro and start count-down: time stays stopped through
  // every resume and slow motion until the hold is let go.
  static inline bool startHold = false;

  // Time scale 0 and the pause flag, except in an online race (game mode 2), where the
  // call is refused and time runs on.
  static void Pause();
  // Time scale exactly 1 (0 while the start is held) and the flag cleared, whatever came
  // before (a slow motion too).
  static void Resume();
  // Stops time until HoldStart(false); letting go runs time again unless the game is paused.
  static void HoldStart(bool hold);
  // Sets the time scale (not while the start is held); the pause flag is untouched.
  static void SlowMotion(float value);
  // True while the time scale is below 1 (a pause counts).
  static bool slowMotion();
  // Toggles between 0 (from exactly 1) and 1; the pause flag is untouched.
  static void Change();
};

}  // namespace game
