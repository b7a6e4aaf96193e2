#pragma once
// Components and behaviours: the pieces of logic and data attached to a game object.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

  // The kinds the UI walk tells apart on every object of every frame, told without a cast
  // (set by those classes' constructors; None for everything else).
  enum class UiKind : uint8_t {
    None,
    RectTransform,
    CanvasGroup,
    Canvas,
    Mask,
    RectMask2D,
    Selectable,
    Graphic
  };
  UiKind uiKind() const { return uiKind_; }
  // A behaviour, told without a cast (contact reports look at every component of both
  // objects of every touching pair each step).
  bool isBehaviour() const { return behaviour_; }

 protected:
  friend class GameObject;
  friend class Engine;
  UiKind uiKind_ = UiKind::None;
  bool behaviour_ = false;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool live_ = false;  // OnActivated sent and not yet OnDeactivated
};

namespace detail {
struct HookAccess;
}

class Behaviour : public Component {
 public:
  // The per-frame hooks a class may leave as they are; the engine skips the ones a class
  // does not override (a behaviour made by AddComponent or by name; any other is called
  // for all of them).
  enum FrameHook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryFrameHook = 7 };
  // The same for the trigger and collision hooks: physics reports a contact only to the
  // behaviours that take it, and skips working out contacts that nobody takes.
  enum ContactHook : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
    kTriggerHooks = 7,
    kCollisionHooks = 56,
    kEveryContactHook = 63
  };

  Behaviour() { behaviour_ = true; }
  ~Behaviour() override;
  uint8_t contactHooks() const { return contactHooks_; }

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
  uint8_t frameHooks_ = kEveryFrameHook;
  uint8_t contactHooks_ = kEveryContactHook;
  friend struct detail::HookAccess;
};

namespace detail {
// Logs an exception that escaped `hook` of `b` (null when the hook may have destroyed its
// own behaviour) as an error; called inside the catch block.
void ReportHookException(const Behaviour* b, const char* hook);
// Objects destroyed at once (not at the end of the frame) on this thread so far: a hook
// that threw names its behaviour only when nothing was destroyed while it ran.
extern thread_local uint64_t immediateDestroys;

// Whether T leaves a hook as Behaviour has it (an override anywhere between, or one the
// class hides from view, counts as overridden).
template <class T>
constexpr bool Inherits(void (T::*)()) {
  return false;
}
constexpr bool Inherits(void (Behaviour::*)()) {
  return true;
}
template <class T>
constexpr bool Inherits(void (T::*)(Collider&)) {
  return false;
}
constexpr bool Inherits(void (Behaviour::*)(Collider&)) {
  return true;
}
template <class T>
constexpr bool Inherits(void (T::*)(const Collision&)) {
  return false;
}
constexpr bool Inherits(void (Behaviour::*)(const Collision&)) {
  return true;
}

template <class T>
constexpr uint8_t FrameHooksOf() {
  uint8_t hooks = 0;
  if constexpr (!requires { requires Inherits(&T::FixedUpdate); }) hooks |= Behaviour::kFixedUpdate;
  if constexpr (!requires { requires Inherits(&T::Update); }) hooks |= Behaviour::kUpdate;
  if constexpr (!requires { requires Inherits(&T::LateUpdate); }) hooks |= Behaviour::kLateUpdate;
  return hooks;
}

template <class T>
constexpr uint8_t ContactHooksOf() {
  uint8_t hooks = 0;
  if constexpr (!requires { requires Inherits(&T::OnTriggerEnter); }) hooks |= Behaviour::kTriggerEnter;
  if constexpr (!requires { requires Inherits(&T::OnTriggerStay); }) hooks |= Behaviour::kTriggerStay;
  if constexpr (!requires { requires Inherits(&T::OnTriggerExit); }) hooks |= Behaviour::kTriggerExit;
  if constexpr (!requires { requires Inherits(&T::OnCollisionEnter); }) hooks |= Behaviour::kCollisionEnter;
  if constexpr (!requires { requires Inherits(&T::OnCollisionStay); }) hooks |= Behaviour::kCollisionStay;
  if constexpr (!requires { requires Inherits(&T::OnCollisionExit); }) hooks |= Behaviour::kCollisionExit;
  return hooks;
}

struct HookAccess {
  template <class T>
  static void Note(T& c) {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      c.frameHooks_ = FrameHooksOf<T>();
      c.contactHooks_ = ContactHooksOf<T>();
    }
  }
};
}  // namespace detail

// Notes which per-frame hooks a component of its own type T overrides (call it before it
// is attached).
template <class T>
void NoteFrameHooks(T& component) {
  detail::HookAccess::Note(component);
}

// Runs a behaviour's hook so that an exception escaping it costs that call only: it is
// logged (counted as an error) and the engine goes on with the frame. Destruction waits for
// the end of the frame, so the behaviour outlives its hook unless the hook destroyed it at
// once; only then is it no longer named.
template <class F>
void CallHook(Behaviour& b, const char* hook, F&& call) {
  const uint64_t destroys = detail::immediateDestroys;
  try {
    call();
  } catch (...) {
    detail::ReportHookException(detail::immediateDestroys == destroys ? &b : nullptr, hook);
  }
}

}  // namespace platform
