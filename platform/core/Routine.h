#pragma once
// Routines: C++20 coroutines hosted by a behaviour that span frames.
//
//   Routine Blink(Ref<GameObject> go) {
//     while (true) {
//       co_await WaitForSeconds(0.5f);
//       if (!go) co_return;
//       go->SetActive(!go->activeSelf());
//     }
//   }
//   RoutineHandle h = behaviour->StartCoroutine(Blink(obj));
//
// The first step runs inside StartCoroutine. A handle stays valid after its routine ends;
// stopping an ended routine does nothing.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class Behaviour;
class AsyncOperation;

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, ScaledSeconds, RealSeconds, Until, Routine };

struct RoutineState {
  std::coroutine_handle<> handle;
  // Weak: a routine may destroy its own host (or unload its scene) in the middle of a step,
  // and the scheduler looks at the host again after the step. Cleared when the routine ends.
  Ref<Behaviour> host;
  WaitKind wait = WaitKind::None;
  double until = 0;                 // scaled or real time the wait ends
  std::function<bool()> predicate;  // Until: resume when true
  std::shared_ptr<RoutineState> waitingOn;
  uint64_t suspendFrame = 0;
  uint64_t suspendFixedPhase = 0;
  bool finished = false;
  bool stopped = false;
  bool running = false;
  uint64_t order = 0;
  void Destroy();
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True when the routine ran to its end or was stopped (or never existed).
  bool done() const { return !state_ || state_->finished || state_->stopped; }
  bool valid() const { return state_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  std::coroutine_handle<promise_type> Release() {
    auto h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  std::coroutine_handle<promise_type> h_;
};

namespace detail {
// what() of the exception being handled (inside a catch block).
std::string DescribeCurrentException();

// Records the wait on the state of the routine being resumed and suspends it.
struct WaitAwaiter {
  explicit WaitAwaiter(WaitKind k, double s = 0, std::function<bool()> p = {},
                       std::shared_ptr<RoutineState> t = {})
      : kind(k), seconds(s), predicate(std::move(p)), target(std::move(t)) {}
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Suspend(h.promise().state);
  }
  void await_resume() const noexcept {}
  void Suspend(const std::shared_ptr<RoutineState>& state);
};
}  // namespace detail

// co_await NextFrame(): resume in the next frame, after Update (yield null).
inline detail::WaitAwaiter NextFrame() {
  return detail::WaitAwaiter(WaitKind::NextFrame);
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return detail::WaitAwaiter(WaitKind::EndOfFrame);
}
inline detail::WaitAwaiter WaitForFixedUpdate() {
  return detail::WaitAwaiter(WaitKind::FixedStep);
}
inline detail::WaitAwaiter WaitForSeconds(float s) {
  return detail::WaitAwaiter(WaitKind::ScaledSeconds, s);
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) {
  return detail::WaitAwaiter(WaitKind::RealSeconds, s);
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return detail::WaitAwaiter(WaitKind::Until, 0, std::move(pred));
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return detail::WaitAwaiter(WaitKind::Until, 0, [p = std::move(pred)] { return !p(); });
}
// Waits until another routine has finished (yield StartCoroutine(...)).
inline detail::WaitAwaiter WaitFor(const RoutineHandle& h) {
  return detail::WaitAwaiter(WaitKind::Routine, 0, {}, h.state());
}
// Waits until an asynchronous operation (a scene load) is done.
detail::WaitAwaiter WaitFor(const std::shared_ptr<AsyncOperation>& op);

}  // namespace platform
