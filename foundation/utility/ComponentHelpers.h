#pragma once
// The component of a type on an object, added when missing.
#include "foundation/utility/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

class SceneObjectHelper {
 public:
  template <class T>
  static T* AddOrGetComponent(platform::GameObject* go) {
    if (!go) {
      platform::Log::Error("SceneObjectHelper.AddOrGetComponent: no object given");
      return nullptr;
    }
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
  }
};

class ComponentHelper {
 public:
  // The twin base of scene singletons (the analytics manager derives from it).
  template <class T>
  using SceneSingleton = ComponentHelperSceneSingleton<T>;

  template <class T>
  static T* AddOrGetComponent(const platform::Component* component) {
    if (!component || !component->gameObject()) {
      platform::Log::Error("ComponentHelper.AddOrGetComponent: no component given");
      return nullptr;
    }
    return SceneObjectHelper::AddOrGetComponent<T>(component->gameObject());
  }
};

}  // namespace game
