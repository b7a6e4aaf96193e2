/*
 * Builds scene nodes, hands them to their owner and sends hooks when activity changes. A new
 * object is adopted by a parent or a scene root first, since RefreshActivity derives its state
 * from there. Attach wakes a component at once on an active object; otherwise the component waits
 * for RefreshActivity. Both share the awoken_ and live_ flags, which keep Awake to one run and
 * pair OnActivated with OnDeactivated.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace platform {

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children and components go first; their handles read as null from here on.
  for (auto& c : components_) c->MarkDead();
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine* eng = Engine::Current();
  if (!eng) {
    Log::Error("GameObject::Create: no engine is running");
    return nullptr;
  }
  auto* go = new GameObject(std::move(name));
  Scene* scene = parent ? parent->gameObject()->scene() : eng->scenes().GetActiveScene();
  // With no active scene, a root object gets a new scene, because Adopt dereferences it.
  if (!scene && !parent) scene = eng->scenes().CreateScene("Untitled");
  go->Adopt(parent, scene);
  go->RefreshActivity();
  return go;
}

// No RefreshActivity follows, so activeInHierarchy_ stays false and Attach holds back Awake.
GameObject* GameObject::CreateAsleep(std::string name, Transform* parent, Scene* scene) {
  auto* go = new GameObject(std::move(name));
  go->Adopt(parent, scene);
  return go;
}

void GameObject::Adopt(Transform* parent, Scene* scene) {
  // Holds this object until the parent's or scene's list receives it, so Adopt may run only once,
  // on an object that nothing owns yet.
  std::unique_ptr<GameObject> self(this);
  if (parent) {
    GameObject* p = parent->gameObject();
    parent_ = p;
    p->children_.push_back(std::move(self));
    SetSceneRecursive(p->scene_);
  } else {
    parent_ = nullptr;
    scene->roots_.push_back(std::move(self));
    SetSceneRecursive(scene);
  }
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  raw->OnAttached();
  if (activeInHierarchy_ && !destroyRequested_) {
    // Set before the hook, so toggling activity inside Awake cannot wake it a second time.
    raw->awoken_ = true;
    auto* b = dynamic_cast<Behaviour*>(raw);
    Ref<Component> alive(raw);
    if (b) CallHook(*b, "Awake", [b] { b->Awake(); });
    // Awake may destroy the component, so alive is tested before raw is read; live_ may already be
    // set if Awake switched the object off and on.
    if (alive && activeInHierarchy_ && raw->isActiveAndEnabled() && !raw->live_) {
      raw->live_ = true;
      raw->OnActivated();
    }
  }
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivity();
}

void GameObject::RefreshActivity() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
  // A child with activeSelf_ true under an inactive parent gives false here, so its SetActive only
  // stores the flag.
  bool now = activeSelf_ && parentActive && !suspendActivation_ && !destroyRequested_;
  Engine* eng = Engine::Current();
  if (now && !activeInHierarchy_) {
    activeInHierarchy_ = true;
    Ref<GameObject> self(this);
    // Components may be added by Awake; index so new ones are visited too (they woke
    // inside AddComponent already).
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyRequested()) continue;
      Ref<Component> alive(c);
      if (!c->awoken_) {
        c->awoken_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) CallHook(*b, "Awake", [b] { b->Awake(); });
      }
      if (!self || !activeInHierarchy_) return;  // Awake deactivated or destroyed us
      if (alive && c->isActiveAndEnabled() && !c->live_) {
        c->live_ = true;
        c->OnActivated();
      }
      if (!self || !activeInHierarchy_) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
      children_[i]->RefreshActivity();
      if (!self || !activeInHierarchy_) return;
    }
  } else if (!now && activeInHierarchy_) {
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->live_) {
        // awoken_ stays set, so a later activation sends OnActivated without Awake.
        c->live_ = false;
        c->OnDeactivated();
      }
      if (auto* b = dynamic_cast<Behaviour*>(c); b && eng) eng->StopRoutinesOf(b);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity();
  }
}

}  // namespace platform
