#include "gameplay/world/WorldHooks.h"

namespace game {

namespace {

// The hooks as the header made them, taken before anything could fill them in.
struct Defaults {
  decltype(WorldHooks::HUD_CollectItemShow) HUD_CollectItemShow = WorldHooks::HUD_CollectItemShow;
  decltype(WorldHooks::Feedback_NitroTimer) Feedback_NitroTimer = WorldHooks::Feedback_NitroTimer;
};

const Defaults& Saved() {
  static const Defaults d;
  return d;
}

// Taken during static initialisation, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Saved();

}  // namespace

void WorldHooks::Reset() {
  const Defaults& d = Saved();
  HUD_CollectItemShow = d.HUD_CollectItemShow;
  Feedback_NitroTimer = d.Feedback_NitroTimer;
}

}  // namespace game
