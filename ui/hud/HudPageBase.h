#pragma once
// The HUD's page behaviour: found in the scene or built from "Pages/" + T::PageAddress, an
// animator object that becomes visible, and "Show" / "Hide" animations that wait in real
// time (so they run while the game is paused).
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"

namespace game {

template <class T>
class HudPageBase : public platform::Behaviour {
 public:
  static inline const std::string PagesAddress = "Pages/";
  static inline platform::Ref<T> instance;

  static T* Instance() {
    if (T* t = instance.get()) return t;
    if (!platform::Engine::Current()) return nullptr;
    if (T* found = platform::FindObjectOfType<T>(true)) {
      instance.Reset(found);
      return found;
    }
    platform::GameObject* go = platform::Resources::Instantiate(PagesAddress + T::PageAddress);
    T* built = go ? go->GetComponent<T>() : nullptr;
    if (!built) {
      platform::Log::Error("page: the template \"" + PagesAddress + T::PageAddress +
                           "\" has no page component");
      return nullptr;
    }
    instance.Reset(built);
    return built;
  }
  // The live page, never building one (for callers that only talk to a page on screen).
  static T* Existing() { return instance.get(); }

  float transAnimationDuration = 0.7f;
  platform::Ref<platform::Animator> animator;
  bool show = false;

  bool activated() const {
    platform::Animator* a = animator.get();
    return show && a && a->gameObject()->activeSelf();
  }

  virtual void Show() {
    if (show) return;
    show = true;
    running_ = StartCoroutine(ShowRoutine());
  }
  virtual void Hide() {
    if (!show) return;
    show = false;
    StopCoroutine(running_);
    running_ = StartCoroutine(HideRoutine());
  }
  virtual void ShowEndAnimation() {
    if (platform::Animator* a = animator.get()) a->gameObject()->SetActive(true);
  }
  virtual void HideEndAnimation() {}

  void Awake() override { instance.Reset(static_cast<T*>(this)); }

 protected:
  template <class V>
  void PageFields(V& v) {
    v("transAnimationDuration", transAnimationDuration);
    v("animator", animator);
  }

  platform::RoutineHandle running_;

 private:
  platform::Routine ShowRoutine() {
    if (show) {
      if (platform::Animator* a = animator.get()) {
        a->gameObject()->SetActive(true);
        a->Play("Show");
      }
    }
    co_await platform::WaitForSecondsRealtime(transAnimationDuration);
    if (show) {
      running_ = {};
      ShowEndAnimation();
    }
  }
  platform::Routine HideRoutine() {
    if (platform::Animator* a = animator.get()) a->Play("Hide");
    co_await platform::WaitForSecondsRealtime(transAnimationDuration);
    if (platform::Animator* a = animator.get()) a->gameObject()->SetActive(false);
    running_ = {};
    HideEndAnimation();
  }
};

}  // namespace game
