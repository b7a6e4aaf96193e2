#pragma once
// The race controller's and the rival riders' calls into parts of the game that come
// later: the HUD's race panels (rank badge, race intro, boss timer, collect panel, the
// continue offer), the bilingual texts, analytics and the publisher's test SDK, the bike's
// race-end animations, the end-of-race fireworks and the road-bend reset, the match client
// (the race against a bot), the name pool, and the dropped bombs. Each defaults to doing
// nothing (or the neutral answer) until its owner fills it in when it starts; the
// exceptions are said where they stand. Reset() puts every hook back (tests).
#include <functional>
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class EnemyController;
class PlayerManager;

struct RaceHooks {
  // ---- analytics and the publisher's test SDK (English edition)
  static inline std::function<void(const std::string&, const std::string&)> Analytics_ProgressLevelsStart =
      [](const std::string&, const std::string&) {};
  static inline std::function<void(const std::string&, const std::string&, int)>
      Analytics_ProgressLevelsComplete = [](const std::string&, const std::string&, int) {};
  static inline std::function<void(const std::string&, const std::string&)> Analytics_ProgressLevelsFail =
      [](const std::string&, const std::string&) {};
  // The analytics name of a progression value (the manager's RaceProgression).
  static inline std::function<std::string(int)> Analytics_ProgressionName = [](int v) {
    return std::to_string(v);
  };
  static inline std::function<void(const std::string&)> Publisher_LevelStart = [](const std::string&) {};
  static inline std::function<void(bool, int, const std::string&)> Publisher_LevelEnd =
      [](bool, int, const std::string&) {};

  // ---- match client: the race against a bot
  static inline std::function<void()> MP_StartMultiPlayerBotGame = [] {};
  static inline std::function<int()> MP_MapReward = [] { return 0; };
  // The user name of the first rider of the multiplayer registry (the bot's name tag).
  static inline std::function<std::string()> MP_FirstRiderName = [] { return std::string("player1"); };

  static void Reset();
};

}  // namespace game
