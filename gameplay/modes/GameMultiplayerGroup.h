#pragma once
// The online race: places every rider on the start grid in the server's order, lets the
// precomputed route end with its last piece, switches the camera while a rider is close
// behind, ranks the local rider by the riders who crossed the line before it, reports the
// crossing to the match and ends the run with the map's reward for a win. Built per run
// from the location's online record (the "Games/Multiplayer_*" templates) and destroyed
// when the run is cleared.
#include <vector>

#include "foundation/data/GameModeData.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace game {

class PlayerManager;

class GameMultiplayerGroup : public platform::Behaviour {
 public:
  enum class matchType : int { Race = 0, Boss = 1, Bonuss = 2 };

  static inline platform::Ref<GameMultiplayerGroup> Instance;
  static inline int currentLevel = 0;

  bool start = false;
  bool GameEnd = false;
  GameMultiplayerData* gameMode = nullptr;  // the location's record; set by InitObject
  std::vector<platform::Vector2> points;    // start slots by start position (x, z)
  std::vector<platform::Vector2> pointList;
  float raceDistanceConst = 0.f;
  float raceDistance = 0.f;
  int startGameDif = 0;
  int myRank = -2;
  bool serverRanked = false;  // the match server's rank message has come (it overrides the own count)
  bool rankMissing = false;   // the finish waited in vain for the server's rank: nothing is credited
  int playedLapsCount = 0;
  WeatherProperty weather;
  std::vector<platform::Ref<platform::GameObject>> enemies;
  matchType type = matchType::Race;

  bool finishedRace() const { return !start; }
  int MyRank() const { return myRank; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void InitRace(int difficulty);
  void EndRaceGroup(PlayerManager* bike);
  void EndRaceGroup();
  void ContinueShow();
  int GetReward(int reward) const;
  // The match server's rank message (riders who finished before, 0 first).
  void ServerRank(int rank);
  void GameOver();

  template <class V>
  void Fields(V& v) {
    v("weather", weather);
    v("points", points);
    v("playedLapsCount", playedLapsCount);
  }

 private:
  platform::Routine EndRoutine(platform::Ref<PlayerManager> bike);
  void PlaceGrid();
  void FrameCheck();
};

}  // namespace game
