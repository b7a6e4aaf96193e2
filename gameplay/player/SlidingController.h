#pragma once
// A slide bar's trigger zone: a bike slides under it (maybe in a short slow motion) and
// comes out a little slower; the bar grows with the bike's speed so fast riders still fit.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
}

namespace game {

class PlayerManager;

class SlidingController : public platform::Behaviour {
 public:
  float slowMotionChance = 0.f;
  platform::Ref<PlayerManager> player;  // the bike last seen; the local bike at the start
  bool playertSliding = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  template <class V>
  void Fields(V& v) {
    v("slowMotionChance", slowMotionChance);
  }
};

}  // namespace game
