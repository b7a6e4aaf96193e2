#pragma once
// Moves a remote rider towards the place its steering predicts, with a critically damped
// spring; a rider more than 100 units off jumps there.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}

namespace game {

class SmoothMovement : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  float smoothTime = 0.3f;
  platform::Vector3 velocity{0.f, 0.f, 0.f};
  platform::Vector3 velocityAngle{0.f, 0.f, 0.f};  // not used

  void Update() override;

  // One smooth-damp step of `current` towards `goal` (never overshoots).
  static platform::Vector3 SmoothDamp(const platform::Vector3& current, const platform::Vector3& goal,
                                      platform::Vector3& velocity, float smoothTime, float dt);

  template <class V>
  void Fields(V& v) {
    v("smoothTime", smoothTime);
  }
};

}  // namespace game
