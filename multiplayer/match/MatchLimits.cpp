/*
 * Tests decoded match values against the limits in the header and words the reason for a refusal.
 * The public checks are built from Within, Finite and Ids; where several are joined by &&, the
 * first value that fails ends the chain and its text is the one left in `why`. A passing check
 * leaves `why` as it was. Nothing is clamped or logged here.
 */
#include "multiplayer/match/MatchLimits.h"

#include <cmath>
#include <set>
#include <sstream>

namespace game::MatchLimits {

namespace {

// `lo` and `hi` share the one type U, so callers must pass bounds of the same type. NaN fails both
// comparisons and is therefore refused.
template <class T, class U>
bool Within(const char* field, T value, U lo, U hi, std::string& why) {
  if (value >= static_cast<T>(lo) && value <= static_cast<T>(hi)) return true;
  std::ostringstream s;
  s << field << ' ' << value << " is outside " << lo << ".." << hi;
  why = s.str();
  return false;
}

// Takes a range symmetric about zero, for values that may be negative.
bool Finite(const char* field, float value, float limit, std::string& why) {
  if (std::isfinite(value) && std::fabs(value) <= limit) return true;
  std::ostringstream s;
  s << field << ' ' << value << " is outside -" << limit << ".." << limit;
  why = s.str();
  return false;
}

bool Ids(const std::vector<int64_t>& ids, size_t lo, size_t hi, const char* what, std::string& why) {
  // The size is tested before the loop, so an oversized list is refused without building the set.
  if (ids.size() < lo || ids.size() > hi) {
    why = std::string(what) + " of " + std::to_string(ids.size()) + " riders (a race holds " +
          std::to_string(lo) + ".." + std::to_string(hi) + ")";
    return false;
  }
  std::set<int64_t> seen;
  for (int64_t id : ids) {
    if (!CheckPlayerId(id, why)) return false;
    if (!seen.insert(id).second) {
      why = std::string(what) + " names player " + std::to_string(id) + " twice";
      return false;
    }
  }
  return true;
}

}  // namespace

bool Check(const Map& map, std::string& why) {
  // MultiplayerSeed is left out, so any seed passes.
  return Within("location", map.LocationIndex, 0, kLocations - 1, why) &&
         Within("difficulty", map.Difficulty, 0, kMaxDifficulty, why) &&
         Within("reward", map.Reward, 0, kMaxReward, why);
}

bool Check(const MultiPlayer::Settings& settings, std::string& why) {
  const double wait = std::chrono::duration<double>(settings.MatchMakingWaiteTime).count();
  // The ping count starts at 1, so a record without that key, read as 0, is refused.
  return Within("matchmaking wait", wait, 0.0, kMaxWaitSeconds, why) &&
         Within("ping count", settings.PingCount, 1, kMaxPingCount, why) &&
         Within("acceptable ping", settings.MaxAcceptablePing, 0.f, kMaxDelaySeconds, why);
}

bool Check(const MultiPlayerGameState& state, std::string& why) {
  // The distance grows with the race clock at the bike's speed (world units, a tenth of it).
  return CheckPlayerId(state.Id, why) &&
         Finite("distance", state.Distance, kMaxSpeed * kMaxRaceSeconds, why) &&
         Finite("lateral position", state.XPosition, kMaxLateral, why) &&
         Within("speed", state.GameSpeed, 0.f, kMaxSpeed, why) &&
         Within("race time", state.Time, 0.f, kMaxRaceSeconds, why);
}

bool Check(const MultiPlayerDelay& delay, std::string& why) {
  return CheckPlayerId(delay.Id, why) && Within("delay", delay.Delay, 0.f, kMaxDelaySeconds, why);
}

bool Check(const Damage& damage, std::string& why) {
  return CheckPlayerId(damage.UniqueId, why) && Within("damage", damage.DamageValue, 0.f, kMaxDamage, why);
}

bool CheckStartOrder(const std::vector<int64_t>& ids, std::string& why) {
  return Ids(ids, 1, kMaxRiders, "a start order", why);
}

bool CheckRiders(const std::vector<MultiPlayerData>& riders, std::string& why) {
  std::vector<int64_t> ids;
  for (const MultiPlayerData& r : riders) ids.push_back(r.Id);
  return Ids(ids, 0, kMaxRiders - 1, "a rider list", why);
}

bool CheckRank(int32_t rank, int riders, std::string& why) {
  // With four riders rank 3 passes and rank 4 is refused; with none the range is 0..0, not 0..-1.
  return Within("rank", rank, 0, std::max(0, riders - 1), why);
}

bool CheckSeconds(int32_t seconds, std::string& why) {
  // The cast gives both bounds the type int32_t, as Within's U requires.
  return Within("seconds", seconds, 0, static_cast<int32_t>(kMaxWaitSeconds), why);
}

bool CheckOnlineCount(int32_t count, std::string& why) {
  return Within("players online", count, 0, kMaxOnlineCount, why);
}

bool CheckPlayerId(int64_t id, std::string& why) {
  return Within("player id", id, int64_t{1}, INT64_MAX, why);
}

}  // namespace game::MatchLimits
