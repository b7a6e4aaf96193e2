// The race controller's set-up (a match of the campaign or of the match table, and the race
// against a bot) and its running frame; the end of a race is in GameRaceGroupEnd.cpp.
#include "gameplay/modes/GameRaceGroup.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"

NL_REGISTER_COMPONENT(game::GameRaceGroup, "GameRaceGroup");

namespace game {

using platform::LogLevel;
using platform::LogLine;
using platform::Time;
using platform::Vector3;

namespace {

// The race intro's title and description of a match type (the description filled with the
// rank to win or the collect target), and the match type's icon name, from the text store.
std::string MissionTypeText(int type) {
  UIHelper* texts = UIHelper::Instance();
  return texts ? texts->GetArray("RaceMissionTypes").GetText(type) : std::string();
}

std::string DescriptionText(int type, int value) {
  UIHelper* texts = UIHelper::Instance();
  return texts
             ? UIHelper::Format(texts->GetArray("RaceDescriptionTypes").GetText(type), std::to_string(value))
             : std::string();
}

std::string MissionTypeSprite(int type) {
  UIHelper* texts = UIHelper::Instance();
  return texts ? texts->GetMissionTypeSpr(type).name : std::string();
}

DatabaseManager* Db() {
  return DatabaseManager::Instance();
}

// Without a database this is false, so TakeMatch sends no level start to the publisher SDK.
bool English() {
  DatabaseManager* db = Db();
  return db && db->settings.English();
}

Settings::Language Edition() {
  DatabaseManager* db = Db();
  return db ? db->settings.language : Settings::Language::Farsi;
}

}  // namespace

// There is no separator between the parts: chapter 1, level 2 gives "Chapter:1Level:2".
std::string GameRaceGroup::ChapterLevelText(int chapter, int level) {
  return "Chapter:" + std::to_string(chapter) + "Level:" + std::to_string(level);
}

// ---------------------------------------------------------------- statics and properties

const MatchBase* GameRaceGroup::Match() {
  // The pointer leads into the live race object: it is null when no race exists, must not outlive
  // that race, and its contents change when another match is taken.
  GameRaceGroup* race = Instance.get();
  return race ? &race->currentMatch : nullptr;
}

// With a generator of its own the race repeats its draws for the same seed, as long as the calls
// keep their order; otherwise the shared unseeded generator serves.
platform::Rng& GameRaceGroup::R() const {
  return rng ? *rng : platform::UnseededRandom::generator();
}

// This flag and introStopMode are kept on the run manager, not here. Without a manager both read
// false and both setters do nothing.
bool GameRaceGroup::isBot() const {
  Manager* m = Manager::Instance();
  return m && m->isBot;
}

void GameRaceGroup::set_isBot(bool value) {
  if (Manager* m = Manager::Instance()) m->isBot = value;
}

bool GameRaceGroup::introStopMode() const {
  Manager* m = Manager::Instance();
  return m && m->isfastplayingIntro;
}

void GameRaceGroup::set_introStopMode(bool value) {
  if (Manager* m = Manager::Instance()) m->isfastplayingIntro = value;
}

void GameRaceGroup::Awake() {
  Instance.Reset(this);
}

void GameRaceGroup::OnDestroy() {
  // Cleared only while it still points here, so a race that has already registered itself in Awake
  // is not dropped when an older one is destroyed.
  if (Instance.get() == this) Instance.Reset();
}

// Reads the speed from the template's stored data, so riders can be compared before one is built.
// A missing component, or a maxSpeed that is not a number, counts as 140.
float GameRaceGroup::TemplateMaxSpeed(const platform::Prefab& rider) {
  const platform::json* comp = platform::Resources::FindComponentJson(rider.path, "EnemyController");
  if (!comp || !comp->is_object()) return 140.f;
  const auto it = comp->find("maxSpeed");
  return it != comp->end() && it->is_number() ? it->get<float>() : 140.f;
}

std::string GameRaceGroup::GetIcon(const MatchBase& match) {
  // An icon set on the level wins over the match type's.
  if (!currentLevel.Icon.empty()) return currentLevel.Icon;
  switch (match.type) {
    case matchType::Race:
      return MissionTypeSprite(0);
    case matchType::Boss:
      return MissionTypeSprite(2);
    case matchType::Bonuss:
      return MissionTypeSprite(1);
    case matchType::Collect: {
      // The collect item's own icon (its TriggerController's collectItemIcon).
      const platform::json* comp =
          platform::Resources::FindComponentJson(match.CollectItemTemplate.path, "TriggerController");
      // The type is checked before the value is read; a template without a usable icon name falls
      // back to the same sprite as a plain race.
      if (comp && comp->is_object() && comp->contains("collectItemIcon") &&
          (*comp)["collectItemIcon"].is_string())
        return (*comp)["collectItemIcon"].get<std::string>();
      return MissionTypeSprite(0);
    }
    case matchType::Tutorial:
      return MissionTypeSprite(4);
  }
  return MissionTypeSprite(0);
}

// ---------------------------------------------------------------- set-up

std::vector<platform::Prefab> GameRaceGroup::RivalPool(int index, int count) {
  // Collects templates that suit the level: first by level or by speed, then by random draws until
  // there are at least count of them. The result may hold more than count, may repeat a template,
  // and is empty when the enemies table is.
  std::vector<platform::Prefab> pool;
  if (enemies.empty()) return pool;
  // The last entry's maxLevel is taken as the table's highest, so the table must be ordered by
  // level. With a last maxLevel of 10 and index 7 the cap is 7, and the test below lets levels 6
  // and 7 in.
  const int cap = std::min(enemies.back().maxLevel, index);
  for (const enemyInfo& e : enemies) {
    if (e.enemyTemplate.empty()) continue;
    if (e.maxLevel <= cap && e.maxLevel > cap - 2) {
      pool.push_back(e.enemyTemplate);
      continue;
    }
    // An entry outside the level window can still join by its speed: at cap 0 and a playerSpeed of
    // 200, a top speed strictly between 180 and 200 qualifies.
    const float top = TemplateMaxSpeed(e.enemyTemplate);
    if (top < playerSpeed + 2.f * static_cast<float>(cap) &&
        top > (static_cast<float>(cap) / 10.f + 0.9f) * playerSpeed)
      pool.push_back(e.enemyTemplate);
  }
  const int n = static_cast<int>(enemies.size());
  while (static_cast<int>(pool.size()) < count) {
    // Tops the pool up from the upper half of the table. The upper bound is exclusive: with 5
    // entries the draw gives index 2, 3 or 4, and the same one may come again.
    const enemyInfo& e = enemies[static_cast<size_t>(R().Range(n / 2, n))];
    if (e.enemyTemplate.empty()) {
      LogLine(LogLevel::Error, "GameRaceGroup: a rival of the upper half names no template");
      // Leaves the loop rather than drawing again, since an upper half without templates would
      // keep it running forever. The pool can then be shorter than count.
      break;
    }
    pool.push_back(e.enemyTemplate);
  }
  return pool;
}

// Gives back a rider or null. An instance without an EnemyController is destroyed here, so a
// caller that gets null has nothing to clean up.
EnemyController* GameRaceGroup::SpawnRider(const platform::Prefab& templ) {
  Manager* manager = Manager::Instance();
  platform::GameObject* go = platform::Resources::Instantiate(templ, manager ? manager->root.get() : nullptr);
  EnemyController* rider = go ? go->GetComponent<EnemyController>() : nullptr;
  if (!rider) {
    LogLine(LogLevel::Error, "GameRaceGroup: the rider template \"", templ.path, "\" has no EnemyController");
    if (go) platform::Destroy(go);
  }
  return rider;
}

// The steps depend on each other: TakeMatch sets the match and playerSpeed that the counts use,
// the counts give the rival pool, and PlaceAndArm needs the boss or the rivals already in
// raceCurrentEnemies. On false, start has not been set.
bool GameRaceGroup::InitRace(int index) {
  Manager* manager = Manager::Instance();
  DatabaseManager* db = Db();
  if (!manager || !db) {
    platform::Log::Error("GameRaceGroup: no run manager or player database; the race cannot open");
    return false;
  }
  if (!TakeMatch(index, *manager, *db)) return false;
  SetUpCounts(*manager);
  const auto [title, description] = IntroTexts();
  if (!SetUpMatchType(*db)) return false;
  SpawnRivals(*db);
  PlaceAndArm();

  // 12. the bike, and the run
  if (PlayerManager* bike = manager->player.get()) bike->SetPlayerPos(0.f, 5.f);
  // Update does nothing until this is true, so it comes after every step that can fail.
  start = true;
  ResetEnd();
  continueUsedCount = 1;
  manager->Init();

  StartRace(*manager, *db, title, description);
  return true;
}

// 1 - 2. The statics, the bike's speed and the match: the table's entry, or the campaign
// level's (paying less for the stars it already has).
bool GameRaceGroup::TakeMatch(int index, Manager& manager, DatabaseManager& db) {
  // A static outlives the race object, so the count of the previous race has to be cleared by
  // hand.
  MultiPlayersPassed = 0;
  currentLevelindex = index;
  currentLevel = db.levelManager.CurrentLevel();
  const VehiclesClass::ItemClass* vehicle = db.VehiclesProfile.Current();
  playerSpeed = vehicle ? vehicle->speed._base : 0.f;

  const bool campaign = Manager::MissionsLevelMode();
  // A bot race uses the table even in campaign mode. On this path index must lie inside matchBase;
  // the campaign path replaces it with the level manager's own index.
  if (!campaign || isBot()) {
    if (index < 0 || index >= static_cast<int>(matchBase.size())) {
      LogLine(LogLevel::Error, "GameRaceGroup: no match at index ", index, " of the ", matchBase.size(),
              " in the table; the race cannot open");
      return false;
    }
    // A copy: SetUpMatchType later writes CollectItemMax and levelTime into currentMatch, and the
    // table entry must keep its authored values.
    currentMatch = matchBase[static_cast<size_t>(index)];
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->ProgressLevelsStart(
          AnalyticsManager::Name(static_cast<AnalyticsManager::Progression>(manager.RaceProgression)),
          std::to_string(index));
  } else {
    currentLevelindex = db.levelManager.levelIndex;
    currentMatch = manager.CurrentRaceSenario.MatchBase;
    currentMatch.SetDoneRank(manager.CurrentRaceSenario.rank + 1);
    const int chapter = db.levelManager.chapterIndex;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->ProgressLevelsStart(std::to_string(chapter), std::to_string(currentLevelindex));
    if (English()) platform::sdk::PublisherSdk::LevelStart(ChapterLevelText(chapter, currentLevelindex));
  }
  // Checked before anything is spawned, so a refused match leaves no riders behind.
  if (currentMatch.type == matchType::Boss && currentMatch.boss.empty()) {
    LogLine(LogLevel::Error, "GameRaceGroup: the Boss match at index ", currentLevelindex,
            " names no boss template; the race does not open");
    return false;
  }
  return true;
}

// 3 - 5, 7 - 8. Counts, the rival pool, length, bend, difficulty, start slots, speed range.
void GameRaceGroup::SetUpCounts(Manager& manager) {
  enemyCount = std::clamp(currentMatch.enemyCount, 0, MatchBase::kMaxEnemyCount);
  // Needs currentLevelindex and playerSpeed from TakeMatch. The clamped count is passed, so the
  // top-up never runs past the rival limit.
  allEnemeisSourceList = RivalPool(currentLevelindex, enemyCount);
  raceDistanceConst = currentMatch.racePathLenght;
  currentBendYPercent = currentMatch.bendMaxPercent;
  currentBendXPercent = currentMatch.bendXMaxPercent;
  startGameDif = currentMatch.startGameDifficulity;
  manager.initialDifficulty = static_cast<float>(startGameDif);
  if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.Hide();
  raceDistance = raceDistanceConst;
  for (const platform::Vector2& p : points) pointList.push_back(p);
  // The spread around the bike's speed from which SpawnRivals draws. A playerSpeed of 150 gives
  // -10 to 0, and 200 gives -5 to 5.
  const float e = (playerSpeed - 150.f) / 10.f;
  enemySpeedRange = platform::Vector2(e - 10.f, e);
}

// 6. The intro's title and description: the mission type's, unless the level has its own.
std::pair<std::string, std::string> GameRaceGroup::IntroTexts() const {
  // Texts are chosen in rising priority: the match type's, then the fixed title for a type outside
  // 0 to 4, then the level's own. Title and description are replaced separately, so a level may
  // bring only one of them.
  const int typeIndex = static_cast<int>(currentMatch.type);
  std::string title = MissionTypeText(typeIndex);
  if (typeIndex < 0 || typeIndex > 4) title = "GO Go GO";
  const int descValue = currentMatch.type == matchType::Race      ? currentMatch.rankWin
                        : currentMatch.type == matchType::Collect ? currentMatch.CollectItemTarget
                                                                  : 0;
  std::string description = DescriptionText(typeIndex, descValue);
  if (!currentLevel.GetLevelTitle(Edition()).empty()) title = currentLevel.GetLevelTitle(Edition());
  if (!currentLevel.GetLevelDesc(Edition()).empty()) description = currentLevel.GetLevelDesc(Edition());
  return {title, description};
}

// 9. What each match type sets up: the collect targets, or the boss. False when the boss
// cannot be built.
bool GameRaceGroup::SetUpMatchType(DatabaseManager& db) {
  // Only the Race type keeps its rivals. With the count at 0 SpawnRivals does nothing, which also
  // leaves the boss alone in raceCurrentEnemies.
  if (Manager::MultiPlayerMode || currentMatch.type != matchType::Race) enemyCount = 0;
  if (currentMatch.type == matchType::Collect) {
    // Floating point: ((400 - difficulty) / 200) is a share, not a whole number.
    const float target = static_cast<float>(currentMatch.CollectItemTarget);
    // The most items to count before the road ends, always worked out from the target: a target of
    // 10 at difficulty 100 gives 300 / 200 * 10 + 10 = 25, and at difficulty 400 it is 10.
    // FinishRules compares it with CollectItemCounter.
    currentMatch.CollectItemMax =
        static_cast<int>((400.f - static_cast<float>(startGameDif)) / 200.f * target + target);
    if (HUDPage* hud = HUDPage::Instance()) hud->collectItem.Show(true);
    if (db.levelManager.chapterIndex <= 4) StartCoroutine(CollectTutorial());
  } else if (currentMatch.type == matchType::Boss) {
    // A match without a time limit gets one from its difficulty: 50 gives 270 seconds. BossWatch,
    // FinishRules and the boss timer all read this value, so it must be set before the race
    // starts.
    if (currentMatch.levelTime < 1) currentMatch.levelTime = startGameDif * 3 + 120;
    EnemyController* boss = SpawnRider(currentMatch.boss);
    if (!boss) {
      LogLine(LogLevel::Error, "GameRaceGroup: the boss \"", currentMatch.boss.path,
              "\" could not be built; the race does not open");
      return false;
    }
    const VehiclesClass::ItemClass* vehicle = db.VehiclesProfile.Current();
    // The boss is as fast as the player's current vehicle; the template's own speed stays only
    // when there is no vehicle.
    boss->maxSpeed = vehicle ? vehicle->Speed() : boss->maxSpeed;
    boss->Boss = true;
    boss->ResetEnemy();
    boss->gameRaceGroup.Reset(this);
    // Written after ResetEnemy, so the authored power is the value that stands. A power of 0 or
    // less keeps the health the boss already has.
    if (currentMatch.bossPower > 0)
      if (Health* h = boss->gameObject()->GetComponent<Health>())
        h->health = static_cast<float>(currentMatch.bossPower);
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.AddEnemy(boss);
    // The boss has to be the first entry: BossWatch, FinishRules and BossTutorial all take the
    // front of this list as the boss.
    raceCurrentEnemies.emplace_back(boss);
    if (CameraController* cam = CameraController::Instance()) cam->SetExtraLookTarget(boss->transform());
    if (db.levelManager.chapterIndex == 0) StartCoroutine(BossTutorial());
  }
  return true;
}

// 10. The rivals: one budget of 20 tries for the whole loop; once it is spent any draw goes.
void GameRaceGroup::SpawnRivals(DatabaseManager& db) {
  const bool hyper = db.settings.HyperCasualMode;
  int budget = 20;
  // j moves on only when a rider is built, so a rejected draw repeats the same place. The loop
  // ends early when the pool runs out or a template cannot be built, leaving fewer riders than
  // enemyCount.
  for (int j = 0; j < enemyCount && !allEnemeisSourceList.empty();) {
    const int pick = R().Range(0, static_cast<int>(allEnemeisSourceList.size()));
    const float r = R().Range(enemySpeedRange.x, enemySpeedRange.y);
    const platform::Prefab templ = allEnemeisSourceList[static_cast<size_t>(pick)];
    const float templateTop = TemplateMaxSpeed(templ);
    budget -= 1;
    // Rejects a template too fast for the drawn offset: with playerSpeed 200 and r -5, anything
    // above 195. The budget is lowered first, so 19 draws at most can be rejected in the whole
    // loop. Without that limit a pool of fast templates would never end it.
    if (budget >= 1 && templateTop > playerSpeed + r) continue;
    EnemyController* rider = SpawnRider(templ);
    if (!rider) break;
    if (hyper) {
      // Blends from the template's speed towards the player's as levels go up: index 0 uses the
      // template's alone, index 3 a quarter of it and three quarters of playerSpeed + r.
      const float f = 1.f / static_cast<float>(currentLevelindex + 1);
      rider->maxSpeed = templateTop * f + (playerSpeed + r) * (1.f - f);
    } else {
      // Riders get faster one by one, ending just under enemySpeed: 5 riders with an enemySpeed of
      // 180 run at 175 to 179.
      rider->maxSpeed = static_cast<float>(j - enemyCount + currentMatch.enemySpeed);
    }
    rider->ResetEnemy();
    rider->EscapeDistance += currentMatch.startGameDifficulity;
    rider->gameRaceGroup.Reset(this);
    // One step every four levels, held between 1 and 5: indexes 0 to 7 give 1, 12 gives 3, and 20
    // or more gives 5.
    rider->AiLevel = std::max(1, std::min(currentLevelindex / 4, 5));
    rider->idInRace = j;
    rider->allEnemyInRace = enemyCount;
    if (Health* h = rider->gameObject()->GetComponent<Health>())
      h->health = currentMatch.enemyPower > 0
                      ? static_cast<float>(currentMatch.enemyPower)
                      : static_cast<float>(std::clamp(currentMatch.startGameDifficulity, 0, 100));
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.AddEnemy(rider);
    raceCurrentEnemies.emplace_back(rider);
    // Takes out one matching entry, so a template is used as often as the pool holds it and no
    // more.
    auto it = std::find(allEnemeisSourceList.begin(), allEnemeisSourceList.end(), templ);
    if (it != allEnemeisSourceList.end()) allEnemeisSourceList.erase(it);
    ++j;
  }
}

// 13 - 16. Once the run is on: the boss timer, the bot game, the quick-play stop, the intro.
void GameRaceGroup::StartRace(Manager& manager, DatabaseManager& db, const std::string& title,
                              const std::string& description) {
  if (currentMatch.type == matchType::Boss) {
    // The timer may fire after the race object is gone, so the callback holds a reference it can
    // test instead of a bare this.
    platform::Ref<GameRaceGroup> self(this);
    if (HUDPage* hud = HUDPage::Instance())
      hud->bossFight.StartBosTimer(currentMatch.levelTime, [self] {
        if (GameRaceGroup* race = self.get()) race->StartEnd();
      });
  }
  if (Manager::MultiPlayerMode)
    if (UDPServerController* match = UDPServerController::instance.get()) match->StartMultiPlayerBotGame();
  // Quick play starts paused. The flag sends Update to IntroStop, the only place in this code that
  // ends this pause, so flag and pause must be set together.
  if (db.settings.QuickPlay) {
    if (PlayerManager* bike = manager.player.get()) bike->GarageIdleAnimate(true);
    set_introStopMode(true);
    manager.PauseGame(true);
  }
  const bool campaign = Manager::MissionsLevelMode();
  const int levelNumber = campaign ? db.levelManager.levelIndex : currentLevelindex;
  // A share of the table outside the campaign: index 5 of 20 gives 0.25. An empty table gives 0
  // instead of dividing by zero.
  const float progress = campaign ? db.levelManager.ChapterPercentComplete()
                         : matchBase.empty()
                             ? 0.f
                             : static_cast<float>(currentLevelindex) / static_cast<float>(matchBase.size());
  if (HUDPage* hud = HUDPage::Instance())
    hud->raceInfo.SetInfo(levelNumber, title, PromisedReward(), description, GetIcon(currentMatch), progress,
                          campaign ? db.levelManager.levelIcon() : icon);
}

void GameRaceGroup::PlaceAndArm() {
  DatabaseManager* db = Db();
  std::vector<WeaponClass::ItemClass*> weapons;
  if (db) weapons = db->weaponProfile.GetListOfAvailableWeaponsForEnemy(currentMatch.startGameDifficulity);
  const int n = static_cast<int>(raceCurrentEnemies.size());
  for (int i = 0; i < n; ++i) {
    EnemyController* rider = raceCurrentEnemies[static_cast<size_t>(i)].get();
    if (!rider) continue;
    if (currentMatch.type == matchType::Boss) {
      rider->transform()->set_localPosition(Vector3(-1.5f, 0.5f, 30.f));
    } else {
      // Spreads the rivals evenly over the first part of the route, the last one at its far end. A
      // share of 0.5 on a length of 2 with 4 riders gives 250, 500, 750 and 1000.
      const float z = currentMatch.enemiesDistancePercent * raceDistanceConst * 1000.f *
                      static_cast<float>(i + 1) / static_cast<float>(n);
      // Whole numbers with an exclusive upper bound, so x falls between -6 and 5.
      rider->transform()->set_localPosition(Vector3(static_cast<float>(R().Range(-6, 6)), 0.5f, z));
    }
    // No weapon for this difficulty, or no database: the rider stays in place unarmed and the loop
    // goes on to the next.
    if (weapons.empty()) {
      platform::Log::Info("-------currentAvailablelistOfEnemyWeapons");
      continue;
    }
    WeaponClass::ItemClass* weapon =
        weapons[static_cast<size_t>(R().Range(0, static_cast<int>(weapons.size())))];
    rider->weapon = weapon;
    platform::Transform* hand = rider->transform()->FindDeep("Bip R Hand");
    if (!hand) continue;  // armed all the same: the model has no hand to hold it
    const platform::Prefab model = weapon->Item();
    if (model.empty()) continue;
    if (platform::GameObject* w = platform::Resources::Instantiate(model, hand)) {
      // Clears the offset and turn the model was authored with, so it sits exactly on the hand it
      // is attached to.
      w->transform()->set_localPosition(Vector3(0.f));
      w->transform()->set_localRotation(platform::math::Identity());
    }
  }
}

// Builds a match in memory from the server's map data instead of taking one from the table, then
// follows its own shorter set-up. It does not go through TakeMatch, SpawnRivals or StartRace, so a
// change to those does not reach the bot race.
void GameRaceGroup::InitRaceMultiplayerBot() {
  Manager* manager = Manager::Instance();
  DatabaseManager* db = Db();
  if (!manager || !db) {
    platform::Log::Error("GameRaceGroup: no run manager or player database; the bot race cannot open");
    return;
  }
  // From here the run counts as offline; MeteoriteManager, for one, goes by this flag when it
  // picks its clock and its gaps.
  Manager::MultiPlayerMode = false;
  MultiPlayersPassed = 0;
  currentLevel = db->levelManager.CurrentLevel();
  const int difficulty = UDPServerController::MapData.Difficulty;
  enemyCount = 1;
  startGameDif = difficulty;
  manager->initialDifficulty = static_cast<float>(difficulty);

  MatchBase match;
  match.type = matchType::Race;
  match.matchReward = UDPServerController::MapData.Reward;
  match.enemiesDistancePercent = 0.f;
  match.rankWin = 1;
  // Length follows difficulty between 5 and 15: difficulty 0 gives 5, 7 gives 12, and 10 or more
  // gives 15.
  match.racePathLenght = static_cast<float>(std::max(5, std::min(difficulty + 5, 15)));
  match.startGameDifficulity = difficulty;
  match.enemyCount = 1;
  currentMatch = match;

  // The bot rides the player's vehicle index or one of its neighbours, as the upper bound is
  // exclusive: index 4 gives 3, 4 or 5.
  const int botBike = db->VehiclesProfile.Index() + R().Range(-1, 2);
  platform::Prefab botTemplate;
  std::vector<std::pair<float, const enemyInfo*>> shuffled;
  // Sorting by random keys shuffles the entries, so when several share the wanted maxLevel each
  // has a chance to be found first. The pointers lead into multiplayerEnemies, which must not
  // change while they are in use.
  for (const enemyInfo& e : multiplayerEnemies) shuffled.emplace_back(R().value(), &e);
  std::sort(shuffled.begin(), shuffled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, e] : shuffled) {
    if (e->maxLevel == botBike) {
      botTemplate = e->enemyTemplate;
      break;
    }
  }
  // When no entry matches the bike's index, the last one in the list takes its place.
  if (botTemplate.empty() && !multiplayerEnemies.empty())
    botTemplate = multiplayerEnemies.back().enemyTemplate;

  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ProgressLevelsStart(
        AnalyticsManager::Name(static_cast<AnalyticsManager::Progression>(manager->RaceProgression)),
        std::to_string(currentLevelindex));
  raceDistanceConst = raceDistance = currentMatch.racePathLenght;

  EnemyController* bot = botTemplate.empty() ? nullptr : SpawnRider(botTemplate);
  if (!bot) {
    // Unlike a missing boss, this does not stop the race: it goes on without a rival.
    platform::Log::Error("GameRaceGroup: no bot template; the race against a bot has no rival");
  } else {
    const VehiclesClass::ItemClass* bikeItem = db->VehiclesProfile.GetCustomIndex(botBike);
    // Up to 5 slower than the chosen vehicle. When the index gives no vehicle, the template's own
    // speed is the starting value.
    bot->maxSpeed = (bikeItem ? bikeItem->Speed() : bot->maxSpeed) - R().Range(0.f, 5.f);
    bot->ResetEnemy();
    bot->EscapeDistance += currentMatch.startGameDifficulity;
    bot->gameRaceGroup.Reset(this);
    bot->AiLevel = std::max(1, std::min(currentLevelindex / 4, 5));
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.AddEnemy(bot);
    raceCurrentEnemies.emplace_back(bot);
  }

  for (const platform::Vector2& p : multiplayerBotPoints) pointList.push_back(p);
  // The second slot is the bot's and the first one the player's. With fewer than two slots the bot
  // stays where its template put it.
  if (bot && pointList.size() > 1)
    bot->transform()->set_localPosition(Vector3(pointList[1].x, pointList[1].y, 5.35f));
  if (PlayerManager* bike = manager->player.get())
    bike->SetPlayerPos(pointList.empty() ? 0.f : pointList[0].x, 0.f);
  if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.Show();
  start = true;
  ResetEnd();
  continueUsedCount = 1;
  manager->Init();
}

// Both ways into a race call this, since a flag left from an earlier end would carry over; with
// bossJudged_ still set, for example, BossWatch would return at once.
void GameRaceGroup::ResetEnd() {
  endStarted_ = false;
  crossedDead_ = false;
  bossJudged_ = false;
  bossDestroyed = false;
}

int GameRaceGroup::PromisedReward() const {
  // A bonus round pays the coins picked up on it, not a race reward: the intro promises none.
  return currentMatch.type == matchType::Bonuss ? 0 : currentMatch.MatchReward(currentLevelindex);
}

void GameRaceGroup::InitMainMenu() {
  if (Manager::MissionsLevelMode()) {
    if (DatabaseManager* db = Db()) currentMatch = db->levelManager.CurrentLevel().MatchBase;
  } else if (currentLevelindex >= 0 && currentLevelindex < static_cast<int>(matchBase.size())) {
    currentMatch = matchBase[static_cast<size_t>(currentLevelindex)];
  }
  if (RoadPackManager* road = RoadPackManager::Instance()) road->RoadFirstInit();
}

// ---------------------------------------------------------------- the running race

void GameRaceGroup::Update() {
  if (!start) return;
  // While the intro holds the run, nothing below is reached, so gameTimer stands still and the
  // stop takes no time from a boss match.
  if (introStopMode()) {
    IntroStop();
    return;
  }
  gameTimer += Time::deltaTime();
  // Runs every frame and before FinishRules, which looks only on every 30th, so a kill is recorded
  // before the road is told to end.
  BossWatch();
  EnemyCloseCheck();
  if (Time::frameCount() % 30 == 0) FinishRules();
  if (currentMatch.type == matchType::Race || currentMatch.type == matchType::Tutorial)
    HelicopterTimer(Time::deltaTime());
  FirstEnemyTutorial();
}

void GameRaceGroup::IntroStop() {
  // Unscaled time, so the wait goes on while the game is paused. Touches and keys in the first two
  // seconds are ignored.
  introStopTimer += Time::unscaledDeltaTime();
  if (introStopTimer <= 2.f) return;
  if (!touchGuideShown_) {
    touchGuideShown_ = true;
    if (HUDPage* hud = HUDPage::Instance()) hud->raceInfo.ShowTouchGuide();
  }
  if (!platform::Input::anyKey() && platform::Input::touchCount() == 0) return;
  Manager* manager = Manager::Instance();
  if (manager) manager->PauseGame(false);
  PlayerManager* bike = manager ? manager->player.get() : nullptr;
  if (bike) bike->GarageIdleAnimate(false);
  if (bike) bike->IdleAnimate();
  if (CameraController* cam = CameraController::Instance())
    cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
  // Timer and flag go back together, so a later stop waits its full two seconds again.
  // touchGuideShown_ stays set, and the guide is not shown a second time.
  introStopTimer = 0.f;
  set_introStopMode(false);
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.PlayerWheele)) clip->PlayOneShot();
}

void GameRaceGroup::FinishRules() {
  Manager* manager = Manager::Instance();
  RoadPackManager* road = RoadPackManager::Instance();
  if (!manager) return;
  switch (currentMatch.type) {
    case matchType::Collect:
      // Either is enough: the target has been collected, or the counter has reached its limit and
      // the round is over even with the target missed.
      if (manager->CollectItemCounter >= currentMatch.CollectItemMax ||
          manager->CollectedItem >= currentMatch.CollectItemTarget)
        InitFinishRoadPack();
      break;
    case matchType::Bonuss:
      if (manager->CollectItemCounter >= currentMatch.BonusItemCount) InitFinishRoadPack();
      break;
    case matchType::Boss: {
      EnemyController* boss = raceCurrentEnemies.empty() ? nullptr : raceCurrentEnemies.front().get();
      // A missing boss ends the road just as a dead one or a spent clock does, but BossWatch does
      // not count it as a kill.
      if (!boss || boss->dead() || gameTimer > static_cast<float>(currentMatch.levelTime))
        InitFinishRoadPack();
      break;
    }
    case matchType::Race:
    case matchType::Tutorial:
      // The endGame test lets this branch fire once; without it, the length could be extended
      // again on a later check.
      if (road && !road->endGame && raceDistance < manager->distance) InitFinishRoadPack();
      break;
  }
}

// The boss's fall is judged on the frame it happens, on the race's clock (which runs with
// the boss timer): a fall before the time is up is the kill that wins the match.
void GameRaceGroup::BossWatch() {
  if (currentMatch.type != matchType::Boss || bossJudged_) return;
  EnemyController* boss = raceCurrentEnemies.empty() ? nullptr : raceCurrentEnemies.front().get();
  if (boss && !boss->dead()) return;
  // Set before the time is compared, so the fall is judged once. One that comes at or after
  // levelTime is never credited, and neither is a boss that no longer exists.
  bossJudged_ = true;
  if (!boss || gameTimer >= static_cast<float>(currentMatch.levelTime)) return;
  bossDestroyed = true;
  Manager* manager = Manager::Instance();
  if (PlayerManager* bike = manager ? manager->player.get() : nullptr) bike->SetInGameVictoryAnimate();
}

void GameRaceGroup::InitFinishRoadPack() {
  if (RoadPackManager* road = RoadPackManager::Instance()) road->endGame = true;
  Manager::ResetBentWorld();
  // Moves the end past the distance just covered, so the distance test in FinishRules turns false
  // again.
  raceDistance += 10.f;
}

void GameRaceGroup::HelicopterTimer(float dt) {
  // An entrance time of 0 or less means a match without a helicopter.
  if (!(currentMatch.heliEntranceTime > 0.f)) return;
  Manager* manager = Manager::Instance();
  if (!manager) return;
  timerForHelicoopter += dt;
  if (timerForHelicoopter <= currentMatch.heliEntranceTime) return;
  // Floating point: a difficulty of 50 is an AI of 0.5.
  const float ai = std::clamp(static_cast<float>(currentMatch.startGameDifficulity) / 100.f, 0.f, 1.f);
  if (manager->InitHelicoopter(ai, static_cast<float>(currentMatch.heliInsceneDuration),
                               static_cast<float>(currentMatch.heliBombingTime),
                               currentMatch.heliBombingRate)) {
    // Set back so that the next visit comes after the stay and the gap have both passed. With an
    // entrance time of 30, a gap of 20 and a stay of 15 the timer drops to -5 and needs 35 seconds
    // to reach 30 again.
    timerForHelicoopter = currentMatch.heliEntranceTime -
                          static_cast<float>(currentMatch.heliGapTimeBetween) -
                          static_cast<float>(currentMatch.heliInsceneDuration);
  } else {
    // The helicopter could not come now, so it is tried again about 3 seconds later rather than on
    // every frame.
    timerForHelicoopter -= 3.f;
  }
}

void GameRaceGroup::FirstEnemyTutorial() {
  // Only for the first level of the first chapter, and only on every 60th frame. It watches the
  // first rival in the list, not the nearest one.
  if (currentLevel.chapterIndex != 0 || currentLevel.levelIndex != 0) return;
  if (Time::frameCount() % 60 != 0 || raceCurrentEnemies.empty()) return;
  EnemyController* rival = raceCurrentEnemies.front().get();
  Manager* manager = Manager::Instance();
  PlayerManager* bike = manager ? manager->player.get() : nullptr;
  if (!rival || rival->dead() || !bike) return;
  const float d = platform::math::Distance(rival->transform()->position(), bike->transform()->position());
  if (d < 30.f)
    if (CameraController* cam = CameraController::Instance()) cam->SetExtraLookTarget(rival->transform());
  if (d < 16.f && !tutorialFirstEnemy) {
    // Set before the pause so the message comes once. The pause lasts until the pop-up's callback
    // lifts it, and the callback looks the manager up again because the run may have ended by
    // then.
    tutorialFirstEnemy = true;
    manager->PauseGame(true);
    PopUp::ShowTexts("tutorialEnemyHitTitle", "tutorialEnemyHitMessage", [] {
      if (Manager* m = Manager::Instance()) m->PauseGame(false);
    });
  }
}

// Does two jobs at different rates: it keeps ClosestEnemy up to date, and on every 60th frame
// chooses the camera. With no bike, in the first 4 seconds or after the finish, the target is
// cleared and the camera left alone.
void GameRaceGroup::EnemyCloseCheck() {
  Manager* manager = Manager::Instance();
  PlayerManager* bike = manager ? manager->player.get() : nullptr;
  if (!manager || !bike || manager->gameTime < 4.f || manager->finishedGame) {
    ClosestEnemy.Reset();
    return;
  }
  const Vector3 b = bike->transform()->position();
  const int frame = Time::frameCount();
  if (frame % 53 != 0) {
    float best = 1000.f;
    EnemyController* nearest = nullptr;
    for (const auto& r : raceCurrentEnemies) {
      EnemyController* rider = r.get();
      if (!rider || rider->dead()) continue;
      const float d = platform::math::Distance(rider->transform()->position(), b);
      if (d < best) {
        best = d;
        nearest = rider;
      }
    }
    ClosestEnemy.Reset(nearest ? nearest->transform() : nullptr);
    // Beside or behind the bike (which rides at z 5): world z below 5.
    if (nearest && (best > 20.f || nearest->transform()->position().z < 5.f)) ClosestEnemy.Reset();
  }
  if (frame % 60 != 0) return;
  // The camera is not switched in the middle of a slide, jump, ramp or hit; the next chance comes
  // 60 frames later.
  if (bike->slidingstate || bike->jumpingState || bike->rampState || bike->hitActionState) return;
  CameraController* cam = CameraController::Instance();
  if (!cam) return;
  bool near = false;
  for (const auto& r : raceCurrentEnemies) {
    EnemyController* rider = r.get();
    // Only the distance along the road counts, ahead or behind, so a rider on the far side of it
    // still calls for the long camera.
    if (rider && !rider->dead() && std::fabs(rider->transform()->position().z - b.z) < 10.f) near = true;
  }
  if (near) {
    cam->ChangeCamera(CameraController::cameraPosition::longCamera);
  } else if (currentLevel.MatchBase.type != matchType::Boss) {
    // A Boss level does not get here, so the extra look target that SetUpMatchType put on the boss
    // is kept when it pulls away.
    cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
    cam->RestExtraLook();
  }
}

platform::Routine GameRaceGroup::CollectTutorial() {
  co_await platform::WaitForSeconds(10.f);
  PopUp::ShowTexts("tutorialCollectLevelTitle", "tutorialCollectLevelMessage", [] {
    if (Manager* m = Manager::Instance()) m->PauseGame(false);
  });
}

platform::Routine GameRaceGroup::BossTutorial() {
  co_await platform::WaitForSeconds(20.f);
  // Looked up after the wait, since the boss may have been destroyed in those 20 seconds. The hint
  // is for a player who has hardly hurt it: at 0.9 or below nothing is shown.
  EnemyController* boss = raceCurrentEnemies.empty() ? nullptr : raceCurrentEnemies.front().get();
  if (!boss || !boss->health || boss->health->healthRemainPercent() <= 0.9f) co_return;
  PopUp::ShowTexts("tutorialBossHitTitle", "tutorialBossHitMessage", [] {
    if (Manager* m = Manager::Instance()) m->PauseGame(false);
  });
}

}  // namespace game
