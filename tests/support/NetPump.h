#pragma once
// Frames on the fixed-step clock while a loopback server answers on its own threads: each
// frame yields the CPU for a moment, and a wall-clock bound keeps a broken test short.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Engine.h"

namespace testsupport {

// Runs frames until `done()` (checked after each frame) or `wallSeconds` pass.
inline bool PumpUntil(platform::Engine& engine, const std::function<bool()>& done,
                      double wallSeconds = 60.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (std::chrono::steady_clock::now() < end) {
    engine.Frame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return false;
}

// Runs `frames` frames, giving the servers the same moments between them.
inline void PumpFrames(platform::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

}  // namespace testsupport
