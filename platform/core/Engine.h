#pragma once
// The runtime: owns the scenes, drives frames in the fixed order, hosts the systems
// (physics, animation, audio, input, rendering) and the routine scheduler.
//
// Frame order: input (FrameStart), network polls, zero or more physics steps
// (FixedUpdate, FixedStep systems, fixed-step routines), pending Starts, Update, routines,
// animators (Animate), LateUpdate, Render, end-of-frame routines, destroys.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace platform {

// A part of the engine that takes part in the frame. Hooks default to nothing.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart() {}  // input
  virtual void NetworkPoll() {}
  virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: simulate, contacts
  virtual void AfterFixedStep(float /*dt*/) {}
  virtual void Animate() {}  // after Update and its routines
  virtual void Render() {}
  virtual void FrameEnd() {}  // after end-of-frame routines, before destroys
  virtual void ObjectDestroyed(GameObject& /*go*/) {}
  // Lower runs first within each hook.
  virtual int order() const { return 0; }
};

// Frame clock. The fixed clock advances a set step per frame (tests, headless); the real
// clock measures wall time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NextFrameDelta() = 0;
};
class FixedClock : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameDelta() override { return step_; }
  void set_step(double s) { step_ = s; }
  double step() const { return step_; }

 private:
  double step_;
};
class RealClock : public Clock {
 public:
  RealClock();
  double NextFrameDelta() override;

 private:
  double last_;
};

class Engine {
 public:
  // The resources folder holds scenes.json (build list) and templates; empty: the default.
  explicit Engine(std::string resourcesDir = "");
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // --- frame driving ---
  void SetClock(std::unique_ptr<Clock> clock);
  Clock& clock() { return *clock_; }
  void Frame();  // one frame with the clock's delta
  void FrameWithDelta(double unscaledDelta);
  void RunFrames(int n);
  void RunFor(double seconds);  // frames until this much unscaled time has passed
  // Runs frames until pred() is true (checked after each frame) or maxFrames ran;
  // returns whether pred became true.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 100000);
  bool inFrame() const { return inFrame_; }

  // --- systems ---
  template <class T, class... A>
  T* AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    systemIndex_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    SortSystems();
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void AddSystemOwned(std::unique_ptr<EngineSystem> s, std::type_index key);
  void RemoveSystem(std::type_index key);

  // --- scenes and objects ---
  SceneManager& scenes() { return *scenes_; }
  const std::string& resourcesDir() const { return resourcesDir_; }
  // Requests destruction at the end of the frame (or after `delay` scaled seconds).
  void Destroy(Object* obj, float delay = 0.f);
  // Destroys now; used when scenes unload and by the engine's own teardown.
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(GameObject* go);
  // Every live object in loaded scenes, pre-order; includes inactive ones when asked.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObjectUntil([&](GameObject& go) {
      if (!includeInactive && !go.activeInHierarchy()) return false;
      found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObjectUntil([&](GameObject& go) {
      if (!includeInactive && !go.activeInHierarchy()) return false;
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return false;
    });
    return out;
  }
  GameObject* Find(std::string_view name) const;  // first active object with this name
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  // Application events, forwarded to every awoken behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // --- time (read through Time) ---
  struct TimeState {
    double deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, realtime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;
    double accumulator = 0;
    int frameCount = 0;
    bool inFixed = false;
  };
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // --- routines (behaviours call these) ---
  RoutineHandle StartRoutine(Behaviour* host, Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutinesOf(Behaviour* host);
  size_t liveRoutineCount() const;

  // --- bookkeeping used by GameObject/Behaviour ---
  void BehaviourActivated(Behaviour* b);
  void BehaviourDeactivated(Behaviour* b);
  void ListHooks(const Behaviour& b);  // adds b's slot to the lists of the hooks it takes
  // Calls `Call` on every started behaviour in frame hook `hook`'s list (0 fixed update,
  // 1 update, 2 late update); `name` is the hook's name in error reports.
  template <void (Behaviour::*Call)()>
  void RunFrameHook(int hook, const char* name);
  size_t activeBehaviourCount() const { return activeCount_; }
  uint64_t NextRoutineOrder() { return ++routineOrder_; }
  uint64_t fixedPhaseCount() const { return fixedPhase_; }

 private:
  void ForEachObjectUntil(const std::function<bool(GameObject&)>& fn) const;
  void SortSystems();
  void RunPendingStarts();
  void ResumeRoutines(WaitKind phase);
  void Resume(const std::shared_ptr<RoutineState>& s);
  bool Holds(const std::shared_ptr<RoutineState>& s);
  static void ReleaseHost(RoutineState& s);
  void ProcessDestroys();
  void CompactBehaviours();
  void DestroyTree(GameObject* go);
  void DestroyComponent(Component* c);

  static Engine* current_;
  std::string resourcesDir_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> sortedSystems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  TimeState time_;
  bool inFrame_ = false;

  std::vector<Behaviour*> behaviours_;  // active-and-enabled, in activation order (holes = null)
  // For each frame hook (fixed update, update, late update), the slots in behaviours_ of the
  // behaviours whose class takes it, in slot order: a frame visits only those.
  std::vector<uint32_t> hookSlots_[3];
  size_t activeCount_ = 0;
  bool behavioursDirty_ = false;
  int iterating_ = 0;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t routineOrder_ = 0;
  uint64_t fixedPhase_ = 0;
  struct PendingDestroy {
    Ref<Object> obj;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> delayedDestroys_;
};

// Free functions in the style game code expects.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* obj, float delay = 0.f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.f) {
  if (T* p = r.get()) Destroy(static_cast<Object*>(p), delay);
}
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  return e ? e->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace platform
