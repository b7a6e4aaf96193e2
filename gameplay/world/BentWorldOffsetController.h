#pragma once
// The offset keeper of a roadside object: keeps a proxy of it (its first child unless
// authored) on the bent world, so what the bend shader does not move (colliders, lights,
// sound) lines up with the road as drawn. Far objects are updated less often and mostly
// only moved; near ones are moved and turned every frame.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Transform;
class WorldBendController;
}  // namespace platform

namespace game {

class BentWorldOffsetController : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> virtualPosition;
  platform::Vector3 pivotPoint{0.f, 0.f, 0.f};
  float biasX = 0.f, biasY = 0.f;
  platform::Ref<platform::Transform> tr;
  static inline platform::Ref<platform::WorldBendController> curve;
  float initRoatationForward = 0.f;

  void Awake() override { Init(); }
  void Update() override;

  void Init();
  // A position update (the proxy onto the bent world) and, with `full`, its turn as well.
  void ReLocateNewPos(bool full);
  // Which update the keeper at world z makes on frame `frame`: 0 none, 1 position, 2 full.
  // Both rules apply beyond 250, and the stronger one wins.
  static int UpdateKind(float z, int frame);

  // The keeper on `go` stops (a touched one-shot trigger).
  static void DisableOn(platform::GameObject* go);
  // Every keeper in `go` and its children goes (a thrown car or obstacle).
  static void DestroyIn(platform::GameObject* go);

  template <class V>
  void Fields(V& v) {
    v("virtualPosition", virtualPosition);
  }
};

}  // namespace game
