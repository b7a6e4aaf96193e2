#pragma once
// Components and behaviours: the pieces of logic and data attached to a game object.
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // Registered type name ("MeshRenderer"); components not registered answer "Component".
  const char* typeName() const;

  template <class T>
  T* GetComponent() const;
  bool CompareTag(std::string_view tag) const;
  const std::string& name() const;

  // Engine-internal notifications every component gets (behaviours also get their hooks).
  // Physics, rendering and audio components use them to (un)register with their systems.
  virtual void OnAttached() {}
  virtual void OnActivated() {}    // the component became active and enabled
  virtual void OnDeactivated() {}  // it stopped being active and enabled
  virtual void OnDetached() {}     // just before destruction

  // Whether the component takes part (true for plain components; behaviours answer
  // their enabled flag and their object's activity).
  virtual bool isActiveAndEnabled() const;

 protected:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool live_ = false;  // OnActivated sent and not yet OnDeactivated
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool isActiveAndEnabled() const override;

  // Hooks, called by the engine. Awake and OnEnable run when the object becomes active
  // (inside Instantiate or AddComponent when it is active already); Start runs once
  // before the first FixedUpdate/Update it would get.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines hosted by this behaviour. The first step runs inside StartCoroutine.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();
  // Runs `method` after `seconds` of scaled time (Invoke in the original engine).
  RoutineHandle Invoke(std::function<void()> method, float seconds);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class Engine;
  bool enabled_ = true;
  bool started_ = false;
  int activeIndex_ = -1;  // slot in the engine's update list, -1 when not listed
  int liveRoutines_ = 0;
  bool pendingStart_ = false;
};

namespace detail {
// Logs an exception that escaped `hook` of `b` (null when the hook destroyed its own
// behaviour) as an error; called inside the catch block.
void ReportHookException(const Behaviour* b, const char* hook);
}  // namespace detail

// Runs a behaviour's hook so that an exception escaping it costs that call only: it is
// logged (counted as an error) and the engine goes on with the frame.
template <class F>
void CallHook(Behaviour& b, const char* hook, F&& call) {
  Ref<Behaviour> alive(&b);
  try {
    call();
  } catch (...) {
    detail::ReportHookException(alive.get(), hook);
  }
}

}  // namespace platform
