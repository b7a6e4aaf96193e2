#pragma once
// Health's calls into parts of the game that come later: the HUD's floating health bar.
// It defaults to doing nothing until its owner fills it in when it starts. Reset() puts
// every hook back (tests).
//
// Health also uses a hook that others own: the match client's send (RunHooks::MP_SendReliable).
#include <functional>

namespace platform {
class GameObject;
class Behaviour;
}  // namespace platform

namespace game {

class Health;

struct HealthHooks {
  static void Reset();
};

}  // namespace game
