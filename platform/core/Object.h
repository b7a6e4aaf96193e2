#pragma once
// Base of everything that lives in a scene (game objects and components) and the weak
// handle Ref<T> used for every non-owning reference. A handle reads as null once its
// object is destroyed, so "a destroyed object counts as missing" holds everywhere.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Shared between an object and all handles to it; the object clears `alive` when it dies.
struct ObjectToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique per process, never reused; stable for the object's life.
  uint64_t instanceId() const { return id_; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }
  // True from Destroy() on (the object still exists until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  friend class Engine;
  friend class GameObject;
  void MarkDead() { token_->alive = false; }
  bool destroyRequested_ = false;

 private:
  uint64_t id_;
  std::shared_ptr<ObjectToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.get()) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      token_ = static_cast<const Object*>(p)->token();
    } else {
      token_.reset();
    }
  }
  T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<ObjectToken> token_;
  T* ptr_ = nullptr;
};

// True when the object exists and has not been destroyed (the equivalent of testing a
// reference against null in the original engine).
template <class T>
bool Exists(const Ref<T>& r) {
  return r.get() != nullptr;
}

}  // namespace platform
