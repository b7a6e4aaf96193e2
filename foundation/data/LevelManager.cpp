/*
 * Tracks the player's way through a campaign of chapters and levels, and answers questions about
 * it such as unlocks, icons, rewards and speed. Two positions are kept: the current one, which is
 * being played, and the record, the furthest level reached. SetRecord stores the stars of a won
 * level, advances the record if that level was the record, then saves and reloads, which moves the
 * current position to the record. Load repairs positions that no longer fit the content, while
 * stored_ remembers what the store holds so that Save never moves it back.
 */
#include "foundation/data/LevelManager.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

// ---------------------------------------------------------------- chapter

int32_t Chapter::CurrentWeaponID(int32_t currentLevel) const {
  int32_t id = -1;
  // The last matching entry wins, not the one with the highest Level, so the rewards must be
  // listed by rising Level. With no match the result is -1.
  for (const WeaponReward& r : weaponRewards)
    if (r.Level <= currentLevel) id = r.WeaponID;
  return id;
}

bool Chapter::CheckNewWeaponReward(int32_t currentLevel) const {
  // Compares the weapon one level earlier with the one now, so IDs must rise along the rewards.
  // With ID 1 from level 0 and ID 2 from level 3, only level 3 returns true.
  return currentLevel > 0 && CurrentWeaponID(currentLevel - 1) < CurrentWeaponID(currentLevel);
}

// ---------------------------------------------------------------- campaign

std::string LevelManager::StarKey(int32_t chapter, int32_t level) {
  // The digits are joined without a separator: chapter 1, level 2 ends in "12". LevelKey alone
  // holds the record's level, so the appended digits also keep stars apart from it.
  return LevelKey + std::to_string(chapter) + std::to_string(level);
}

const Chapter* LevelManager::ChapterAt(int32_t index) const {
  if (chapters.empty()) return nullptr;
  // Out-of-range indices fall back to the first or last chapter, so null means an empty campaign
  // and nothing else.
  return &chapters[static_cast<size_t>(
      std::clamp<int32_t>(index, 0, static_cast<int32_t>(chapters.size()) - 1))];
}

void LevelManager::ClampCurrent() {
  if (chapters.empty()) {
    chapterIndex = 0;
    levelIndex = 0;
    return;
  }
  chapterIndex = std::clamp<int32_t>(chapterIndex, 0, static_cast<int32_t>(chapters.size()) - 1);
  const int32_t n = static_cast<int32_t>(chapters[static_cast<size_t>(chapterIndex)].Levels.size());
  levelIndex = n == 0 ? 0 : std::clamp<int32_t>(levelIndex, 0, n - 1);
}

int32_t LevelManager::ChapterLength() const {
  const Chapter* c = ChapterAt(chapterIndex);
  return c ? static_cast<int32_t>(c->Levels.size()) : 0;
}

float LevelManager::ChapterPercentComplete() const {
  const int32_t n = ChapterLength();
  // A fraction, not a percentage: the levels before the current one over the chapter's length. At
  // index 4 of 5 levels it is 0.8, so it stays below 1 for a valid index.
  return n == 0 ? 0.f : static_cast<float>(levelIndex) / static_cast<float>(n);
}

const Chapter* LevelManager::CurrentChapter() const {
  return ChapterAt(chapterIndex);
}

Level LevelManager::CurrentLevel() const {
  return GetLevel(chapterIndex, levelIndex);
}

Level LevelManager::GetLevel(int32_t chapIndex, int32_t lveIndex) const {
  const Chapter* c = ChapterAt(chapIndex);
  if (!c || c->Levels.empty()) {
    platform::LogLine(platform::LogLevel::Error, "LevelManager: no level in chapter ", chapIndex,
                      " of a campaign of ", chapters.size(), " chapters");
    return Level{};
  }
  const int32_t n = static_cast<int32_t>(c->Levels.size());
  return c->Levels[static_cast<size_t>(std::clamp<int32_t>(lveIndex, 0, n - 1))];
}

std::string LevelManager::levelIcon() const {
  const Chapter* c = CurrentChapter();
  if (!c) return {};
  // Checked first because CurrentLevel would log an error for a chapter without levels.
  if (!c->Levels.empty()) {
    const Level l = CurrentLevel();
    if (!l.Icon.empty()) return l.Icon;
  }
  return c->icon;
}

std::string LevelManager::GetLevelIcon(int32_t chapterInd, int32_t /*levelInd*/) const {
  const Chapter* c = ChapterAt(chapterInd);
  return c ? c->icon : std::string();
}

std::vector<Level> LevelManager::GetAllLevels() const {
  std::vector<Level> all;
  for (const Chapter& c : chapters) all.insert(all.end(), c.Levels.begin(), c.Levels.end());
  return all;
}

bool LevelManager::CheckUnLock(int32_t chapIndex, int32_t lveIndex) const {
  // Chapter decides first, level only on a tie. With the record at (1, 2), level (0, 9) and level
  // (1, 2) are open and (1, 3) is not.
  return chapIndex < recordChapterIndex || (chapIndex == recordChapterIndex && lveIndex <= recordLevelIndex);
}

bool LevelManager::CheckChapterJustAcomplish() const {
  // Looks only at the position, not at stars. SetRecord moves the current position, so the answer
  // can differ before and after it.
  return levelIndex == ChapterLength() - 1;
}

float LevelManager::GetAutomaticSpeed() const {
  const Chapter* c = CurrentChapter();
  // A chapter of one level has no range to interpolate over.
  if (c && c->Levels.size() > 1) {
    const float x = c->MotorSpeedMinMax.x, y = c->MotorSpeedMinMax.y;
    const float n = static_cast<float>(c->Levels.size());
    // Dividing by n - 1 makes the last level reach the maximum exactly: from 10 to 20 over 5
    // levels, index 2 gives 15. A result of 0 or less falls through to the current motorbike's
    // speed.
    const float speed = x + (y - x) * static_cast<float>(levelIndex) / (n - 1.f);
    if (speed > 0.f) return speed;
  }
  const VehiclesClass::ItemClass* bike = database ? database->VehiclesProfile.Current() : nullptr;
  return bike ? bike->Speed() : 0.f;
}

bool LevelManager::AllLevelDone() const {
  if (chapters.empty()) return false;
  if (chapterIndex >= static_cast<int32_t>(chapters.size()) ||
      recordChapterIndex >= static_cast<int32_t>(chapters.size()))
    return true;
  const Chapter& last = chapters.back();
  // Stars are written only for a won level, so stars on the final level mean it was won.
  return !last.Levels.empty() && last.Levels.back().rank > 0;
}

void LevelManager::ResetIndexRecords() {
  recordChapterIndex = chapterIndex;
  recordLevelIndex = levelIndex;
}

void LevelManager::SetRecord(int32_t rank) {
  // Rank 0 earns 3 stars, rank 1 earns 2 and anything from 2 up earns 1. The subtraction is done
  // in 64 bits so that an extreme negative rank cannot overflow.
  const int64_t stars = std::clamp<int64_t>(3 - static_cast<int64_t>(rank), 1, 3);
  const std::string key = StarKey(chapterIndex, levelIndex);
  if (stars > PlayerPrefs::GetInt(key, 0)) PlayerPrefs::SetInt(key, static_cast<int32_t>(stars));
  // Only winning the record level itself opens the next one; replaying an earlier level can
  // improve its stars but leaves the record alone.
  if (chapterIndex == recordChapterIndex && levelIndex == recordLevelIndex) {
    const Chapter* c = ChapterAt(recordChapterIndex);
    const int32_t n = c ? static_cast<int32_t>(c->Levels.size()) : 0;
    if (recordLevelIndex + 1 < n) {
      ++recordLevelIndex;
    } else if (recordChapterIndex + 1 < static_cast<int32_t>(chapters.size())) {
      ++recordChapterIndex;
      recordLevelIndex = 0;
    }
    // Past the last level of the last chapter the record stays where it is.
  }
  // Save must come first, because Load reads the record back from the store and would discard the
  // advance just made. Load also refreshes the ranks held in the levels.
  Save();
  Load();
}

// Pairs compare by chapter, then level: with (2, 5) stored, (3, 0) is written and (2, 4) is not.
void LevelManager::Save() {
  ClampCurrent();
  // The stored record is the player's; content that lost chapters or levels repairs it only
  // for the run. It is written when the player gets past it, never moved back.
  if (stored_ && std::pair(recordChapterIndex, recordLevelIndex) <= *stored_) return;
  PlayerPrefs::SetInt(ChapterKey, recordChapterIndex);
  PlayerPrefs::SetInt(LevelKey, recordLevelIndex);
  stored_ = std::pair(recordChapterIndex, recordLevelIndex);
}

void LevelManager::RepairRecord() {
  if (chapters.empty()) return;
  const int32_t last = static_cast<int32_t>(chapters.size()) - 1;
  auto length = [&](int32_t c) {
    return static_cast<int32_t>(chapters[static_cast<size_t>(c)].Levels.size());
  };
  int32_t c = recordChapterIndex, l = recordLevelIndex;
  if (c < 0) c = 0, l = 0;
  // A record beyond the campaign lands on its final level: with 3 chapters of 5 levels, (5, 0)
  // becomes (2, 4). The clamp below turns the -1 of an empty chapter into 0.
  if (c > last) c = last, l = length(last) - 1;
  // A level past its chapter's end plays the chapter's last level: never a level the player
  // has not reached. SetRecord advances from there, so the campaign never locks.
  l = std::clamp<int32_t>(l, 0, std::max<int32_t>(length(c) - 1, 0));
  if (c == recordChapterIndex && l == recordLevelIndex) return;
  platform::LogLine(platform::LogLevel::Warning, "LevelManager: the stored campaign record (chapter ",
                    recordChapterIndex, ", level ", recordLevelIndex,
                    ") lies outside the campaign; repaired to (", c, ", ", l,
                    ") for this run, the stored record is kept");
  chapterIndex = recordChapterIndex = c;
  levelIndex = recordLevelIndex = l;
}

void LevelManager::Load() {
  if (PlayerPrefs::HasKey(ChapterKey)) recordChapterIndex = chapterIndex = PlayerPrefs::GetInt(ChapterKey, 0);
  if (PlayerPrefs::HasKey(LevelKey)) recordLevelIndex = levelIndex = PlayerPrefs::GetInt(LevelKey, 0);
  stored_.reset();
  if (PlayerPrefs::HasKey(ChapterKey) || PlayerPrefs::HasKey(LevelKey))
    stored_ = std::pair(recordChapterIndex, recordLevelIndex);
  // Runs after stored_ has taken the raw values, so Save compares against what is really in the
  // store and not against the repaired record.
  RepairRecord();
  ClampCurrent();
  for (size_t i = 0; i < chapters.size(); ++i) {
    std::vector<Level>& levels = chapters[i].Levels;
    for (size_t j = 0; j < levels.size(); ++j) {
      levels[j].rank = PlayerPrefs::GetInt(StarKey(static_cast<int32_t>(i), static_cast<int32_t>(j)), 0);
      // Each level learns its own position, so the copies handed out by GetLevel and GetAllLevels
      // still tell where they belong.
      levels[j].chapterIndex = static_cast<int32_t>(i);
      levels[j].levelIndex = static_cast<int32_t>(j);
    }
  }
  // A first start writes the record it begins at; a stored one is never rewritten by a load.
  if (!stored_) Save();
}

}  // namespace game
