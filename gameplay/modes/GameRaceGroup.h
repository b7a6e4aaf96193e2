#pragma once
// The race controller: runs one match of five types (Race, Boss, Bonuss, Collect, Tutorial)
// against rival riders or a boss on one location, or the race against a single bot that
// stands for an online race. Built per race from the location's race record (the
// "Games/RaceGroup_*" templates) and destroyed when the run is cleared. It sets the match up
// (rivals with speeds, hit points and weapons, the boss, collect targets, start slots, the
// intro), decides when the road must end, ranks the player, computes the reward and the
// continue price, times the helicopter, shows the first-race tutorials and hands the result
// to the run manager's GameOver.
//
// The match comes from the campaign level being played, or else from the location's own
// match table by race index.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/GameModeData.h"
#include "foundation/data/LevelManager.h"
#include "foundation/data/MatchBase.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}

namespace game {

class DatabaseManager;
class EnemyController;
class Manager;
class PlayerManager;

class GameRaceGroup : public platform::Behaviour {
 public:
  using MatchBase = ::game::MatchBase;
  using matchType = ::game::matchType;

  // A rival template and the race index at which it tops out (in the bot list: the index
  // of the motorbike it belongs to).
  struct enemyInfo {
    platform::Prefab enemyTemplate;
    int maxLevel = 0;

    template <class V>
    void Fields(V& v) {
      v("enemyTemplate", enemyTemplate);
      v("maxLevel", maxLevel);
    }
  };

  // ---------------------------------------------------------------- statics
  static inline platform::Ref<GameRaceGroup> Instance;
  static inline int currentLevelindex = 0;  // the race index, or the campaign level index
  static inline Level currentLevel;         // the campaign's current level at the last set-up
  static inline int8_t MultiPlayersPassed = 0;

  // The running controller's match, or null when no race controller runs (the road pieces
  // and triggers read its rules).
  static const MatchBase* Match();

  // ---------------------------------------------------------------- fields
  bool start = false;
  GameRaceGroupData* gameMode = nullptr;  // set by InitObject; the record lives in the database
  std::vector<MatchBase> matchBase;       // the location's table for quick races
  MatchBase currentMatch;
  std::vector<enemyInfo> enemies;  // weakest first
  std::vector<enemyInfo> multiplayerEnemies;
  std::vector<platform::Vector2> points, multiplayerBotPoints;
  std::vector<platform::Vector2> pointList;
  std::string icon;  // chapter icon of quick races (sprite name)
  WeatherProperty weather;
  int enemyCount = 3;
  float raceDistanceConst = 0.f;
  float raceDistance = 0.f;
  float currentBendYPercent = 0.f, currentBendXPercent = 0.f;
  int startGameDif = 0;
  float playerSpeed = 0.f;
  platform::Vector2 enemySpeedRange{0.f, 0.f};
  std::vector<platform::Prefab> allEnemeisSourceList;
  std::vector<platform::Ref<EnemyController>> raceCurrentEnemies;  // the boss first in a Boss match
  platform::Ref<platform::Transform> ClosestEnemy;
  int myRank = 0;
  bool winResult = false;
  bool bossDestroyed = false;
  float gameTimer = 0.f;
  float timerForHelicoopter = 0.f;
  int continueUsedCount = 1;
  float introStopTimer = 0.f;
  bool tutorialFirstEnemy = false;
  bool ememyIsHitting = false;  // a rival is in its melee (one at a time in the race)
  float baseTimeForHelicoopter = 60.f;
  int weaponLevelSelectRange = 2;

  // Tests hand a seeded generator in; null draws from the unseeded one.
  platform::Rng* rng = nullptr;

  // ---------------------------------------------------------------- properties
  bool isBot() const;
  void set_isBot(bool value);
  bool introStopMode() const;
  void set_introStopMode(bool value);
  bool finishedRace() const { return !start; }

  // ---------------------------------------------------------------- operations
  // Sets the match up and starts the run (the manager's Init). False, logged, when the
  // match cannot be played (a Boss match naming no boss): nothing is started.
  bool InitRace(int index);
  void InitRaceMultiplayerBot();
  void EndRaceGroup(PlayerManager* bike);
  void EnemyPassRaceEnding(platform::GameObject* rival);
  void ContinueShow();
  int GetReward(int rank, bool win) const;
  // The continue price of the running match (campaign or quick race).
  int ContinuePrice() const;
  // The reward the race intro promises: what the match pays a win in first place.
  int PromisedReward() const;
  float GetPosInRoad(float maxHeight, float offset) const;
  bool CheckCompleteChapter() const;
  void ClearEnemy();
  void InitFinishRoadPack();
  void InitMainMenu();
  // The match's icon: the campaign level's own, else the mission type's.
  static std::string GetIcon(const MatchBase& match);
  // The level as the publisher's level events name it: "Chapter:<c>Level:<l>".
  static std::string ChapterLevelText(int chapter, int level);
  // The ranked end of the race (after the end routine's wait).
  void GameOver();

  // What the race's end gives by match type: the rank, the reward and whether it is won.
  struct Result {
    int rank = 0;
    int reward = 0;
    bool win = false;
  };
  Result RaceResult() const;

  // The rival pool of a race index (step 4 of the set-up): templates of `enemies`, padded
  // from the upper half until it holds `count`.
  std::vector<platform::Prefab> RivalPool(int index, int count);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("matchBase", matchBase);
    v("enemies", enemies);
    v("multiplayerEnemies", multiplayerEnemies);
    v("points", points);
    v("multiplayerBotPoints", multiplayerBotPoints);
    v("icon", icon);
    v("weather", weather);
    v("enemyCount", enemyCount, 0, MatchBase::kMaxEnemyCount);
    v("baseTimeForHelicoopter", baseTimeForHelicoopter);
    v("weaponLevelSelectRange", weaponLevelSelectRange);
  }

 private:
  platform::Rng& R() const;
  static float TemplateMaxSpeed(const platform::Prefab& rider);
  EnemyController* SpawnRider(const platform::Prefab& templ);
  // The steps of InitRace.
  bool TakeMatch(int index, Manager& manager, DatabaseManager& db);
  void SetUpCounts(Manager& manager);
  std::pair<std::string, std::string> IntroTexts() const;
  bool SetUpMatchType(DatabaseManager& db);
  void SpawnRivals(DatabaseManager& db);
  void StartRace(Manager& manager, DatabaseManager& db, const std::string& title,
                 const std::string& description);
  void PlaceAndArm();
  void FinishRules();
  void HelicopterTimer(float dt);
  void FirstEnemyTutorial();
  void EnemyCloseCheck();
  void IntroStop();
  void StartEnd();
  platform::Routine ShowStatis();
  platform::Routine CollectTutorial();
  platform::Routine BossTutorial();

  void BossWatch();
  void ResetEnd();

  bool endStarted_ = false;
  bool crossedDead_ = false;  // the bike crossed the line dead (coasting after a death)
  bool bossJudged_ = false;   // the boss's fall (or its absence) has been looked at
  bool touchGuideShown_ = false;
};

}  // namespace game
