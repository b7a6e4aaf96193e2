#include "gameplay/run/RunHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(RunHooks::Input_BackReleased) Input_BackReleased = RunHooks::Input_BackReleased;
};

const Defaults& Initial() {
  static const Defaults d;
  return d;
}

// Taken at load time, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Initial();

}  // namespace

void RunHooks::Reset() {
  const Defaults& d = Initial();
  Input_BackReleased = d.Input_BackReleased;
}

}  // namespace game
