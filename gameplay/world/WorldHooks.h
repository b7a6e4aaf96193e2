#pragma once
// The road's calls into parts of the game that come later: the race and online race
// controllers' run logic, rival riders and the boss, the HUD and the feedback overlay, the
// garage and the online riders' controllers. Each defaults to doing nothing (or the neutral
// answer: "no race controller runs", "not a rival") until the owner fills it in when it
// starts. Reset() puts every hook back (tests).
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

struct MatchBase;
class PlayerManager;

struct WorldHooks {
  // ---- race controller (GameRaceGroup)
  // The running race controller's match record, or null when no race controller runs.
  // Road pieces read traffic density, segment gap, the custom rules and the collect item
  // template; the sequencer reads the match type (Boss).
  static inline std::function<const MatchBase*()> RaceGroup_Match = []() -> const MatchBase* {
    return nullptr;
  };
  // The race controller's EndRaceGroup(bike): the finish line outside online races.
  static inline std::function<void(PlayerManager*)> RaceGroup_EndRaceGroup = [](PlayerManager*) {};
  // The race controller's EnemyPassRaceEnding(rival): a rival crossed the finish line.
  static inline std::function<void(platform::GameObject*)> RaceGroup_EnemyPassRaceEnding =
      [](platform::GameObject*) {};
  // Adds one to the race controller's static MultiPlayersPassed and answers the new count.
  static inline std::function<int()> RaceGroup_AddMultiPlayersPassed = [] { return 0; };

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

  // ---- rival riders and the boss (EnemyController). `rival` is the object whose
  // collider touched; the owner finds its rider from it and ignores anything else.
  static inline std::function<void(platform::GameObject*, float, float, float)> Rival_SetLimitRoadWidth =
      [](platform::GameObject*, float, float, float) {};
  static inline std::function<void(platform::GameObject*)> Rival_NitroProcces = [](platform::GameObject*) {};
  static inline std::function<void(platform::GameObject*)> Rival_HealthProcces = [](platform::GameObject*) {};
  static inline std::function<void(platform::GameObject*)> Rival_ShieldProcces = [](platform::GameObject*) {};
  static inline std::function<void(platform::GameObject*)> Rival_EndRace = [](platform::GameObject*) {};
  // When the object belongs to a rival that is not a boss, that rival dies head-on (a
  // lethal zone of a car).
  static inline std::function<void(platform::GameObject*)> Rival_FrontDeadUnlessBoss =
      [](platform::GameObject*) {};


  // ---- HUD and feedback overlay (the special-move and special-brake buttons are the
  // bike's hooks: BikeHooks::HUD_SpecialMovementBtnAdd, HUD_EnableSpecialBrakeBtn)
  // The collect panel shows this many collected items.
  static inline std::function<void(int)> HUD_CollectItemShow = [](int) {};
  // The feedback overlay's nitro timer: seconds and colour.
  static inline std::function<void(float, const platform::Color&)> Feedback_NitroTimer =
      [](float, const platform::Color&) {};

  // ---- garage: the vehicle store page's preview spawn point (spawnPointShow)
  static inline std::function<platform::Transform*()> Garage_SpawnPointShow = []() -> platform::Transform* {
    return nullptr;
  };

  static void Reset();
};

}  // namespace game
