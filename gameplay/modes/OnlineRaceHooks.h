#pragma once
// The online race controller's calls into analytics, which comes later. Each defaults to
// doing nothing until its owner fills it in. Reset() puts every hook back (tests).
#include <functional>
#include <string>

namespace game {

struct OnlineRaceHooks {
  // EventMultiplayerLevel(experience level), EventMultiplayerMotor(bike name).
  static inline std::function<void(int)> Analytics_EventMultiplayerLevel = [](int) {};
  static inline std::function<void(const std::string&)> Analytics_EventMultiplayerMotor =
      [](const std::string&) {};

  static void Reset();
};

}  // namespace game
