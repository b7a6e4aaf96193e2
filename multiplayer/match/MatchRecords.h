#pragma once
// The records of the match protocol and the plain-text payloads.
//
// Records travel as JSON objects with short keys, written in the declared key order (each
// record lists its keys below in that order). Reading accepts any key order and fills
// missing (or null) keys with zero, false or an empty text. A decoder that refuses its input
// (malformed JSON, a value of the wrong kind or out of range, an unknown action) logs one
// warning naming the record and the key, returns false and leaves its output untouched.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A rider's profile. The client sends Id 0 and IsBot false in its own record.
struct MultiPlayerData {
  int64_t Id = 0;                // "I"
  int32_t CharacterId = 0;       // "CI"  index in the rider catalogue
  int32_t CharacterColorId = 0;  // "CCI"
  int32_t MotorId = 0;           // "MI"  index in the motorbike catalogue
  int32_t MotorColorId = 0;      // "MCI"
  int32_t MotorUpgradeId = 0;    // "MUI"
  int32_t WeaponId = 0;          // "WI"  index in the weapon catalogue
  std::string Name;              // "N"
  int32_t XpLevel = 0;           // "XL"
  bool IsBot = false;            // "IB"
  // "charcaterId : {0}, motorId : {1}, motorColorId : {2}, motorUpgradeId : {3}, weaponId : {4}"
  std::string ToString() const;
  bool operator==(const MultiPlayerData&) const = default;
};

// A rider's state, 20 times a second.
struct MultiPlayerGameState {
  int64_t Id = 0;       // "Id"
  float Distance = 0;   // "D"  the negated depth of the world root
  float XPosition = 0;  // "XP" lateral position
  float GameSpeed = 0;  // "GS" real speed
  float Time = 0;       // "T"  the sender's race clock, seconds
  bool operator==(const MultiPlayerGameState&) const = default;
};

struct MultiPlayerDelay {
  int64_t Id = 0;   // "Id"
  float Delay = 0;  // "D"
  bool operator==(const MultiPlayerDelay&) const = default;
};

struct Damage {
  int64_t UniqueId = 0;   // "UI" the rider that takes the damage
  float DamageValue = 0;  // "DV" hit points
  bool operator==(const Damage&) const = default;
};

// The match parameters.
struct Map {
  int32_t LocationIndex = 0;     // "LI" 0..3
  int32_t MultiplayerSeed = 0;   // "MS" seed of the shared generator
  int32_t Difficulty = 0;        // "D"
  int32_t Reward = 0;            // "R"  coins for the winner
  std::string ToString() const;  // its own JSON
  bool operator==(const Map&) const = default;
};

namespace MultiPlayer {
namespace Data {

enum class Act : int {
  Nitro = 0,
  HitAnimate = 1,
  SpecialMoveMent = 2,
  DeathAnimate = 3,
  Continue = 4,
  Damage = 5,
  Shield = 6
};

struct MultiPlayerAction {
  int64_t Id = 0;           // "Id"
  Act Action = Act::Nitro;  // "A", as its number (0..6; others are refused)
  bool operator==(const MultiPlayerAction&) const = default;
};

}  // namespace Data

// A time span counted in 100 ns ticks, written as "[-][d.]hh:mm:ss[.fffffff]".
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// The match settings.
class Settings {
 public:
  TimeSpan MatchMakingWaiteTime{0};  // "MMWT" the matchmaking wait shown when joining
  int32_t PingCount = 0;             // "P"    pings in the connection check
  float MaxAcceptablePing = 0;       // "MAP"  largest acceptable average round trip, seconds
  // Whole seconds of the wait (the fraction dropped): 1:30.5 gives 90.
  int WaitSeconds() const;
  std::string ToString() const;  // its own JSON
  bool operator==(const Settings&) const = default;
};

}  // namespace MultiPlayer

// ---------------------------------------------------------------- JSON records
std::string ToJson(const MultiPlayerData& r);
std::string ToJson(const MultiPlayerGameState& r);
std::string ToJson(const MultiPlayerDelay& r);
std::string ToJson(const Damage& r);
std::string ToJson(const Map& r);
std::string ToJson(const MultiPlayer::Data::MultiPlayerAction& r);
std::string ToJson(const MultiPlayer::Settings& r);

bool FromJson(std::string_view text, MultiPlayerData& out);
bool FromJson(std::string_view text, MultiPlayerGameState& out);
bool FromJson(std::string_view text, MultiPlayerDelay& out);
bool FromJson(std::string_view text, Damage& out);
bool FromJson(std::string_view text, Map& out);
bool FromJson(std::string_view text, MultiPlayer::Data::MultiPlayerAction& out);
bool FromJson(std::string_view text, MultiPlayer::Settings& out);

// e21: a JSON array of profiles (JSON null is refused).
std::string PlayerDataListJson(const std::vector<MultiPlayerData>& list);
bool ParsePlayerDataList(std::string_view text, std::vector<MultiPlayerData>& out);
// e11: a JSON array of player ids.
std::string IdListJson(const std::vector<int64_t>& ids);
bool ParseIdList(std::string_view text, std::vector<int64_t>& out);
// e29: a JSON object from player id (decimal text) to an unsigned 32-bit delay.
std::string UsersDelayJson(const std::map<int64_t, uint32_t>& delays);
bool ParseUsersDelay(std::string_view text, std::map<int64_t, uint32_t>& out);

// ---------------------------------------------------------------- plain-text payloads
// Decimal integers: an optional '-' (not for the unsigned one) and digits, nothing else.
bool ParseIntText(std::string_view text, int32_t& out);
bool ParseInt64Text(std::string_view text, int64_t& out);
bool ParseUIntText(std::string_view text, uint32_t& out);
// A float's shortest decimal text ("0.5", "12.25", "1e-05") and its reading (finite only).
std::string FloatText(float v);
bool ParseFloatText(std::string_view text, float& out);
// "True" / "False"; reading takes any letter case.
std::string BoolText(bool v);
bool ParseBoolText(std::string_view text, bool& out);
// Date-time text, UTC: "yyyy-MM-ddTHH:mm:ss.fff" (a trailing "Z" is accepted on reading).
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
std::string DateTimeText(DateTime t);
bool ParseDateTimeText(std::string_view text, DateTime& out);
// Time-span text: "[-][d.]hh:mm:ss[.fffffff]".
std::string TimeSpanText(MultiPlayer::TimeSpan t);
bool ParseTimeSpanText(std::string_view text, MultiPlayer::TimeSpan& out);

// Looks an id up without ever adding it: null when absent.
template <class M, class K>
auto FindEntry(M& map, const K& key) -> decltype(&map.find(key)->second) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace game
