#pragma once
// `PointsManager`: remembers poses (a position and Euler angles) of chosen objects and
// brings them back, at once or gliding over the following frames. Poses come from the
// scene's data; controls or animations call ResetPoint.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace game {

class PointsManager : public platform::Behaviour {
 public:
  class PointDataClass {
   public:
    std::string name;  // a label only
    platform::Ref<platform::Transform> tr;
    bool readDefaultValue = false;  // take the pose from the object when the component wakes
    bool moving = false;
    bool local = false;           // local position and angles instead of world ones
    bool lerp = true;             // speed-lerp; else move-towards
    float targetAwareness = 0.f;  // the glide ends closer than this to `point`
    platform::Vector3 point{0, 0, 0};
    platform::Vector3 euler{0, 0, 0};
    float transitionSpeedPos = 1.f;
    float transitionSpeedEuler = 1.f;

    void Init();
    void BeginMove() { moving = true; }
    void UpdateNow();
    // One glide step: local poses run on real time, world poses on scaled time.
    void Step();

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("tr", tr);
      v("readDefaultValue", readDefaultValue);
      v("moving", moving);
      v("local", local);
      v("lerp", lerp);
      v("targetAwareness", targetAwareness);
      v("point", point);
      v("euler", euler);
      v("transitionSpeedPos", transitionSpeedPos);
      v("transitionSpeedEuler", transitionSpeedEuler);
    }
  };

  std::vector<PointDataClass> PointsData;

  // The last one that woke.
  static PointsManager* Instance() { return instance.get(); }

  // An index outside the list does nothing; `now` places the object at once without
  // touching `moving`, otherwise it glides back.
  void ResetPoint(int index, bool now);

  void Awake() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("PointsData", PointsData);
  }

 private:
  static inline platform::Ref<PointsManager> instance;
};

}  // namespace game
