#pragma once
// The live rendering components: each registers here while it is active and enabled, so
// the render system (and Camera::main) need not walk the scene. Handles read as null
// once their component is gone, so a stale entry is skipped, never followed.
#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Camera;
class Renderer;
class Light;
class Projector;
class WorldBendController;

template <class T>
class LiveList {
 public:
  void Add(T* t) {
    if (!t || Contains(t)) return;
    items_.emplace_back(t);
  }
  void Remove(T* t) {
    std::erase_if(items_, [t](const Ref<T>& r) { return !r || r.get() == t; });
  }
  bool Contains(const T* t) const {
    return std::any_of(items_.begin(), items_.end(), [t](const Ref<T>& r) { return r.get() == t; });
  }
  // Live entries in registration order.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (auto& r : items_)
      if (T* t = r.get()) out.push_back(t);
    return out;
  }
  template <class F>
  void ForEach(F&& f) const {
    for (auto& r : items_)
      if (T* t = r.get()) f(t);
  }
  size_t size() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
};

class RenderWorld {
 public:
  static RenderWorld& Get();
  LiveList<Camera> cameras;
  LiveList<Renderer> renderers;
  LiveList<Light> lights;
  LiveList<Projector> projectors;
  LiveList<WorldBendController> bendControllers;
};

}  // namespace platform
