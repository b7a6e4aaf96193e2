#pragma once
// The live rendering components: each registers here while it is active and enabled, so
// the render system (and Camera::main) need not walk the scene. Handles read as null
// once their component is gone, so a stale entry is skipped, never followed.
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Camera;
class Renderer;
class Light;
class Projector;
class WorldBendController;

// Adding and removing are constant time (a road of thousands of renderers registers them one
// by one); the entries keep their registration order.
template <class T>
class LiveList {
 public:
  void Add(T* t) {
    if (!t || Contains(t)) return;
    index_[t] = items_.size();
    items_.emplace_back(t);
  }
  void Remove(T* t) {
    auto it = index_.find(t);
    if (it == index_.end()) return;
    items_[it->second] = Ref<T>();
    index_.erase(it);
    if (++holes_ > 32 && holes_ * 2 > items_.size()) Compact();
  }
  bool Contains(const T* t) const {
    auto it = index_.find(t);
    // An entry whose component died without leaving counts as gone: a new one may sit at its
    // address.
    return it != index_.end() && items_[it->second].get() == t;
  }
  // Live entries in registration order.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(items_.size() - holes_);
    for (auto& r : items_)
      if (T* t = r.get()) out.push_back(t);
    return out;
  }
  template <class F>
  void ForEach(F&& f) const {
    for (auto& r : items_)
      if (T* t = r.get()) f(t);
  }
  size_t size() const { return index_.size(); }

 private:
  void Compact() {
    std::vector<Ref<T>> live;
    live.reserve(index_.size());
    index_.clear();
    for (auto& r : items_)
      if (T* t = r.get(); t && !index_.count(t)) {
        index_[t] = live.size();
        live.push_back(r);
      }
    items_ = std::move(live);
    holes_ = 0;
  }
  std::vector<Ref<T>> items_;
  std::unordered_map<const T*, size_t> index_;
  size_t holes_ = 0;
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
