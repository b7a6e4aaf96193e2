/*
 * Runs the game loop: a clock delta advances the time state, then systems, behaviour hooks and
 * routines take turns, and requested destroys come last. Active behaviours sit in numbered slots,
 * and each frame hook walks its own list of slot numbers. Because hooks may create, disable or
 * destroy anything, removal during a frame only empties a slot or sets a flag. The end of the
 * frame frees the objects, closes the gaps and drops ended routines. Loops that call out to game
 * code therefore go by index or work on a list taken beforehand.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"

namespace platform {

Engine* Engine::current_ = nullptr;

RealClock::RealClock() {
  last_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double RealClock::NextFrameDelta() {
  double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  double d = now - last_;
  last_ = now;
  return std::max(0.0, d);
}

Engine::Engine(std::string resourcesDir)
    : resourcesDir_(resourcesDir.empty() ? std::string(NL_RESOURCES_DIR) : std::move(resourcesDir)),
      clock_(std::make_unique<FixedClock>()) {
  if (current_) Log::Warning("Engine: a second engine replaces the current one");
  current_ = this;
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Objects go while the systems still exist, because DestroyTree reports each destroyed object to
  // every system.
  scenes_->DestroyAll();
  for (auto& s : routines_) s->Destroy();
  routines_.clear();
  // Systems go last, newest first, while the engine is still current (their components
  // are gone already).
  while (!systems_.empty()) systems_.pop_back();
  sortedSystems_.clear();
  systemIndex_.clear();
  scenes_.reset();
  // A newer engine may have taken over as current; it must stay so when this older one ends.
  if (current_ == this) current_ = nullptr;
}

Engine* Engine::Current() {
  return current_;
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
  // A null clock is ignored, so clock_ can be used without a check.
  if (clock) clock_ = std::move(clock);
}

void Engine::SortSystems() {
  sortedSystems_.clear();
  for (auto& s : systems_) sortedSystems_.push_back(s.get());
  // The stable sort keeps systems of equal order() in the order they were added.
  std::stable_sort(sortedSystems_.begin(), sortedSystems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::AddSystemOwned(std::unique_ptr<EngineSystem> s, std::type_index key) {
  systemIndex_[key] = s.get();
  systems_.push_back(std::move(s));
  SortSystems();
}

void Engine::RemoveSystem(std::type_index key) {
  auto it = systemIndex_.find(key);
  if (it == systemIndex_.end()) return;
  EngineSystem* raw = it->second;
  systemIndex_.erase(it);
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [raw](auto& p) { return p.get() == raw; }),
                 systems_.end());
  SortSystems();
}

void Engine::Frame() {
  FrameWithDelta(clock_->NextFrameDelta());
}

void Engine::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void Engine::RunFor(double seconds) {
  // The small slack absorbs rounding: sixty steps of 1/60 may add up to just under 1.0, and
  // RunFor(1.0) would otherwise run a 61st frame.
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Frame();
}

bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (pred()) return true;
  }
  return false;
}

// While iterating_ is above zero CompactBehaviours does nothing, since renumbering the slots would
// break the walk over them.
template <void (Behaviour::*Call)()>
void Engine::RunFrameHook(int hook, const char* name) {
  // A behaviour activated by a hook joins the end of the list and is reached in this pass.
  ++iterating_;
  const std::vector<uint32_t>& slots = hookSlots_[hook];
  for (size_t i = 0; i < slots.size(); ++i) {
    // The slot is null when the behaviour was switched off since the last compaction. One that has
    // not had its Start is passed over, while one enabled again after its Start gets the call in
    // this pass.
    Behaviour* b = behaviours_[slots[i]];
    if (b && b->started_) CallHook(*b, name, [b] { (b->*Call)(); });
  }
  --iterating_;
}

void Engine::FrameWithDelta(double dt) {
  if (inFrame_) {
    Log::Error("Engine: a frame was started inside a frame");
    return;
  }
  inFrame_ = true;
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtime += dt;
  // Only scaled time is capped. With a delta of 1 s, a maximum of 1/3 and a time scale of 0.5,
  // deltaTime is about 0.167 while unscaledTime moves on by the full second.
  double capped = std::min(dt, t.maximumDeltaTime);
  t.deltaTime = capped * t.timeScale;
  t.time += t.deltaTime;

  scenes_->ProcessFrameStart();
  for (auto* s : sortedSystems_) s->FrameStart();
  for (auto* s : sortedSystems_) s->NetworkPoll();
  // Runs ahead of physics so that new behaviours have had Start before their first FixedUpdate;
  // the second call below serves those activated during the steps.
  RunPendingStarts();

  // Physics steps from an accumulator on scaled time.
  t.accumulator += t.deltaTime;
  int steps = 0;
  // With 1/60 s frames and a 0.02 s step, the first frame stores 0.0167 and runs no step; the
  // second reaches 0.0333, runs one and keeps 0.0133. A capped 1/3 s frame runs 16 steps, and the
  // remainder is dropped. The slack keeps rounding from delaying a step that is due.
  while (t.accumulator + 1e-9 >= t.fixedDeltaTime && steps < 16) {
    ++steps;
    t.accumulator -= t.fixedDeltaTime;
    t.inFixed = true;
    t.fixedTime += t.fixedDeltaTime;
    RunFrameHook<&Behaviour::FixedUpdate>(0, "FixedUpdate");
    float fdt = static_cast<float>(t.fixedDeltaTime);
    for (auto* s : sortedSystems_) s->FixedStep(fdt);
    for (auto* s : sortedSystems_) s->AfterFixedStep(fdt);
    // Counted before routines resume, so a wait recorded under the old count ends in this step,
    // and one recorded during the resume lasts until the next.
    ++fixedPhase_;
    ResumeRoutines(WaitKind::FixedStep);
    t.inFixed = false;
  }
  if (steps == 16) t.accumulator = 0;  // don't spiral after a long stall

  RunPendingStarts();
  RunFrameHook<&Behaviour::Update>(1, "Update");
  ResumeRoutines(WaitKind::NextFrame);
  for (auto* s : sortedSystems_) s->Animate();
  RunFrameHook<&Behaviour::LateUpdate>(2, "LateUpdate");
  for (auto* s : sortedSystems_) s->Render();
  ResumeRoutines(WaitKind::EndOfFrame);
  for (auto* s : sortedSystems_) s->FrameEnd();
  // Destroys come before compaction, so the slots they empty are closed in the same frame.
  ProcessDestroys();
  CompactBehaviours();
  inFrame_ = false;
}

void Engine::RunPendingStarts() {
  for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
    // Start may activate more behaviours, which join pendingStart_; swapping the list out keeps
    // this loop's own list unchanged. Up to eight rounds pick up such newcomers, and what is left
    // waits for the next call.
    std::vector<Ref<Behaviour>> list;
    list.swap(pendingStart_);
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b || b->started_) continue;
      if (!b->isActiveAndEnabled() || b->destroyRequested()) {
        // Waits until it is enabled again; re-listed then.
        b->pendingStart_ = false;
        continue;
      }
      // Set before the call, so a Start that throws is not tried again and one that toggles its
      // own behaviour does not queue a second Start.
      b->started_ = true;
      b->pendingStart_ = false;
      CallHook(*b, "Start", [b] { b->Start(); });
    }
  }
}

// Calling this again for a listed behaviour changes nothing: activeIndex_ guards the slot, and
// started_ with pendingStart_ guards the queue. A behaviour enabled again gets a new slot at the
// end, but no second Start.
void Engine::BehaviourActivated(Behaviour* b) {
  if (b->activeIndex_ < 0) {
    b->activeIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    ListHooks(*b);
    ++activeCount_;
  }
  if (!b->started_ && !b->pendingStart_) {
    b->pendingStart_ = true;
    pendingStart_.emplace_back(b);
  }
}

void Engine::ListHooks(const Behaviour& b) {
  // The order must match the indexes of hookSlots_. A frameHooks_ value of 5, for example, puts
  // the slot in lists 0 and 2. activeIndex_ must be set before this runs.
  static constexpr uint8_t kHooks[3] = {Behaviour::kFixedUpdate, Behaviour::kUpdate, Behaviour::kLateUpdate};
  for (int h = 0; h < 3; ++h)
    if (b.frameHooks_ & kHooks[h]) hookSlots_[h].push_back(static_cast<uint32_t>(b.activeIndex_));
}

void Engine::BehaviourDeactivated(Behaviour* b) {
  if (b->activeIndex_ >= 0) {
    // The slot is emptied and not erased, because erasing would shift the later slots that
    // hookSlots_ and activeIndex_ refer to.
    behaviours_[b->activeIndex_] = nullptr;
    b->activeIndex_ = -1;
    --activeCount_;
    behavioursDirty_ = true;
  }
}

void Engine::CompactBehaviours() {
  if (!behavioursDirty_ || iterating_ > 0) return;
  // Closes gaps in place and keeps activation order: A, null, C becomes A, C, and C moves from
  // slot 2 to slot 1. The hook lists still hold the old numbers, so they are rebuilt from scratch.
  size_t w = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]) {
      b->activeIndex_ = static_cast<int>(w);
      behaviours_[w++] = b;
    }
  }
  behaviours_.resize(w);
  for (auto& slots : hookSlots_) slots.clear();
  for (Behaviour* b : behaviours_) ListHooks(*b);
  behavioursDirty_ = false;
  // Finished routines leave the list at the same time.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& s) { return (s->finished || s->stopped) && !s->running; }),
                  routines_.end());
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour* host, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = h;
  state->host = host;
  state->order = NextRoutineOrder();
  h.promise().state = state;
  // The host's object must be active, but the host's own enabled flag is not tested here.
  if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy() || host->destroyRequested()) {
    Log::Error(std::string("StartCoroutine: cannot start a routine on '") +
               (host && host->gameObject() ? host->gameObject()->name : std::string("?")) +
               "': its object is inactive or destroyed");
    state->stopped = true;
    state->Destroy();
    return RoutineHandle(state);
  }
  // Counted and listed before the first step, because that step may already end the routine, and
  // Resume then lowers the count again.
  ++host->liveRoutines_;
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

// Ends the routine's tie to its host (which may be gone already: a step can destroy it).
void Engine::ReleaseHost(RoutineState& s) {
  // May run twice for a routine stopped during its own step, from StopRoutine and again from
  // Resume. Resetting the host keeps the count from dropping twice.
  if (Behaviour* h = s.host.get()) --h->liveRoutines_;
  s.host.Reset();
}

void Engine::Resume(const std::shared_ptr<RoutineState>& s) {
  if (!s->handle || s->finished || s->stopped) return;
  // Held for the step: the step may stop, destroy or unload everything that refers to it.
  std::shared_ptr<RoutineState> keep = s;
  keep->running = true;
  // A routine that leaves its step with the wait still at None is not picked up by ResumeRoutines.
  keep->wait = WaitKind::None;
  keep->handle.resume();
  keep->running = false;
  if (keep->finished || keep->stopped) {
    keep->Destroy();
    ReleaseHost(*keep);
    behavioursDirty_ = true;  // compaction also drops ended routines
  }
}

void Engine::StopRoutine(const RoutineHandle& h) {
  auto& s = h.state();
  if (!s || s->finished || s->stopped) return;
  s->stopped = true;
  behavioursDirty_ = true;
  // A routine stopping itself (or destroying its host) finishes its step; its frame goes
  // when the step ends.
  if (!s->running) s->Destroy();
  ReleaseHost(*s);
}

void Engine::StopRoutinesOf(Behaviour* host) {
  if (!host || host->liveRoutines_ <= 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    // The copy keeps the state alive while it is stopped. Destroying a coroutine frame runs the
    // destructors of its locals, which may change the list.
    auto s = routines_[i];
    if (s->host.get() == host) StopRoutine(RoutineHandle(s));
  }
}

size_t Engine::liveRoutineCount() const {
  size_t n = 0;
  // Ended routines stay in the list until compaction, so its size would count too many.
  for (auto& s : routines_) n += (!s->finished && !s->stopped) ? 1 : 0;
  return n;
}

// A wait condition that throws ends its routine like an exception inside the routine.
bool Engine::Holds(const std::shared_ptr<RoutineState>& s) {
  try {
    return s->predicate();
  } catch (...) {
    Log::Error("a routine's wait condition failed with an exception: " + detail::DescribeCurrentException() +
               "; the routine ends");
  }
  StopRoutine(RoutineHandle(s));
  return false;
}

void Engine::ResumeRoutines(WaitKind phase) {
  const uint64_t frame = static_cast<uint64_t>(time_.frameCount);
  // Routines started during the pass join the end and are looked at too. The frame test below
  // makes timed and next-frame waits last into a later frame: one suspended in frame 10 resumes in
  // frame 11 at the earliest.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (s->finished || s->stopped || s->running || !s->handle) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None:
        break;
      case WaitKind::EndOfFrame:
        // There is no frame test here, so a wait begun during Update ends in the same frame. A
        // routine that waits again while being resumed has been passed by the loop and goes on
        // next frame.
        ready = phase == WaitKind::EndOfFrame;
        break;
      case WaitKind::FixedStep:
        ready = phase == WaitKind::FixedStep && s->suspendFixedPhase < fixedPhase_;
        break;
      case WaitKind::NextFrame:
        ready = phase == WaitKind::NextFrame && frame > s->suspendFrame;
        break;
      case WaitKind::ScaledSeconds:
        ready = phase == WaitKind::NextFrame && frame > s->suspendFrame && time_.time >= s->until - 1e-9;
        break;
      case WaitKind::RealSeconds:
        ready =
            phase == WaitKind::NextFrame && frame > s->suspendFrame && time_.unscaledTime >= s->until - 1e-9;
        break;
      case WaitKind::Until:
        // The condition is tested last, so it is evaluated only in the next-frame phase of a later
        // frame. Without a predicate the wait simply ends.
        ready =
            phase == WaitKind::NextFrame && frame > s->suspendFrame && (!s->predicate || Holds(routines_[i]));
        break;
      case WaitKind::Routine:
        // A stopped routine releases its waiter just as a finished one does. If the awaited
        // routine stands earlier in the list, the waiter goes on in the same pass; otherwise it
        // goes on next frame.
        ready = phase == WaitKind::NextFrame &&
                (!s->waitingOn || s->waitingOn->finished || s->waitingOn->stopped);
        break;
    }
    if (ready) {
      // Resume takes a reference, and a routine started in the step may reallocate routines_, so a
      // separate copy is passed.
      auto keep = routines_[i];
      Resume(keep);
    }
  }
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* obj, float delay) {
  if (!obj || !obj->token()->alive) return;
  if (delay > 0.f) {
    // Due times use scaled time: a delay of 2 requested at time 5 falls due at 7, and a time scale
    // of 0 holds it back. destroyRequested_ stays unset until then, so an undelayed request can
    // still come first.
    delayedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
    return;
  }
  if (obj->destroyRequested_) return;
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroy: a Transform cannot be destroyed; destroy its object ('" +
               (t->gameObject() ? t->gameObject()->name : std::string()) + "')");
    return;
  }
  // From now on lookups skip the object and its subtree, although it exists until the queue is
  // processed.
  obj->destroyRequested_ = true;
  destroyQueue_.push_back({Ref<Object>(obj), 0});
}

void Engine::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (time_.time >= delayedDestroys_[i].due - 1e-9) {
      Object* o = delayedDestroys_[i].obj.get();
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      // Moves the object to destroyQueue_, which is emptied below, so it goes in this same frame.
      if (o) Destroy(o);
    } else {
      ++i;
    }
  }
  // OnDestroy hooks may request further destroys, and each round takes those of the round before.
  // After 64 rounds the rest waits for the next frame.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    std::vector<PendingDestroy> q;
    q.swap(destroyQueue_);
    for (auto& p : q)
      if (Object* o = p.obj.get()) DestroyImmediate(o);
  }
}

void Engine::DestroyImmediate(Object* obj) {
  if (!obj || !obj->token()->alive) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyTree(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponent(c);
  }
}

void Engine::DestroyTree(GameObject* go) {
  // CallHook compares this counter before and after a hook to tell whether the behaviour may be
  // gone.
  ++detail::immediateDestroys;
  Ref<GameObject> self(go);
  go->destroyRequested_ = true;
  // Disable first (OnDisable in the whole subtree), then OnDestroy, children first.
  go->RefreshActivity();
  // An OnDisable hook may itself have destroyed the object at once, leaving nothing to do.
  if (!self) return;
  std::function<void(GameObject*)> finish = [&](GameObject* g) {
    for (size_t i = 0; i < g->children_.size(); ++i) {
      g->children_[i]->destroyRequested_ = true;
      finish(g->children_[i].get());
    }
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyRequested_ = true;
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutinesOf(b);
        if (b->awoken_) CallHook(*b, "OnDestroy", [b] { b->OnDestroy(); });
        // Repeated because OnDestroy may have started new routines.
        StopRoutinesOf(b);
        // Clears the slot, so that no frame list keeps a pointer to freed memory.
        BehaviourDeactivated(b);
      }
      c->OnDetached();
    }
    // Systems are told while the object and its components still exist; both are marked dead only
    // afterwards.
    for (auto* s : sortedSystems_) s->ObjectDestroyed(*g);
    g->MarkDead();
    for (auto& c : g->components_) c->MarkDead();
  };
  finish(go);
  // Remove from its owner; the unique_ptr frees the subtree.
  std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
  // A child is owned by its parent, a root by its scene.
  if (go->parent_) {
    owner = &go->parent_->children_;
  } else if (go->scene_) {
    owner = &go->scene_->roots_;
  }
  if (owner) {
    auto it = std::find_if(owner->begin(), owner->end(), [go](auto& p) { return p.get() == go; });
    if (it != owner->end()) {
      // Taken out of the list before it is freed, so destructors do not run in the middle of the
      // erase.
      std::unique_ptr<GameObject> doomed = std::move(*it);
      owner->erase(it);
      doomed.reset();
    }
  }
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (!go) return;
  ++detail::immediateDestroys;
  c->destroyRequested_ = true;
  if (c->live_) {
    // Cleared before the call so that OnDeactivated is not sent twice.
    c->live_ = false;
    c->OnDeactivated();
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    StopRoutinesOf(b);
    if (b->awoken_) CallHook(*b, "OnDestroy", [b] { b->OnDestroy(); });
    StopRoutinesOf(b);
    BehaviourDeactivated(b);
  }
  c->OnDetached();
  c->MarkDead();
  auto& list = go->components_;
  // Searched only after the hooks have run, since they may have added or removed components.
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->parentObject()) {
    Log::Warning("DontDestroyOnLoad: '" + go->name + "' is not a root object; keeping its root instead");
    go = go->transform()->root()->gameObject();
  }
  Scene* keep = scenes_->dontDestroyScene();
  if (go->scene() == keep) return;
  Scene* from = go->scene();
  if (!from) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [go](auto& p) { return p.get() == go; });
  if (it == from->roots_.end()) return;
  // Ownership moves from one scene's root list to the other's; the object itself stays at the same
  // address and no hook is called here.
  std::unique_ptr<GameObject> self = std::move(*it);
  from->roots_.erase(it);
  keep->roots_.push_back(std::move(self));
  go->SetSceneRecursive(keep);
}

// ---------------------------------------------------------------- lookups

void Engine::ForEachObjectUntil(const std::function<bool(GameObject&)>& fn) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& g) {
    if (g.destroyRequested()) return false;
    if (fn(g)) return true;
    // The size is read again on each turn because fn may add children. A true result passes up
    // through all levels and ends the whole walk.
    for (size_t i = 0; i < g.children().size(); ++i)
      if (walk(*g.children()[i])) return true;
    return false;
  };
  for (Scene* s : scenes_->allScenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      if (walk(*s->roots()[i])) return;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  ForEachObjectUntil([&](GameObject& g) {
    if (includeInactive || g.activeInHierarchy()) fn(g);
    return false;
  });
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObjectUntil([&](GameObject& g) {
    if (g.activeInHierarchy() && g.name == name) found = &g;
    return found != nullptr;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObjectUntil([&](GameObject& g) {
    if (g.activeInHierarchy() && g.tag == tag) found = &g;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObjectUntil([&](GameObject& g) {
    if (g.activeInHierarchy() && g.tag == tag) out.push_back(&g);
    return false;
  });
  return out;
}

namespace {
void ForEachAwokenBehaviour(const Engine& e, const std::function<void(Behaviour&)>& fn) {
  // Collected before any call, because the hooks may create or destroy objects during the walk;
  // the Ref lets the second loop skip behaviours destroyed by an earlier hook.
  std::vector<Ref<Behaviour>> list;
  e.ForEachObject(
      [&](GameObject& g) {
        for (Behaviour* b : g.GetComponents<Behaviour>()) list.emplace_back(b);
      },
      false);
  for (auto& r : list)
    if (Behaviour* b = r.get()) fn(*b);
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
  ForEachAwokenBehaviour(*this, [paused](Behaviour& b) {
    CallHook(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
  });
}
void Engine::SendApplicationFocus(bool focused) {
  ForEachAwokenBehaviour(*this, [focused](Behaviour& b) {
    CallHook(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
  });
}
void Engine::SendApplicationQuit() {
  ForEachAwokenBehaviour(
      *this, [](Behaviour& b) { CallHook(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* go = Instantiate(original, parent);
  // The pose is set after the copy is made, so hooks that run inside Instantiate do not see it
  // yet.
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

void Destroy(Object* obj, float delay) {
  // Without a current engine the request is dropped.
  if (Engine* e = Engine::Current()) e->Destroy(obj, delay);
}

void DontDestroyOnLoad(GameObject* go) {
  if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(go);
}

}  // namespace platform
