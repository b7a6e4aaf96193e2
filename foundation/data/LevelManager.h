#pragma once
// The campaign: chapters of levels, the level the next campaign run plays, the furthest
// level unlocked and the stars won per level.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/IDBItem.h"
#include "foundation/data/MatchBase.h"
#include "foundation/data/Settings.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

class DatabaseManager;

// One campaign level; copies are handed out.
struct Level {
  int32_t LocationIndex = 0;
  std::string PersianTitle;
  std::string EnglishTitle;
  std::string PersianDesc;
  std::string EnglishDesc;
  std::string Icon;  // sprite name; may be empty
  ::game::MatchBase MatchBase;
  int32_t rank = 0;          // stars won, filled at load
  int32_t chapterIndex = 0;  // own position, filled at load
  int32_t levelIndex = 0;

  const std::string& GetLevelTitle(Settings::Language edition) const {
    return edition == Settings::Language::English ? EnglishTitle : PersianTitle;
  }
  const std::string& GetLevelDesc(Settings::Language edition) const {
    return edition == Settings::Language::English ? EnglishDesc : PersianDesc;
  }

  template <class V>
  void Fields(V& v) {
    v("LocationIndex", LocationIndex);
    v("PersianTitle", PersianTitle);
    v("EnglishTitle", EnglishTitle);
    v("PersianDesc", PersianDesc);
    v("EnglishDesc", EnglishDesc);
    v("Icon", Icon);
    v("MatchBase", MatchBase);
  }
};

struct Chapter {
  struct WeaponReward {
    int32_t Level = 0;     // a level index
    int32_t WeaponID = 0;  // a weapon catalogue index

    template <class V>
    void Fields(V& v) {
      v("Level", Level);
      v("WeaponID", WeaponID);
    }
  };

  std::string Name;
  std::string englishTitle;
  std::string persianTitle;
  std::string icon;  // sprite name
  std::vector<::game::Level> Levels;
  // What quick-play level mode gives the player in this chapter; -1 for none.
  int32_t MotorId = -1;
  int32_t MotorCustom = -1;
  platform::Vector2 MotorSpeedMinMax{0.f, 0.f};
  int32_t CharacterId = -1;
  int32_t CharacterCustom = -1;
  int32_t CharacterIdFarsi = -1;
  int32_t CharacterCustomFarsi = -1;
  std::vector<WeaponReward> weaponRewards;

  const std::string& GetTitle(Settings::Language edition) const {
    return edition == Settings::Language::English ? englishTitle : persianTitle;
  }
  // The weapon of the last reward, in list order, given at or before `currentLevel`; -1.
  int32_t CurrentWeaponID(int32_t currentLevel) const;
  bool CheckNewWeaponReward(int32_t currentLevel) const;

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("englishTitle", englishTitle);
    v("persianTitle", persianTitle);
    v("icon", icon);
    v("Levels", Levels);
    v("MotorId", MotorId);
    v("MotorCustom", MotorCustom);
    v("MotorSpeedMinMax", MotorSpeedMinMax);
    v("CharacterId", CharacterId);
    v("CharacterCustom", CharacterCustom);
    v("CharacterIdFarsi", CharacterIdFarsi);
    v("CharacterCustomFarsi", CharacterCustomFarsi);
    v("weaponRewards", weaponRewards);
  }
};

class LevelManager : public IDBItem {
 public:
  static inline const std::string ChapterKey = "chapter";
  static inline const std::string LevelKey = "level";

  int32_t chapterIndex = 0;  // the current level: what the next campaign run plays
  int32_t levelIndex = 0;
  int32_t recordChapterIndex = 0;  // the furthest level the player may play
  int32_t recordLevelIndex = 0;
  std::vector<Chapter> chapters;
  DatabaseManager* database = nullptr;  // for the current motorbike's speed

  // "level" + chapter + level in decimal digits with nothing between them.
  static std::string StarKey(int32_t chapter, int32_t level);

  int32_t ChapterLength() const;
  float ChapterPercentComplete() const;   // 0 for a chapter without levels
  const Chapter* CurrentChapter() const;  // null without chapters
  Level CurrentLevel() const;
  // A copy of the level; chapter and level indices are clamped. A default level (logged)
  // when the campaign has none.
  Level GetLevel(int32_t chapIndex, int32_t lveIndex) const;
  std::string levelIcon() const;
  std::string GetLevelIcon(int32_t chapterInd, int32_t levelInd) const;
  std::vector<Level> GetAllLevels() const;
  bool CheckUnLock(int32_t chapIndex, int32_t lveIndex) const;
  bool CheckChapterJustAcomplish() const;
  float GetAutomaticSpeed() const;
  // True once the last level of the last chapter has been won (or the record was set past
  // the last chapter), so the campaign mode can switch off.
  bool AllLevelDone() const;
  int32_t GetRecordChapterIndex() const { return recordChapterIndex; }
  int32_t GetRecordLevelIndex() const { return recordLevelIndex; }
  void ResetIndexRecords();
  // After a won campaign race: stores the stars (3 for rank 0, 2 for rank 1, else 1) when
  // they beat the stored ones, advances the record when the record level was played, then
  // saves and loads again, so the current level becomes the record.
  void SetRecord(int32_t rank);

  void Init() override {}
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("chapters", chapters);
  }

 private:
  void ClampCurrent();
  // A stored record outside the campaign, for this run only: negative is the first level, a
  // level past its chapter's end the chapter's last level, past the last chapter its last level.
  void RepairRecord();
  std::optional<std::pair<int32_t, int32_t>> stored_;  // the record as the store holds it
  const Chapter* ChapterAt(int32_t index) const;       // clamped; null without chapters
};

}  // namespace game
