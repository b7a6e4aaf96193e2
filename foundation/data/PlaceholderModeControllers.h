#pragma once
// Stand-in for the online-race controller, under the name the "Games/" templates use. It
// carries only what the database reads or hands over (the weather of the runs, the mode
// record) and runs nothing; the controller that runs online races takes the name over and
// this file goes. The time-trial and race controllers are the real ones already
// (gameplay/modes/).
#include "foundation/data/GameModeData.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"

namespace game {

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
