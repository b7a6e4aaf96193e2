#pragma once
// The few calls the foundation makes upward, into the game manager and the UI. Each
// defaults to doing nothing (or answering "not in a run") until the subsystem that owns
// the real call fills it in when it starts.
#include <functional>

namespace game {

struct GameHooks {
  // The game manager's `gameMode` (GameType as a number: 0 time trial, 1 race,
  // 2 online race, 3 matchmaking) and its static `MultiPlayerMode` flag.
  static inline std::function<int()> gameMode = [] { return 0; };
  static inline std::function<bool()> multiPlayerMode = [] { return false; };

  // Page navigation: `PageChanger.CurrentPage` (a PagesEnum number) and `ChangePage`.
  static inline std::function<int()> currentPage = [] { return 0; };
  static inline std::function<void(int)> changePage = [](int) {};
  // The exit dialog (`ShowPopExitGame`): its yes quits the application.
  static inline std::function<void()> showExitDialog = [] {};
  // Whether the HUD page / the main menu page is shown, and the HUD's `PauseProcces`.
  static inline std::function<bool()> hudShown = [] { return false; };
  static inline std::function<bool()> mainMenuShown = [] { return false; };
  static inline std::function<void()> hudPauseProcess = [] {};

  // Puts every hook back to its default (tests).
  static void Reset();
};

}  // namespace game
