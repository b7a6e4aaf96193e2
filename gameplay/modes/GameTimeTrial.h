#pragma once
// The endless time trial: places the bike, orders a toll check point from the road each
// time the difficulty passes the next tenth, and brings in the enemy helicopter on a
// growing, randomised timer. Built per run from the location's time-trial record (the
// "Games/TimeTrial_*" templates) and destroyed when the run is cleared.
#include "foundation/data/GameModeData.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class GameTimeTrial : public platform::Behaviour {
 public:
  static inline platform::Ref<GameTimeTrial> instance;  // the running controller

  GameTimeTrialData* gameMode = nullptr;  // the location's record; set by InitObject
  WeatherProperty weather;
  int baseGameDifficulityToCreatToll = 2;  // the next difficulty tenth that orders a toll
  float baseTimeForHelicoopter = 60.f;
  float randomTimeHelicoopter = 0.f;  // authored: the bound of the first draw
  float timerForHelicoopter = 0.f;
  float helicoopeterAiCounter = 1.f;  // helicopters spawned + 1

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The road sequencer lays a toll check point next.
  void CreatCheckPoint();
  // The bike at a random integer x in -5 .. 4, z 5.
  void SetPoses();
  void Init();
  void ResetGame();
  void GameOver() {}

  template <class V>
  void Fields(V& v) {
    v("weather", weather);
    v("baseGameDifficulityToCreatToll", baseGameDifficulityToCreatToll);
    v("baseTimeForHelicoopter", baseTimeForHelicoopter);
    v("randomTimeHelicoopter", randomTimeHelicoopter);
    v("helicoopeterAiCounter", helicoopeterAiCounter);
  }

 private:
  void HelicopterCheck();
  void TollCheck();
};

}  // namespace game
