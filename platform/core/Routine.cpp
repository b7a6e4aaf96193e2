#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

void RoutineState::Destroy() {
  if (handle) {
    auto h = handle;
    handle = {};
    h.destroy();
  }
}

std::suspend_always Routine::promise_type::final_suspend() noexcept {
  if (state) state->finished = true;
  return {};
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("routine ended by an exception: " + what);
  if (state) state->finished = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // A routine never started is dropped here.
  if (h_) h_.destroy();
}

namespace detail {
void WaitAwaiter::Suspend(const std::shared_ptr<RoutineState>& state) {
  if (!state) return;
  Engine* eng = Engine::Current();
  state->wait = kind;
  state->predicate = std::move(predicate);
  state->waitingOn = std::move(target);
  state->suspendFrame = eng ? static_cast<uint64_t>(eng->time().frameCount) : 0;
  state->suspendFixedPhase = eng ? eng->fixedPhaseCount() : 0;
  if (eng) {
    if (kind == WaitKind::ScaledSeconds) state->until = eng->time().time + seconds;
    if (kind == WaitKind::RealSeconds) state->until = eng->time().unscaledTime + seconds;
  }
}
}  // namespace detail

detail::WaitAwaiter WaitFor(const std::shared_ptr<AsyncOperation>& op) {
  return WaitUntil([op] { return !op || op->isDone(); });
}

}  // namespace platform
