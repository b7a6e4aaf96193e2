#pragma once
// The clock of everything that measures or waits on the match server: the machine's steady
// clock, whatever clock drives the frames. A headless run steps a fixed 1/60 s as fast as
// the machine goes, so its frame time says nothing about how long a datagram took; a peer
// answers in real seconds.
#include <chrono>

#include "platform/core/Routine.h"

namespace game {

// Seconds on the steady clock (its origin is arbitrary; only differences count).
inline double NetworkTime() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A routine's wait of `seconds` of network time (looked at once a frame).
inline platform::detail::WaitAwaiter WaitForNetworkSeconds(double seconds) {
  const double end = NetworkTime() + seconds;
  return platform::WaitUntil([end] { return NetworkTime() >= end; });
}

}  // namespace game
