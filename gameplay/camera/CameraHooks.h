#pragma once
// The chase camera's and the bike visuals' calls into parts of the game that come later:
// the rider animation, the nitro effects and the online riders' records. Each defaults to
// doing nothing (or the neutral answer) until
// its owner fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>

namespace platform {
class GameObject;
class Renderer;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class VehicleVisualSettingController;

// What a remote rider wears and rides, from the online client's record of that rider.
struct RemoteRiderLook {
  int MotorId = 0;
  int CharacterId = 0;
  int CharacterColorId = 0;
  int WeaponId = 0;
};

struct CameraHooks {
  // ---- online riders: the record of the rider whose network face (the mirror's bike) is
  // given; false when there is none.
  static inline std::function<bool(PlayerManager*, RemoteRiderLook&)> MP_RemoteRiderLook =
      [](PlayerManager*, RemoteRiderLook&) { return false; };

  static void Reset();
};

}  // namespace game
