/*
 * Runs coroutines on one persistent component that is created on demand. The static entry points
 * wrap their work in a routine and start it through Instance(), which builds a runner whenever its
 * handle is empty. Awake hooks the engine's scene-loaded event and OnDestroy unhooks it, since the
 * handler captures a bare `this`.
 */
#include "foundation/utility/RoutineManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

NL_REGISTER_COMPONENT(game::RoutineManager, "RoutineManager");

namespace game {

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Routine;
using platform::RoutineHandle;

namespace {

// Arguments are taken by value because the coroutine frame keeps them across the wait, long after
// the caller's own variables are gone.
Routine WaitThenCall(std::function<void()> func, float delay, bool timeScaled) {
  if (timeScaled) {
    co_await platform::WaitForSeconds(delay);
  } else {
    co_await platform::WaitForSecondsRealtime(delay);
  }
  if (func) func();
}

Routine WaitThenSetActive(Ref<GameObject> obj, bool state, float time, bool timeScaled) {
  if (timeScaled) {
    co_await platform::WaitForSeconds(time);
  } else {
    co_await platform::WaitForSecondsRealtime(time);
  }
  if (GameObject* go = obj.get()) go->SetActive(state);
}

}  // namespace

RoutineManager* RoutineManager::Instance() {
  // A runner marked for destruction can still resolve through the handle. It is let go here so
  // that new routines do not start on an object about to disappear.
  if (RoutineManager* r = instance.get(); r && (r->destroyRequested() || r->gameObject()->destroyRequested()))
    instance.Reset();
  if (!instance) {
    GameObject* go = GameObject::Create("RoutineManager");
    platform::DontDestroyOnLoad(go);
    instance.Reset(go->AddComponent<RoutineManager>());
  }
  return instance.get();
}

RoutineHandle RoutineManager::RoutineRunner(Routine routine) {
  return Instance()->StartCoroutine(std::move(routine));
}

RoutineHandle RoutineManager::FunctionRunner(std::function<void()> func, float delay, bool timeScaled) {
  return Instance()->StartCoroutine(WaitThenCall(std::move(func), delay, timeScaled));
}

RoutineHandle RoutineManager::ChangeObjState(GameObject* obj, bool state, float time, bool timeScaled) {
  return Instance()->StartCoroutine(WaitThenSetActive(Ref<GameObject>(obj), state, time, timeScaled));
}

void RoutineManager::Awake() {
  if (Engine* e = Engine::Current())
    sceneLoadedHandler_ =
        e->scenes().AddSceneLoaded([this](platform::Scene&, platform::LoadSceneMode) { OnSceneLoaded(); });
}

void RoutineManager::OnDestroy() {
  // The id stays 0 when Awake found no engine, so there is nothing to remove.
  if (sceneLoadedHandler_ == 0) return;
  if (Engine* e = Engine::Current()) e->scenes().RemoveSceneLoaded(sceneLoadedHandler_);
  sceneLoadedHandler_ = 0;
}

void RoutineManager::OnSceneLoaded() {
  if (!RoutinesRunBetweenScenes) StopAllCoroutines();
}

}  // namespace game
