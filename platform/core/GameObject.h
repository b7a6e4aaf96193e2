#pragma once
// A node of a scene: name, tag, layer, activity, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
 public:
  // Makes an object in the active scene (or under `parent`). Awake/OnEnable of components
  // added afterwards run inside AddComponent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  // For the template builder: an object placed under `parent` (or at the root of `scene`)
  // that stays asleep until Resources::Activate; and the active flag set without hooks.
  static GameObject* CreateAsleep(std::string name, Transform* parent, Scene* scene);
  void SetActiveSelfSilently(bool active) { activeSelf_ = active; }

  std::string name;
  // The name of the template (or original) an Instantiate built this object from, before
  // "(Clone)" was appended; empty for objects that were not instantiated.
  std::string templateName;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    NoteFrameHooks(*raw);
    Attach(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (the template loader uses this).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first in child order. Inactive objects
  // are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->parentObject()) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Behaviour;
  friend class Resources;
  explicit GameObject(std::string n);
  // Puts a fresh object under `parent` or at the root of `scene` without activating it.
  void Adopt(Transform* parent, Scene* scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  Component* Attach(std::unique_ptr<Component> c);
  // Recomputes activeInHierarchy for this subtree and sends the activation hooks.
  void RefreshActivity();
  void SetSceneRecursive(Scene* s);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool suspendActivation_ = false;  // while a template is being built
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace platform
