// TEMPORARY (see the header).
#include "multiplayer/match/PendingWireRecords.h"

#include <nlohmann/json.hpp>

#include "multiplayer/match/MatchController.h"

namespace game {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
// Parses without exceptions: malformed text comes back as a discarded value, which this turns into
// false.
bool Parse(const std::string& text, json& j) {
  j = json::parse(text, nullptr, false);
  return !j.is_discarded();
}
// A missing key and an explicit null both give T{}, so a record with fields left out still
// decodes, with 0, false or empty text in their place.
template <class T>
T Get(const json& j, const char* k) {
  auto it = j.find(k);
  if (it == j.end() || it->is_null()) return T{};
  return it->get<T>();
}
// Only the object shape is required; {} passes and gives a record of defaults. The keys must stay
// in step with EncodeRecord for the same type.
bool FromJson(const json& j, MultiPlayerData& r) {
  if (!j.is_object()) return false;
  r.Id = Get<int64_t>(j, "I");
  r.CharacterId = Get<int32_t>(j, "CI");
  r.CharacterColorId = Get<int32_t>(j, "CCI");
  r.MotorId = Get<int32_t>(j, "MI");
  r.MotorColorId = Get<int32_t>(j, "MCI");
  r.MotorUpgradeId = Get<int32_t>(j, "MUI");
  r.WeaponId = Get<int32_t>(j, "WI");
  r.Name = Get<std::string>(j, "N");
  r.XpLevel = Get<int32_t>(j, "XL");
  r.IsBot = Get<bool>(j, "IB");
  return true;
}
}  // namespace

// Decodes into a local record and copies it over at the end, so a false return leaves out as it
// was.
bool DecodeRecord(const std::string& text, MultiPlayerData& out) {
  json j;
  MultiPlayerData r;
  if (!Parse(text, j) || !FromJson(j, r)) return false;
  out = r;
  return true;
}
// All or nothing: one element that is not an object rejects the whole list. On success the list
// replaces what out held, and [] empties it.
bool DecodeRecords(const std::string& text, std::vector<MultiPlayerData>& out) {
  json j;
  if (!Parse(text, j) || !j.is_array()) return false;
  std::vector<MultiPlayerData> v;
  for (const auto& e : j) {
    MultiPlayerData r;
    if (!FromJson(e, r)) return false;
    v.push_back(r);
  }
  out = v;
  return true;
}
// Fields are written straight into out once the shape is checked, so an absent key resets its
// field to 0 instead of keeping the old value.
bool DecodeRecord(const std::string& text, MultiPlayerGameState& out) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  out.Id = Get<int64_t>(j, "Id");
  out.Distance = Get<float>(j, "D");
  out.XPosition = Get<float>(j, "XP");
  out.GameSpeed = Get<float>(j, "GS");
  out.Time = Get<float>(j, "T");
  return true;
}
bool DecodeRecord(const std::string& text, MultiPlayerAction& out) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  out.Id = Get<int64_t>(j, "Id");
  // The action travels as its number: 5 becomes Act::Damage. A missing "A" reads as 0, which is
  // Act::Nitro.
  out.Action = static_cast<Act>(Get<int>(j, "A"));
  return true;
}
// "D" is the difficulty here but the distance in a game state and the delay in DecodeDelay, so the
// caller must pick the decoder from the message kind, not from the keys.
bool DecodeRecord(const std::string& text, Map& out) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  out.LocationIndex = Get<int32_t>(j, "LI");
  out.MultiplayerSeed = Get<int32_t>(j, "MS");
  out.Difficulty = Get<int32_t>(j, "D");
  out.Reward = Get<int32_t>(j, "R");
  return true;
}
bool DecodeSettings(const std::string& text, MatchSettings& out) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  // The wait is a text of hours:minutes:seconds with fractional seconds allowed: "00:01:30.5"
  // gives 0 * 3600 + 1 * 60 + 30.5 = 90.5 seconds. Unless all three parts are read, the wait keeps
  // its earlier value, whereas the two ping settings below fall back to 0.
  const std::string span = Get<std::string>(j, "MMWT");
  int h = 0, m = 0;
  double s = 0;
  if (std::sscanf(span.c_str(), "%d:%d:%lf", &h, &m, &s) == 3)
    out.MatchMakingWaiteTime = h * 3600 + m * 60 + s;
  out.PingCount = Get<int32_t>(j, "P");
  out.MaxAcceptablePing = Get<float>(j, "MAP");
  return true;
}
// Reads the same two keys that EncodeDamage writes.
bool DecodeDamage(const std::string& text, int64_t& id, float& value) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  id = Get<int64_t>(j, "UI");
  value = Get<float>(j, "DV");
  return true;
}
bool DecodeDelay(const std::string& text, int64_t& id, float& value) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  id = Get<int64_t>(j, "Id");
  value = Get<float>(j, "D");
  return true;
}
bool DecodeIds(const std::string& text, std::vector<int64_t>& out) {
  json j;
  if (!Parse(text, j) || !j.is_array()) return false;
  // Cleared only after the shape check, so a payload that is not an array leaves the earlier ids
  // in place.
  out.clear();
  for (const auto& e : j) out.push_back(e.get<int64_t>());
  return true;
}
bool DecodeUsersDelay(const std::string& text, std::map<int64_t, uint32_t>& out) {
  json j;
  if (!Parse(text, j) || !j.is_object()) return false;
  out.clear();
  // JSON object keys are text, so each id is converted back to a number: {"42":6} gives out[42] =
  // 6.
  for (auto it = j.begin(); it != j.end(); ++it) out[std::stoll(it.key())] = it.value().get<uint32_t>();
  return true;
}
// ordered_json writes keys in the order they are assigned here; plain json would sort them by
// name. Reordering these lines changes the text sent.
std::string EncodeRecord(const MultiPlayerData& r) {
  ordered_json j;
  j["I"] = r.Id;
  j["CI"] = r.CharacterId;
  j["CCI"] = r.CharacterColorId;
  j["MI"] = r.MotorId;
  j["MCI"] = r.MotorColorId;
  j["MUI"] = r.MotorUpgradeId;
  j["WI"] = r.WeaponId;
  j["N"] = r.Name;
  j["XL"] = r.XpLevel;
  j["IB"] = r.IsBot;
  return j.dump();
}
std::string EncodeRecord(const MultiPlayerGameState& r) {
  ordered_json j;
  j["Id"] = r.Id;
  j["D"] = r.Distance;
  j["XP"] = r.XPosition;
  j["GS"] = r.GameSpeed;
  j["T"] = r.Time;
  return j.dump();
}
std::string EncodeRecord(const MultiPlayerAction& r) {
  ordered_json j;
  j["Id"] = r.Id;
  // Sent as the enum's number, so renumbering Act changes the message.
  j["A"] = static_cast<int>(r.Action);
  return j.dump();
}

std::string EncodeDamage(int64_t id, float value) {
  ordered_json j;
  j["UI"] = id;
  j["DV"] = value;
  return j.dump();
}

}  // namespace game
