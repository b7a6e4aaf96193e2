#pragma once
// Stand-ins for the race and online-race controllers, under the names the "Games/"
// templates use. They carry only what the database reads or hands over (the match table,
// the weather of the runs, the mode record) and run nothing; the controllers that run
// these modes take the names over and this file goes. The time-trial controller is the
// real one already (gameplay/modes/GameTimeTrial.h).
#include <vector>

#include "foundation/data/GameModeData.h"
#include "foundation/data/MatchBase.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"

namespace game {

class GameRaceGroup : public platform::Behaviour {
 public:
  using MatchBase = ::game::MatchBase;
  using matchType = ::game::matchType;

  GameRaceGroupData* gameMode = nullptr;  // set by InitObject; the record lives in the database
  std::vector<MatchBase> matchBase;       // the location's table for quick races
  WeatherProperty weather;

  template <class V>
  void Fields(V& v) {
    v("matchBase", matchBase);
    v("weather", weather);
  }
};

class GameMultiplayerGroup : public platform::Behaviour {
 public:
  GameMultiplayerData* gameMode = nullptr;
  WeatherProperty weather;

  template <class V>
  void Fields(V& v) {
    v("weather", weather);
  }
};

}  // namespace game
