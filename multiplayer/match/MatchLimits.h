#pragma once
// What a race can hold, for the values the match server sends. A record can be well formed
// and still name a difficulty that sizes the route and every piece's coin pool beyond any
// memory, a rank past the last rider or a wait of days: such a record is refused with a
// warning naming the field, as a malformed one is, and changes nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "multiplayer/match/MatchRecords.h"

namespace game::MatchLimits {

inline constexpr int kMaxRiders = 8;             // the largest room, the local rider included
inline constexpr int32_t kMaxDifficulty = 200;   // a route of about a hundred pieces
inline constexpr int32_t kMaxReward = 1000000;   // coins for the winner
inline constexpr int32_t kLocations = 4;         // location indices 0..3
inline constexpr double kMaxWaitSeconds = 3600;  // matchmaking waits and timers
inline constexpr float kMaxDelaySeconds = 60.f;  // round trips and riders' delays
inline constexpr int32_t kMaxPingCount = 100;    // pings in one connection check
inline constexpr int32_t kMaxOnlineCount = 10000000;
inline constexpr float kMaxRaceSeconds = 24 * 3600.f;  // a rider's race clock
inline constexpr float kMaxSpeed = 10000.f;            // speedometer units
inline constexpr float kMaxLateral = 1000.f;           // a bike's lateral position
inline constexpr float kMaxDamage = 100000.f;          // hit points of one hit

// Each returns true when the value fits; otherwise it fills `why` ("difficulty 2000000000
// is outside 0..200") and returns false.
bool Check(const Map& map, std::string& why);
bool Check(const MultiPlayer::Settings& settings, std::string& why);
bool Check(const MultiPlayerGameState& state, std::string& why);
bool Check(const MultiPlayerDelay& delay, std::string& why);
bool Check(const Damage& damage, std::string& why);
// e11: 1..kMaxRiders ids, each above 0 and none twice.
bool CheckStartOrder(const std::vector<int64_t>& ids, std::string& why);
// e21: the other riders, at most kMaxRiders - 1, ids above 0 and none twice.
bool CheckRiders(const std::vector<MultiPlayerData>& riders, std::string& why);
// e14: riders who finished before, 0..riders - 1.
bool CheckRank(int32_t rank, int riders, std::string& why);
// e04: seconds left; e19: players online; e01: the player id.
bool CheckSeconds(int32_t seconds, std::string& why);
bool CheckOnlineCount(int32_t count, std::string& why);
bool CheckPlayerId(int64_t id, std::string& why);

}  // namespace game::MatchLimits
