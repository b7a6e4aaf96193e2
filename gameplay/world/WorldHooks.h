#pragma once
// The road's calls into parts of the game that come later: the online race controller's
// run logic, the HUD and the feedback overlay, the garage and the online riders'
// controllers. Each defaults to doing nothing (or the neutral answer: "no online race
// runs") until the owner fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
class Collider;
class Renderer;
}  // namespace platform

namespace game {

class PlayerManager;

struct WorldHooks {
  // ---- online race controller (GameMultiplayerGroup)
  // Whether the online race controller exists, and whether its GameEnd is set.
  static inline std::function<bool()> Online_Exists = [] { return false; };
  static inline std::function<bool()> Online_GameEnd = [] { return true; };
  // EndRaceGroup(bike): the local bike crossed the online finish line.
  static inline std::function<void(PlayerManager*)> Online_EndRaceGroup = [](PlayerManager*) {};

  // ---- online riders (multiplayer controller of a rider)
  // The bike of the rider whose multiplayer controller owns this collider (local or
  // remote), or null.
  static inline std::function<PlayerManager*(platform::Collider&)> MP_RiderOfCollider =
      [](platform::Collider&) -> PlayerManager* { return nullptr; };
  // A remote bike crossed the finish line: its steering is marked Finished and its
  // EndRace runs.
  static inline std::function<void(PlayerManager*)> MP_RemoteFinished = [](PlayerManager*) {};

  // ---- garage: the vehicle store page's preview spawn point (spawnPointShow)
  static inline std::function<platform::Transform*()> Garage_SpawnPointShow = []() -> platform::Transform* {
    return nullptr;
  };

  static void Reset();
};

}  // namespace game
