#pragma once
// The mode controllers as the "Games/" templates name them. For now they carry only what
// the database reads or hands over (the match table, the weather of the runs, the mode
// record); they run nothing. The controllers that run the modes take these names over.
#include <vector>

#include "foundation/data/GameModeData.h"
#include "foundation/data/MatchBase.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"

namespace game {

class GameTimeTrial : public platform::Behaviour {
 public:
  GameTimeTrialData* gameMode = nullptr;  // set by InitObject; the record lives in the database
  WeatherProperty weather;

  template <class V>
  void Fields(V& v) {
    v("weather", weather);
  }
};

class GameRaceGroup : public platform::Behaviour {
 public:
  using MatchBase = ::game::MatchBase;
  using matchType = ::game::matchType;

  GameRaceGroupData* gameMode = nullptr;
  std::vector<MatchBase> matchBase;  // the location's table for quick races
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
