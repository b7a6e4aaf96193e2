#pragma once
// Bases for components of which a scene holds one, so any code can reach that one. The
// instance is the last one that woke, or else the first active one found in the loaded
// scenes when it is first asked for (possibly none: callers test the result). A destroyed
// instance reads as missing and the next access searches again. Copies are not destroyed.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace game {

template <class T>
class SceneSingleton : public platform::Behaviour {
 public:
  static T* Instance() {
    if (!instance) instance.Reset(platform::FindObjectOfType<T>());
    return instance.get();
  }

  // Derived classes that wake with work of their own override this and call the base.
  void Awake() override { instance.Reset(static_cast<T*>(this)); }

 protected:
  static inline platform::Ref<T> instance;
};

// The twin base, for the components reached through the utility library's component
// helper (the analytics manager). Same rules, its own instance per type.
template <class T>
class ComponentHelperSceneSingleton : public platform::Behaviour {
 public:
  static T* Instance() {
    if (!instance) instance.Reset(platform::FindObjectOfType<T>());
    return instance.get();
  }

  void Awake() override { instance.Reset(static_cast<T*>(this)); }

 protected:
  static inline platform::Ref<T> instance;
};

}  // namespace game
