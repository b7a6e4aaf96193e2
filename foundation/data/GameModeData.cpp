/*
 * Builds a mode's object from its template and keeps that mode's coins and best result in the
 * preference store. The InitObject methods share BuildMode, which checks the template through
 * TemplateOf, instantiates it and hands the controller the record's address. The record setters
 * and AddCoins change the fields and save at once, so no separate commit is needed, and Load reads
 * the same keys back. The online race record stores nothing.
 */
#include "foundation/data/GameModeData.h"

#include <cmath>
#include <limits>

#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

namespace {

// Adds in 64 bits, where two 32-bit values cannot overflow, then pins the result: 2147483600 + 100
// gives 2147483647. Coin totals stop at the limit instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

platform::Prefab TemplateOf(const std::string& name, const char* record) {
  const std::string path = kGamesFolder + name;
  if (!platform::Resources::LoadJson(path)) {
    platform::LogLine(platform::LogLevel::Error, record, " '", name, "': no mode template \"", path, "\"");
    return {};
  }
  return platform::Prefab{path};
}

// Builds the mode object and gives its controller the record.
template <class Controller, class Record>
platform::GameObject* BuildMode(Record* record, const char* recordType, const char* controllerType) {
  const platform::Prefab prefab = TemplateOf(record->name, recordType);
  if (prefab.empty()) return nullptr;
  platform::GameObject* go = platform::Resources::Instantiate(prefab);
  if (!go) return nullptr;
  if (Controller* c = go->GetComponent<Controller>()) {
    c->gameMode = record;
  } else {
    // The object is still returned when the controller is missing, so a non-null result does not
    // prove that the record was attached.
    platform::LogLine(platform::LogLevel::Error, recordType, " '", record->name, "': the template \"",
                      prefab.path, "\" has no ", controllerType);
  }
  return go;
}

}  // namespace

// ---------------------------------------------------------------- time trial

platform::Prefab GameTimeTrialData::GetLevel() const {
  return TemplateOf(name, "GameTimeTrialData");
}

platform::GameObject* GameTimeTrialData::InitObject() {
  platform::GameObject* go = BuildMode<GameTimeTrial>(this, "GameTimeTrialData", "GameTimeTrial");
  // Building the object starts a new run, so the next longer distance is reported as a first
  // record again.
  newRecordeRegistered = false;
  return go;
}

bool GameTimeTrialData::SetRecordDistance(float newRec) {
  // The negated comparison refuses NaN along with equal and shorter distances; a plain newRec <=
  // RecordDistance test would let NaN through.
  if (!(newRec > RecordDistance)) return false;
  RecordDistance = newRec;
  Save();
  // The longer distance is already saved here; only the report is limited to one per run. From a
  // record of 100, calls with 120 and then 130 both save, but return true and then false.
  if (newRecordeRegistered) return false;
  newRecordeRegistered = true;
  return true;
}

int32_t GameTimeTrialData::GetLeaderboardDistance() const {
  const double v = static_cast<double>(RecordDistance) * 1000.0;
  // Converting a double outside the int32 range is undefined, so NaN and both limits are handled
  // before the cast. A distance of 12.3456 becomes 12345.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

void GameTimeTrialData::AddCoins(int32_t value) {
  CoinsAll = SaturatingAdd(CoinsAll, value);
  Save();
}

void GameTimeTrialData::Save() {
  PlayerPrefs::SetFloat(keyDistance(), RecordDistance);
  PlayerPrefs::SetInt(keyCoins(), CoinsAll);
}

void GameTimeTrialData::Load() {
  // Without a stored key the distance starts at 0 whatever the template holds, while the coins
  // keep their authored value.
  RecordDistance = PlayerPrefs::HasKey(keyDistance()) ? PlayerPrefs::GetFloat(keyDistance(), 0.f) : 0.f;
  if (PlayerPrefs::HasKey(keyCoins())) CoinsAll = PlayerPrefs::GetInt(keyCoins(), CoinsAll);
  // No distance beats NaN or infinity, so such a record would stand for good.
  if (!std::isfinite(RecordDistance)) {
    platform::LogLine(platform::LogLevel::Warning, "GameTimeTrialData '", name,
                      "': the stored distance record ", RecordDistance, " is no distance; repaired to 0");
    RecordDistance = 0.f;
    PlayerPrefs::SetFloat(keyDistance(), RecordDistance);
  }
}

// ---------------------------------------------------------------- race group

platform::Prefab GameRaceGroupData::GetLevel() const {
  return TemplateOf(name, "GameRaceGroupData");
}

platform::GameObject* GameRaceGroupData::InitObject() {
  return BuildMode<GameRaceGroup>(this, "GameRaceGroupData", "GameRaceGroup");
}

int GameRaceGroupData::GetLevelCount() const {
  const platform::json* comp = platform::Resources::FindComponentJson(kGamesFolder + name, "GameRaceGroup");
  // A missing template, a missing controller and a matchBase that is no array all give 0, the same
  // answer as an empty table.
  if (!comp) return 0;
  auto it = comp->find("matchBase");
  return it != comp->end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

void GameRaceGroupData::SetRecord(int32_t newRecord) {
  // The record only moves forward here, so replaying an earlier race cannot lower it;
  // SetTestRecord sets it either way.
  if (newRecord <= record) return;
  record = newRecord;
  Save();
}

void GameRaceGroupData::SetTestRecord(int32_t value) {
  record = value;
  Save();
}

void GameRaceGroupData::AddCoins(int32_t value) {
  CoinsAll = SaturatingAdd(CoinsAll, value);
  Save();
}

void GameRaceGroupData::Save() {
  PlayerPrefs::SetInt(keyCoins(), CoinsAll);
  PlayerPrefs::SetInt(KeyRecord(), record);
}

void GameRaceGroupData::Load() {
  if (PlayerPrefs::HasKey(keyCoins())) CoinsAll = PlayerPrefs::GetInt(keyCoins(), CoinsAll);
  if (PlayerPrefs::HasKey(KeyRecord())) record = PlayerPrefs::GetInt(KeyRecord(), record);
}

// ---------------------------------------------------------------- online race

platform::Prefab GameMultiplayerData::GetLevel() const {
  return TemplateOf(name, "GameMultiplayerData");
}

platform::GameObject* GameMultiplayerData::InitObject() {
  return BuildMode<GameMultiplayerGroup>(this, "GameMultiplayerData", "GameMultiplayerGroup");
}

}  // namespace game
