#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

// An exception escaping a routine ends that routine only: it is logged as an error (so
// the run's error count shows it) and the frame goes on.
void Routine::promise_type::unhandled_exception() {
  std::string where = "a routine";
  if (state) {
    if (Behaviour* h = state->host.get(); h && h->gameObject())
      where = std::string("a routine of ") + h->typeName() + " on '" + h->gameObject()->name + "'";
  }
  Log::Error(where + " ended by an exception: " + detail::DescribeCurrentException());
  if (state) state->finished = true;
}

namespace detail {
std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}
}  // namespace detail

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
