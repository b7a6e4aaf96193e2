#pragma once
// A pool of objects built from one template: inactive items are handed out again
// before new ones are built.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace game {

class PoolHelper {
 public:
  template <class T>
  class PoolManager {
   public:
    PoolManager() = default;
    PoolManager(T* templateItem, platform::Transform* parentTransform)
        : template_(templateItem), parent(parentTransform) {}
    virtual ~PoolManager() = default;

    // The T component of the template object.
    platform::Ref<T> template_;
    // Where new objects are placed.
    platform::Ref<platform::Transform> parent;
    // Every object the pool has built, in creation order (destroyed ones read as null).
    std::vector<platform::Ref<T>> items;

    // The first item whose object is inactive, returned still inactive; otherwise a new
    // object from the template (active when the template is).
    virtual T* Get() {
      for (const platform::Ref<T>& item : items) {
        T* t = item.get();
        if (t && t->gameObject() && !t->gameObject()->activeSelf()) return t;
      }
      T* source = template_.get();
      if (!source || !source->gameObject()) {
        platform::Log::Error("PoolHelper.PoolManager: the pool has no template to build from");
        return nullptr;
      }
      platform::GameObject* go = platform::Instantiate(source->gameObject(), parent.get());
      T* made = go ? go->GetComponent<T>() : nullptr;
      if (!made) {
        platform::Log::Error("PoolHelper.PoolManager: building an item from the template failed");
        return nullptr;
      }
      items.emplace_back(made);
      InitItem(made);
      return made;
    }

    // Get, then the object is activated.
    virtual T* GetActive() {
      T* t = Get();
      if (t && t->gameObject()) t->gameObject()->SetActive(true);
      return t;
    }

    // Every item's object is deactivated.
    void AllItemsOff() {
      for (const platform::Ref<T>& item : items)
        if (T* t = item.get(); t && t->gameObject()) t->gameObject()->SetActive(false);
    }

    // A derived pool sets up its new items here.
    virtual void InitItem(T* /*item*/) {}
  };
};

}  // namespace game
