#pragma once
// TEMPORARY: the match records under the names the wire-record files use, until those
// files are merged in; this file goes then.
#include <cstdint>
#include <string>

namespace game {

enum class Act : int {
  Nitro = 0,
  HitAnimate = 1,
  SpecialMoveMent = 2,
  DeathAnimate = 3,
  Continue = 4,
  Damage = 5,
  Shield = 6
};

struct MultiPlayerData {
  int64_t Id = 0;
  int32_t CharacterId = 0;
  int32_t CharacterColorId = 0;
  int32_t MotorId = 0;
  int32_t MotorColorId = 0;
  int32_t MotorUpgradeId = 0;
  int32_t WeaponId = 0;
  std::string Name;
  int32_t XpLevel = 0;
  bool IsBot = false;
};

struct MultiPlayerGameState {
  int64_t Id = 0;
  float Distance = 0.f;
  float XPosition = 0.f;
  float GameSpeed = 0.f;
  float Time = 0.f;
};

struct MultiPlayerAction {
  int64_t Id = 0;
  Act Action = Act::Nitro;
};

struct Map {
  int32_t LocationIndex = 0;
  int32_t MultiplayerSeed = 0;
  int32_t Difficulty = 0;
  int32_t Reward = 0;
};

}  // namespace game

#include <map>
#include <vector>

namespace game {

struct MatchSettings;

// Decoders: false (nothing written) on a payload that is not the record.
bool DecodeRecord(const std::string& text, MultiPlayerData& out);
bool DecodeRecords(const std::string& text, std::vector<MultiPlayerData>& out);
bool DecodeRecord(const std::string& text, MultiPlayerGameState& out);
bool DecodeRecord(const std::string& text, MultiPlayerAction& out);
bool DecodeRecord(const std::string& text, Map& out);
bool DecodeSettings(const std::string& text, MatchSettings& out);
bool DecodeDamage(const std::string& text, int64_t& id, float& value);
bool DecodeDelay(const std::string& text, int64_t& id, float& value);
bool DecodeIds(const std::string& text, std::vector<int64_t>& out);
bool DecodeUsersDelay(const std::string& text, std::map<int64_t, uint32_t>& out);
std::string EncodeRecord(const MultiPlayerData& r);
std::string EncodeRecord(const MultiPlayerGameState& r);
std::string EncodeRecord(const MultiPlayerAction& r);
std::string EncodeDamage(int64_t id, float value);

}  // namespace game
