#pragma once
// A runner for routines, delayed calls and delayed activation changes, for code that has
// no component of its own to run them on. It survives scene loads, but unless
// `RoutinesRunBetweenScenes` is set a scene load stops every routine on it.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace game {

class RoutineManager : public platform::Behaviour {
 public:
  bool RoutinesRunBetweenScenes = false;

  // The runner, made on first use (an object named "RoutineManager", kept across loads).
  static RoutineManager* Instance();

  // Starts `routine` on the runner.
  static platform::RoutineHandle RoutineRunner(platform::Routine routine);
  // Calls `func` after `delay` seconds of scaled (timeScaled) or real time.
  static platform::RoutineHandle FunctionRunner(std::function<void()> func, float delay, bool timeScaled);
  // (De)activates `obj` after `time` seconds of scaled or real time; a destroyed object is
  // left alone.
  static platform::RoutineHandle ChangeObjState(platform::GameObject* obj, bool state, float time,
                                                bool timeScaled);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("RoutinesRunBetweenScenes", RoutinesRunBetweenScenes);
  }

 private:
  void OnSceneLoaded();

  static inline platform::Ref<RoutineManager> instance;
  int sceneLoadedHandler_ = 0;
};

}  // namespace game
