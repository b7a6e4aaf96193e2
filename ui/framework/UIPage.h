#pragma once
// The two bases of every screen on the UI canvas: UIPage for full pages and UIPageMinimal
// for pop-up panels. Both animate their animator's object in and out on waits in real
// time (so they work while the game is paused), wire an authored back button, and reach
// their one instance through Instance(): the cached one, else one placed in the open
// scenes, else one built from "Pages/" + the page's resource name under the UI canvas.
//
// A concrete screen derives as `class MainMenuPage : public UIPage<MainMenuPage>`,
// registers its component type by its class name (NL_REGISTER_COMPONENT), declares its
// fields through PageFields(v) plus its own, and, when it has a page number, registers
// itself with NL_REGISTER_PAGE so the page changer can show and hide it. A screen that
// wakes with work of its own overrides Awake and calls UIPage<T>::Awake() first.
//
// Layout of a screen: the component sits on the screen's root object, which stays active
// (its show and hide routines live there); `animator` sits on a child ("Root") that is
// switched on and off and holds everything visible. The shared controllers "UI/Anim/Page"
// (0.7 s) and "UI/Anim/Panel" (0.65 s) scale that child's "Content" or "Frame" child.
#include <functional>
#include <string>
#include <typeindex>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/PagesEnum.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

// What pages and panels share: the animated object, the back button and the show state.
class UIPageCore : public platform::Behaviour {
 public:
  static inline const std::string PagesAddress = "Pages/";

  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Button> backBtn;
  platform::Ref<platform::Text> backTxt;
  // Set at the start of Show, cleared at the start of Hide.
  bool show = false;
  // The show or hide routine in progress (done when none).
  platform::RoutineHandle runningRoutine;

  // Shown and really on screen (the animator's object is active).
  bool activated() const;
  // The animator's object: what becomes visible or hidden.
  platform::GameObject* AnimatorObject() const;

  virtual void Show() = 0;
  virtual void ShowEndAnimation() {}
  virtual void Hide() = 0;
  virtual void HideEndAnimation() {}
  virtual void ApplyBack() = 0;
  // Does nothing; kept as the screens' common entry.
  void CreateInstance() {}

  // The resource name under "Pages/" of a screen class (by its registered component
  // name); empty for the screens that must stand in the scene.
  static std::string GetPathByType(std::type_index type);
  static std::string GetPathByName(const std::string& className);
  // Builds "Pages/" + path under the UI canvas (unit scale, position zero).
  static platform::GameObject* BuildFromTemplate(const std::string& path);

 protected:
  template <class V>
  void CoreFields(V& v) {
    v("animator", animator);
    v("backBtn", backBtn);
    v("backTxt", backTxt);
  }
  void PlayState(const std::string& state);
  void SetAnimatorObjectActive(bool active);
  void StopRunning();
  // The first text among the back button's children gets the bilingual "Back" in the bold
  // font; returns it.
  platform::Text* CaptionBackButton();
};

// Full pages.
class UIPageBase : public UIPageCore {
 public:
  float transAnimationDuration = 0.7f;

  virtual PagesEnum Page() const { return PagesEnum::None; }
  // PageChanger::ChangePage(Page()); for controls bound to it.
  virtual void ChangePage();

  void Awake() override;
  void Show() override;
  void ShowEndAnimation() override;
  void Hide() override;
  void ApplyBack() override;

  template <class V>
  void PageFields(V& v) {
    CoreFields(v);
    v("transAnimationDuration", transAnimationDuration);
  }
  template <class V>
  void Fields(V& v) {
    PageFields(v);
  }

 private:
  platform::Routine ShowRoutine();
  platform::Routine HideRoutine();
};

// Pop-up panels.
class UIPageMinimalBase : public UIPageCore {
 public:
  float animationDuration = 0.65f;

  void Awake() override;
  void Show() override;
  // Also restores the page under the panel (PageChanger::ClosePupup).
  void Hide() override;
  void ApplyBack() override;

  // `value` truncated towards zero at `digits` decimals.
  static float Truncate(float value, int digits);

  template <class V>
  void PageFields(V& v) {
    CoreFields(v);
    v("animationDuration", animationDuration);
  }
  template <class V>
  void Fields(V& v) {
    PageFields(v);
  }

 private:
  platform::Routine ShowRoutine();
  platform::Routine HideRoutine();
};

namespace detail {
// The cached instance, else one in the open scenes (inactive ones too), else a built one.
template <class T>
T* PageInstance(platform::Ref<T>& cache) {
  if (cache) return cache.get();
  if (T* found = platform::FindObjectOfType<T>(true)) {
    cache.Reset(found);
    return found;
  }
  const std::string path = UIPageCore::GetPathByType(typeid(T));
  if (path.empty()) return nullptr;
  platform::GameObject* go = UIPageCore::BuildFromTemplate(path);
  if (!go) return nullptr;
  T* built = go->GetComponent<T>();
  if (!built) built = go->GetComponentInChildren<T>(true);
  cache.Reset(built);
  return built;
}
}  // namespace detail

template <class T>
class UIPage : public UIPageBase {
 public:
  static T* Instance() { return detail::PageInstance<T>(instance); }
  // Alive and cached, without looking anywhere.
  static T* Cached() { return instance.get(); }

  void Awake() override {
    instance.Reset(static_cast<T*>(this));
    UIPageBase::Awake();
  }

 protected:
  static inline platform::Ref<T> instance;
};

template <class T>
class UIPageMinimal : public UIPageMinimalBase {
 public:
  static T* Instance() { return detail::PageInstance<T>(instance); }
  static T* Cached() { return instance.get(); }

  void Awake() override {
    instance.Reset(static_cast<T*>(this));
    UIPageMinimalBase::Awake();
  }

 protected:
  static inline platform::Ref<T> instance;
};

// Page number -> the screen's Instance(), for the page changer and the menu shell.
class PageRegistry {
 public:
  using Getter = std::function<UIPageCore*()>;
  static void Register(PagesEnum page, Getter getter);
  // Puts `getter` in place of the registered look-ups and returns them, for Restore
  // (tests).
  struct Saved {
    Getter plain, cached;
  };
  static Saved Replace(PagesEnum page, Getter getter);
  static void Restore(PagesEnum page, Saved saved);
  // The screen of `page` (built when needed), or null when none is registered or built.
  static UIPageCore* Get(PagesEnum page);
  // The screen of `page` only when it already lives (nothing is looked up or built).
  static UIPageCore* GetCached(PagesEnum page);
  static bool Has(PagesEnum page);
  static void RegisterCached(PagesEnum page, Getter getter);
};

template <class T>
struct PageRegistration {
  explicit PageRegistration(PagesEnum page) {
    PageRegistry::Register(page, [] { return static_cast<UIPageCore*>(T::Instance()); });
    PageRegistry::RegisterCached(page, [] { return static_cast<UIPageCore*>(T::Cached()); });
  }
};

#define NL_REGISTER_PAGE(Type, PageValue) \
  static ::game::PageRegistration<Type> NL_REG_CONCAT(nl_page_registration_, __LINE__)(PageValue)

}  // namespace game
