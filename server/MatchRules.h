#pragma once
// What a rider can do in a race, read from the shipped content, so the match server can tell
// a real rider's report from a made-up one: the strongest blow a weapon deals, how often a
// weapon can strike, and the least time the route of a match takes at the top speed any bike
// reaches. Every figure errs towards the rider: a real rider is never refused.
#include <string>
#include <vector>

#include "multiplayer/match/MatchRecords.h"

namespace matchhost {

struct MatchRules {
  float topWeaponDamage = 0.f;  // the strongest weapon's power (hit points per strike)
  double strikeSeconds = 0.0;   // the shortest swing of any rider's hit animation
  float topSpeed = 0.f;         // speedometer units: fastest motorbike, fully upgraded, on full nitro
  // Per location (0..3): the shortest road piece its route can lay, in world units.
  std::vector<float> shortestPiece;

  // The least time from the match start to a rider crossing the line of this map's route.
  double MinFinishSeconds(const game::Map& map) const;

  // Reads the catalogue, the rider animators and the road pieces under `resourcesDir`.
  // False, with the file and the reason in `error`, when any of them is missing or wrong.
  static bool Load(const std::string& resourcesDir, MatchRules& out, std::string& error);
};

// One rider's strikes on others: a few may arrive together (a resent packet brings the ones
// queued behind it), and the budget refills at twice the rate the fastest swing allows.
class StrikeBudget {
 public:
  static constexpr double kBurst = 4.0;
  // True (and one strike spent) when a strike at `now` (seconds) fits the budget.
  bool Take(double now, double strikeSeconds);

 private:
  double tokens_ = kBurst;
  double at_ = 0.0;
  bool started_ = false;
};

}  // namespace matchhost
