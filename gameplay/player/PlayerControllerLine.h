#pragma once
// A lane-hopping controller: the arrow keys move the object between fixed lane points
// with a short yaw that straightens out during the move. The game's bikes steer with
// PlayerControllerSmooth; nothing in the game uses this one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

class PlayerControllerLine : public platform::Behaviour {
 public:
  static inline platform::Ref<PlayerControllerLine> instance;

  std::vector<platform::Ref<platform::Transform>> targetPoint;  // lane points
  bool goRight = true;
  int targetID = 1;
  bool isMoving = false;
  float rotateMaxDegree = 10.f;
  float rotateDuration = 5.f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // WhereGo true steps to the previous lane point, false to the next one.
  void MovePlayer(bool WhereGo);

  template <class V>
  void Fields(V& v) {
    v("targetPoint", targetPoint);
    v("goRight", goRight);
    v("targetID", targetID);
    v("rotateMaxDegree", rotateMaxDegree);
    v("rotateDuration", rotateDuration);
  }

 private:
  platform::Routine Move(float yaw);
};

}  // namespace game
