#pragma once
// The per-location mode records: time trial, race group and online race. Each names its
// template under "Games/" and builds it when a run opens.
#include <cstdint>
#include <string>

#include "foundation/data/IDBItem.h"
#include "platform/core/Fields.h"

namespace game {

inline const std::string kGamesFolder = "Games/";

class GameTimeTrialData : public GameModeData {
 public:
  std::string name;  // template name under "Games/" and key prefix
  float RecordDistance = 0.f;
  bool newRecordeRegistered = false;  // this run already reported a new record; not stored
  int32_t CoinsAll = 0;

  std::string keyDistance() const { return name + "_DistanceRecord"; }
  std::string keyCoins() const { return name + "_Coins"; }
  platform::Prefab GetLevel() const;  // empty (logged) when the template is missing
  platform::GameObject* InitObject() override;
  // Stores a longer distance; true only for the first new record of the run.
  bool SetRecordDistance(float newRec);
  int32_t GetLeaderboardDistance() const;  // metres x 1000, truncated
  int32_t GetCoins() const { return CoinsAll; }
  void AddCoins(int32_t value);
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("RecordDistance", RecordDistance);
    v("CoinsAll", CoinsAll);
  }
};

class GameRaceGroupData : public GameModeData {
 public:
  std::string name;
  int32_t TestLevel = 0;  // authoring aid; the game ignores it
  int32_t CoinsAll = 0;
  int32_t record = 0;  // races of the location's table won in order: the next one's index

  std::string keyCoins() const { return name + "_Coins"; }
  std::string KeyRecord() const { return name + "_Record"; }
  platform::Prefab GetLevel() const;
  platform::GameObject* InitObject() override;
  // The matches in the template's race controller, read without building it.
  int GetLevelCount() const;
  int32_t GetRecord() const { return record; }
  void SetRecord(int32_t newRecord);
  void SetTestRecord(int32_t value);
  int32_t GetCoins() const { return CoinsAll; }
  void AddCoins(int32_t value);
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("TestLevel", TestLevel);
    v("CoinsAll", CoinsAll);
    v("record", record);
  }
};

class GameMultiplayerData : public GameModeData {
 public:
  std::string name;

  platform::Prefab GetLevel() const;
  platform::GameObject* InitObject() override;
  void Save() override {}
  void Load() override {}

  template <class V>
  void Fields(V& v) {
    v("name", name);
  }
};

}  // namespace game
