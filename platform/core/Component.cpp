/*
 * Gives components access to their game object and drives the enable and disable hooks and
 * coroutines of behaviours. Lookups tolerate a component without an object by returning null,
 * false or a default. Activation and routines are passed to the current engine, and hooks run
 * through CallHook.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const char* Component::typeName() const {
  // typeid on *this gives the dynamic type, so a derived class is found under its own entry.
  const ComponentTypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(*this)));
  return info ? info->name.c_str() : "Component";
}

bool Component::CompareTag(std::string_view tag) const {
  return gameObject_ && gameObject_->CompareTag(tag);
}

const std::string& Component::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

bool Component::isActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy();
}

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::set_enabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is already stored, but hooks wait while the object is inactive, not yet awoken or
  // being destroyed.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroyRequested_) return;
  if (e && !live_) {
    // live_ changes before the hook runs, so an OnEnable that disables its own behaviour gets a
    // matching OnDisable.
    live_ = true;
    OnActivated();
  } else if (!e && live_) {
    live_ = false;
    OnDeactivated();
  }
}

void Behaviour::OnActivated() {
  // The engine is told first, so OnEnable runs with the behaviour already reported as active.
  if (Engine* eng = Engine::Current()) eng->BehaviourActivated(this);
  CallHook(*this, "OnEnable", [this] { OnEnable(); });
}

void Behaviour::OnDeactivated() {
  if (Engine* eng = Engine::Current()) eng->BehaviourDeactivated(this);
  CallHook(*this, "OnDisable", [this] { OnDisable(); });
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  Engine* eng = Engine::Current();
  if (!eng) {
    Log::Error("StartCoroutine: no engine is running");
    return {};
  }
  return eng->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  if (Engine* eng = Engine::Current()) eng->StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
  if (Engine* eng = Engine::Current()) eng->StopRoutinesOf(this);
}

namespace detail {
thread_local uint64_t immediateDestroys = 0;

void ReportHookException(const Behaviour* b, const char* hook) {
  std::string who = "a behaviour whose call destroyed objects at once";
  if (b && b->gameObject()) who = std::string(b->typeName()) + " on '" + b->gameObject()->name + "'";
  Log::Error(std::string(hook) + " of " + who + " failed with an exception: " + DescribeCurrentException());
}
}  // namespace detail

namespace {
// Parameters are taken by value because the coroutine frame must own them through the wait.
Routine InvokeRoutine(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds(seconds);
  if (fn) fn();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> method, float seconds) {
  // Without an engine this logs an error, returns an empty handle and never calls the method.
  return StartCoroutine(InvokeRoutine(std::move(method), seconds));
}

}  // namespace platform
