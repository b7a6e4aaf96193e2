#pragma once
// Searches among an object's descendants (the object itself is never a match). Children
// are visited in order, each before its own descendants; inactive objects count too.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

class FindHelper {
 public:
  // The first descendant named `targetName`, or null.
  static platform::Transform* FindChild(platform::Transform* t, std::string_view targetName) {
    if (!t) return nullptr;
    for (int i = 0; i < t->childCount(); ++i) {
      platform::Transform* child = t->GetChild(i);
      if (!child) continue;
      if (child->name() == targetName) return child;
      if (platform::Transform* found = FindChild(child, targetName)) return found;
    }
    return nullptr;
  }

  // The T component of the first descendant that has one, or null.
  template <class T>
  static T* FindChild(platform::Transform* t) {
    if (!t) return nullptr;
    for (int i = 0; i < t->childCount(); ++i) {
      platform::Transform* child = t->GetChild(i);
      if (!child) continue;
      if (T* c = child->GetComponent<T>()) return c;
      if (T* found = FindChild<T>(child)) return found;
    }
    return nullptr;
  }

  // Every T component of the descendants; none at all when `t` has no children.
  template <class T>
  static std::optional<std::vector<T*>> FindChilds(platform::Transform* t) {
    if (!t || t->childCount() == 0) return std::nullopt;
    std::vector<T*> out;
    Collect<T>(t, nullptr, out);
    return out;
  }

  // Those of the above whose object is named `targetName` (empty without children).
  template <class T>
  static std::vector<T*> FindChilds(platform::Transform* t, std::string_view targetName) {
    std::vector<T*> out;
    if (t) Collect<T>(t, &targetName, out);
    return out;
  }

 private:
  template <class T>
  static void Collect(platform::Transform* t, const std::string_view* name, std::vector<T*>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
      platform::Transform* child = t->GetChild(i);
      if (!child || !child->gameObject()) continue;
      if (!name || child->name() == *name) {
        for (T* c : child->gameObject()->GetComponents<T>()) out.push_back(c);
      }
      Collect<T>(child, name, out);
    }
  }
};

}  // namespace game
