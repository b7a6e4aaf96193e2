#pragma once
// The road's calls into parts of the game that come later: the online race controller's
// run logic, the bike's power-ups and rider animations, world effects, slow motion, the
// camera blur, the HUD and the feedback overlay, the garage and the online riders'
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

  // ---- the bike's healing and rider animations (nitro and shield go through the bike's
  // own hooks: BikeHooks::Nitro_NitroProcces, Shield_UseShield)
  static inline std::function<void(PlayerManager*, int)> Bike_HealthSpell = [](PlayerManager*, int) {};
  static inline std::function<void(PlayerManager*)> Bike_HealthVisualEffect = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Bike_CatchAnimation = [](PlayerManager*) {};
  static inline std::function<void(PlayerManager*)> Bike_TollAnimation = [](PlayerManager*) {};
  // The colour of the bike's nitro particles (the feedback overlay's nitro timer).
  static inline std::function<platform::Color(PlayerManager*)> Bike_NitroParticleColor = [](PlayerManager*) {
    return platform::Color::white();
  };

  // ---- game manager parts that come later: slow motion (SlowMoation)
  static inline std::function<void(float, float, float, bool)> Manager_SlowMoation = [](float, float, float,
                                                                                        bool) {};

  // ---- world effects
  // The world-bending offset keeper on a trigger object (BentWorldOffsetController) is
  // switched off with the trigger's collider.
  static inline std::function<void(platform::GameObject*)> Effects_DisableBentWorldOffset =
      [](platform::GameObject*) {};
  // The sky scroller on the sky renderer re-initialises (Sky_Curve_UVoffset.init).
  static inline std::function<void(platform::Renderer*)> Effects_SkyCurveInit = [](platform::Renderer*) {};

  // ---- camera motion blur: a pick-up's renderer joins the sharp mask (VelocitySmear)
  static inline std::function<void(platform::Renderer*)> Blur_AddToMask = [](platform::Renderer*) {};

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
