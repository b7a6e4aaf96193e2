// The end of a race: the line, the end routine, the rank and the reward by match type, the
// continue price, the rank badge's strip, and clearing the rivals.
#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/notifications/PushNotifications.h"
#include "ui/hud/HUDPage.h"

namespace game {

void GameRaceGroup::EndRaceGroup(PlayerManager* bike) {
  // The end runs once: a second line (or the boss timer) during the end wait is nothing.
  if (endStarted_) return;
  // A bike that died before the line and coasts over it has not finished: the race ends,
  // but as the death it was.
  crossedDead_ = bike && bike->isDead();
  start = false;
  // A race against the server's bot is a match of the server's: the crossing ends it there,
  // so the player can join the next one at once.
  if (isBot() && bike) UDPServerController::SendReliable(MultiPlayer::EventsKey::EndRace, "");
  if (CameraController* cam = CameraController::Instance()) cam->GameOver();
  if (bike) bike->EndRace();
  if (Manager* manager = Manager::Instance()) manager->HelicoopterExitCommand();
  StartEnd();
}

void GameRaceGroup::StartEnd() {
  if (endStarted_) return;
  endStarted_ = true;
  start = false;
  StartCoroutine(ShowStatis());
}

void GameRaceGroup::EnemyPassRaceEnding(platform::GameObject*) {
  if (start) myRank += 1;
}

platform::Routine GameRaceGroup::ShowStatis() {
  Manager* manager = Manager::Instance();
  if (manager && manager->player) manager->player->DecreaseSpeed(0.3f);
  co_await platform::WaitForSecondsRealtime(0.5f);
  GameOver();
}

int GameRaceGroup::GetReward(int rank, bool win) const {
  const int base = currentMatch.MatchReward(currentLevelindex);
  if (currentMatch.type != matchType::Race && !win) return base;
  return static_cast<int>(static_cast<float>(base) / static_cast<float>(rank + 1));
}

GameRaceGroup::Result GameRaceGroup::RaceResult() const {
  Manager* manager = Manager::Instance();
  if (crossedDead_) return {3, 0, false};
  switch (currentMatch.type) {
    case matchType::Race: {
      const bool win = myRank < currentMatch.rankWin;
      return {myRank, myRank == enemyCount ? 0 : GetReward(myRank, win), win};
    }
    case matchType::Boss:
      // Only a boss killed within its time wins: the clock the match is judged on is the
      // boss timer's, which runs on while a continue offer waits.
      return bossDestroyed ? Result{0, GetReward(myRank, true), true} : Result{3, 0, false};
    case matchType::Bonuss:
      return {0, 0, true};
    case matchType::Collect:
      if (manager && manager->CollectedItem >= currentMatch.CollectItemTarget)
        return {0, GetReward(myRank, true), true};
      return {3, 0, false};
    case matchType::Tutorial:
      return {0, GetReward(0, true), true};
  }
  return {3, 0, false};
}

void GameRaceGroup::GameOver() {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  DatabaseManager* db = DatabaseManager::Instance();
  if (currentMatch.type == matchType::Race)
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.SetFinalRank();
  manager->gameStart = false;
  manager->GameDistanceScore = static_cast<int>(manager->distance * static_cast<float>(4 - myRank) * 20.f);

  const Result result = RaceResult();
  const bool win = result.win;
  if (win && currentMatch.type == matchType::Boss)
    if (PushNotifications* push = PushNotifications::Instance())
      push->SendNotification(PushNotifications::NotificationGroup::Chapter, "");
  manager->GameOver(result.rank, result.reward);
  winResult = win;

  PlayerManager* bike = manager->player.get();
  if (win) {
    if (AudioManager* audio = AudioManager::Instance()) {
      auto& table = bike && !bike->maleGender ? audio->SFX.LaughPlayerFemale : audio->SFX.LaughPlayerMale;
      if (AudioClipPlayer* clip = audiodata::RandomEntry(table)) clip->PlayOneShot();
    }
    if (CheckCompleteChapter()) manager->FireWorksEndRace(manager->root.get(), platform::Vector3(0.f));
  }
  const bool campaign = Manager::MissionsLevelMode();
  AnalyticsManager* analytics = AnalyticsManager::Instance();
  if (!campaign || isBot()) {
    const std::string progression =
        AnalyticsManager::Name(static_cast<AnalyticsManager::Progression>(manager->RaceProgression));
    if (analytics && win)
      analytics->ProgressLevelsComplete(progression, std::to_string(currentLevelindex), myRank);
    else if (analytics)
      analytics->ProgressLevelsFail(progression, std::to_string(currentLevelindex));
  } else if (db) {
    const std::string chapter = std::to_string(db->levelManager.chapterIndex);
    const std::string level = std::to_string(db->levelManager.levelIndex);
    if (analytics && win)
      analytics->ProgressLevelsComplete(chapter, level, myRank);
    else if (analytics)
      analytics->ProgressLevelsFail(chapter, level);
    if (db->settings.English())
      platform::sdk::PublisherSdk::LevelEnd(
          win, myRank, ChapterLevelText(db->levelManager.chapterIndex, db->levelManager.levelIndex));
  }
  if (bike) bike->SetEndRace(win);
}

int GameRaceGroup::ContinuePrice() const {
  if (Manager::MissionsLevelMode())
    return continueUsedCount * (currentMatch.MatchReward(currentLevelindex) / 4);
  return MatchBase::MatchPrice(currentLevelindex) / std::max(1, continueUsedCount);
}

void GameRaceGroup::ContinueShow() {
  const int price = ContinuePrice();
  // While the race runs a death is last place without a reward; once it has stopped the
  // offer holds what the race's end gave (a bike that died before the line gets nothing).
  const Result result = start ? Result{enemyCount, 0, false} : RaceResult();
  const int rank = result.rank;
  const int reward = result.reward;
  continueUsedCount += 1;
  if (HUDPage* hud = HUDPage::Instance()) hud->continuePannel.StartContinue(price, rank, reward);
}

float GameRaceGroup::GetPosInRoad(float maxHeight, float offset) const {
  Manager* manager = Manager::Instance();
  const float distance = manager ? manager->distance : 0.f;
  return std::clamp((offset / 100.f + distance) / (raceDistanceConst + 1.f) * maxHeight, 0.f, maxHeight);
}

bool GameRaceGroup::CheckCompleteChapter() const {
  if (currentMatch.type != matchType::Boss) return false;
  EnemyController* boss = raceCurrentEnemies.empty() ? nullptr : raceCurrentEnemies.front().get();
  if (boss && !boss->dead()) return false;
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->levelManager.CheckChapterJustAcomplish();
}

void GameRaceGroup::ClearEnemy() {
  for (auto& r : raceCurrentEnemies)
    if (EnemyController* rider = r.get()) platform::Destroy(rider->gameObject());
  raceCurrentEnemies.clear();
  allEnemeisSourceList.clear();
  myRank = 0;
}

}  // namespace game
