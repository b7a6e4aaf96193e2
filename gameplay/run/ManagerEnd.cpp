// The end of a run: GameOver with its one continue offer, the end-of-run wait, the results,
// the teardown, leaving and restarting, the pause guard and coins.
#include <algorithm>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "foundation/tween/Tween.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/sync/SyncActions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/menus/StatisticsPage.h"

namespace game {

using platform::Log;

namespace {

// The analytics environment names (City 0, Desert 1, Mountain 2, GrassLand 3).
std::string EnvTypeName(int env) {
  switch (env) {
    case 0:
      return "City";
    case 1:
      return "Desert";
    case 2:
      return "Mountain";
    case 3:
      return "GrassLand";
  }
  return std::to_string(env);
}

// A missing rider counts as alive, so callers then take the path for a run that ended without a
// death.
bool Dead(const platform::Ref<PlayerManager>& p) {
  return p && p->isDead();
}

bool PausePanelShowing() {
  const PauseGamePopUp* pause = PauseGamePopUp::Cached();
  return pause && pause->show;
}

}  // namespace

// ---------------------------------------------------------------- GameOver and continue

void Manager::GameOver(int rank, int raceReward) {
  // A run that ends waits for no start any more.
  TimeManager::HoldStart(false);
  // Continue turns the shadow back on if the rider takes the offer.
  if (motorVisual) motorVisual->ActivateShadow(false);

  const bool race = gameMode == GameType::Race || gameMode == GameType::Multiplayer;
  // The offer needs a started race or online match that has not used it yet. Setting finishedGame
  // here stops distance and time in Update while the offer is pending, and Continue clears it
  // again. After that racHasContinue is false, so the next call falls through to the real end.
  if (!finishedGame && gameStart && race && racHasContinue) {
    StartCoroutine(GameOverWaitContinue(1.5f));
    finishedGame = true;
    return;
  }

  // A death ends the rider's part of the server's match (a race against its bot too).
  if ((MultiPlayerMode || (gameMode == GameType::Race && isBot)) && Dead(player)) {
    if (SyncActions* actions = SyncActions::Instance.get())
      actions->SendAction(MultiPlayer::Data::Act::DeathAnimate);
    // This block stands before the finishedGame test, so a call with a dead rider still reports
    // the death when an earlier call has already marked the run finished.
    UDPServerController::SendReliable(MultiPlayer::EventsKey::Dead, "");
  }

  if (finishedGame) return;  // a run ends once
  finishedGame = true;
  // The three seconds hold for a rider who is still alive; GameOverWait cuts them to one for a
  // dead rider.
  StartCoroutine(GameOverWait(rank, raceReward, 3.f));

  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    using Control = AnalyticsManager::ControlMode;
    analytics->EventPlayingMoto(motorName);
    // Gyro wins when both flags are set, and the buttons are reported only when neither is.
    analytics->EventUsingControls(GyroController ? Control::Gyro
                                                 : (SimpleController ? Control::Simple : Control::Button));
    // The counters are read now because ClearGame sets them to zero once the end-of-run wait is
    // over.
    analytics->EventUsingPowerup("FastBrake", brakeCounter);
    analytics->EventUsingPowerup("wheele", wheele);
    if (gameMode == GameType::TimeTrial) {
      const std::string recordName =
          TimeTrialGame && TimeTrialGame->gameMode ? TimeTrialGame->gameMode->name : "";
      analytics->EventTimeTrialRecords(recordName, std::to_string(passedCheckpoint));
    }
  }
}

platform::Routine Manager::GameOverWaitContinue(float delay) {
  // The offer is used up before the wait, and only ClearGame gives it back, so one run gets one
  // offer.
  racHasContinue = false;
  co_await platform::WaitForSecondsRealtime(delay);
  // The mode and its group are looked at after the delay, not before it, because the group may
  // have been torn down meanwhile.
  if (gameMode == GameType::Multiplayer) {
    if (MultiPlayerGame) MultiPlayerGame->ContinueShow();
  } else if (gameMode == GameType::Race) {
    if (RaceGame) RaceGame->ContinueShow();
  }
}

// Brings the same run back after the offer. The camera, the shadow and the rider are restored,
// while distance, game time and coins keep their values, so counting goes on from where the run
// stopped.
void Manager::Continue() {
  if (CameraController* cam = CameraController::Instance())
    cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
  if (motorVisual) motorVisual->ActivateShadow(true);
  // Kept false so the next GameOver ends the run instead of offering again.
  racHasContinue = false;
  if (player) player->init(true);
  // Update skips distance, time and road handling while this is set, so clearing it is what sets
  // the run going again.
  finishedGame = false;
  if (CameraController* cam = CameraController::Instance()) cam->ResetCamera();
}

// ---------------------------------------------------------------- end-of-run wait

platform::Routine Manager::GameOverWait(int rank, int raceReward, float delay) {
  // The caller's delay is dropped for a dead rider: GameOver passes 3 and the wait becomes 1.
  if (Dead(player)) delay = 1.f;
  co_await platform::WaitForSecondsRealtime(delay);

  if (PlayerManager* bike = PlayerManager::Instance()) bike->StopSFX();
  if (PlayerControllerSmooth* steering = PlayerControllerSmooth::Instance())
    steering->StopBrakeParticle(true);
  if (CameraController* cam = CameraController::Instance()) cam->GameOver();

  // The two analytics values are chosen by different tests: the item goes by gameMode, the id by
  // whether a time-trial controller exists. earnedCoins must be reported here, since SetStatis and
  // ClearGame both reset it.
  const int item = gameMode == GameType::TimeTrial ? 0 : (gameMode == GameType::Race ? RaceResourceItem : 5);
  const int id = TimeTrialGame ? 0 : RaceResourceID;
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ResourceCoinSource(static_cast<float>(earnedCoins),
                                  static_cast<AnalyticsManager::ResourceItems>(item),
                                  static_cast<AnalyticsManager::ResourceID>(id));

  // Stays false for a time trial and for a match with neither group; only the race branch can set
  // it.
  bool win = false;
  DatabaseManager* db = DatabaseManager::Instance();
  if (TimeTrialGame) {
    if (GameTimeTrialData* record = TimeTrialGame->gameMode) {
      record->AddCoins(earnedCoins);  // adds to CoinsAll and saves
    } else {
      Log::Error("Manager: the time trial has no mode record; its coins are not credited");
    }
  } else if (RaceGame) {
    GameRaceGroup* race = RaceGame.get();
    // The comparison is strict: with a rankWin of 3, rank 2 wins and rank 3 loses. Coins are
    // credited to the race record only on a win.
    win = rank < race->currentMatch.rankWin;
    if (win) {
      if (race->gameMode) {
        race->gameMode->AddCoins(earnedCoins);
        // In mission mode the rank goes to the level manager and the race record is left alone.
        if (MissionsLevelMode()) {
          if (db) db->levelManager.SetRecord(rank);
        } else if (race->gameMode->record < raceIndex + 1) {
          race->gameMode->SetRecord(raceIndex + 1);
        }
      } else {
        Log::Error("Manager: the race has no mode record; its coins and record are not written");
      }
      comboFail = 0;
      // The group may be destroyed during this wait, so the plain race pointer must not be used
      // after it.
      co_await platform::WaitForSeconds(0.5f);
      if (db && db->levelManager.levelIndex != 0 && player) player->RaceEndExit = true;
    } else {
      // Counts losses in a row, and a win sets it back to zero. The second loss shows a hint and
      // starts the count again, so the next hint takes two more losses.
      comboFail += 1;
      if (comboFail >= 2) {
        comboFail = 0;
        const int type = static_cast<int>(race->currentMatch.type);
        // Looks the manager up when it runs instead of capturing this, so it does nothing if the
        // manager is gone by then.
        auto resume = [] {
          if (Manager* m = Manager::instance.get()) m->PauseGame(false);
        };
        // Match types other than 0 and 1 show no hint, although the count of losses has been reset
        // for them too.
        if (type == 0) {
          PopUp::ShowTexts("tutorialGeneralHintTitle", "tutorialUpgradeMotorMessage", resume);
        } else if (type == 1) {
          PopUp::ShowTexts("tutorialGeneralHintTitle", "tutorialUpgradeWeaponMessage", resume);
        }
      }
    }
  }

  // Quick play only shows the short popup. The counters and the world stay as they are, because
  // neither SetStatis nor ClearGame runs on this path.
  if (db && db->settings.QuickPlay) {
    if (HUDPage* hud = HUDPage::Instance()) hud->fastResultPopup.Show(win, raceReward);
  } else {
    if (HUDPage* hud = HUDPage::Instance()) hud->Hide();
    // Must come before ClearGame, which zeroes the counters the results are copied from and
    // destroys the mode controller that takes the distance record.
    SetStatis(rank, raceReward, win);
    ClearGame();
  }
}

// Copies the run's counters into one value for the results page, then resets part of them. The
// reset has to stay last, after both the page and the record have read the distance.
void Manager::SetStatis(int rank, int reward, bool success) {
  StatisticsPage::StatisticsClass s;
  s.distance = distance;
  s.acrobaticMovementsCount = acrobaticMovements;
  s.earnedCoins = earnedCoins;
  s.raceRewardCoin = reward;
  s.jumpCount = jumpCount;
  s.rankStatic = rank;
  s.Win = success;
  s.earnedScore = GameDistanceScore;
  s.comboMovementsCount = comboMovemments;
  s.destroyedGameObj = destroyedItem;
  s.passedCheckPoints = passedCheckpoint;
  s.newRecord = TimeTrialNewRecord;
  s.gameType = gameMode;
  if (StatisticsPage* page = StatisticsPage::Instance())
    page->Show(s);
  else
    Log::Warning("Manager: no results page stands in the UI scene; the run's results are not shown");
  // The run's final distance is offered as the record before it is reset below.
  if (TimeTrialGame && TimeTrialGame->gameMode) TimeTrialGame->gameMode->SetRecordDistance(distance);
  ResetStatistics();
}

// Clears only the four values that SetStatis has just handed over; ClearGame clears these again
// together with the other counters.
void Manager::ResetStatistics() {
  earnedCoins = 0;
  distance = 0.f;
  comboMovemments = 0;
  GameDistanceScore = 0;
}

// ---------------------------------------------------------------- teardown

void Manager::ClearGame() {
  TimeManager::HoldStart(false);
  if (RoadPackManager* road = RoadPackManager::Instance()) road->GameOver();

  for (auto& piece : listOfRoadpack)
    if (piece) platform::Destroy(piece->gameObject());
  if (root) {
    // Runs from the last child to the first, so the indexes still to visit stay valid even if a
    // child leaves the root at once.
    for (int i = root->childCount() - 1; i >= 0; --i) platform::Destroy(root->GetChild(i)->gameObject());
  }
  // With an empty list Update stops before its road code, so no piece is moved on or spawned after
  // the teardown.
  listOfRoadpack.clear();
  // Without this GetCurrentPlayingRoadPack could hand out a piece of the old run.
  currentPlayingRoadPack.Reset();

  if (motorVisual) motorVisual->DestroyAll();

  // Destruction takes effect only at the end of the frame, so the reference can still be set on a
  // second call; the test keeps the group from being torn down twice.
  if (RaceGame && !RaceGame->destroyRequested()) {
    RaceGame->ClearEnemy();
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.ClearGame();
    platform::Destroy(RaceGame->gameObject());
  }
  if (TimeTrialGame && !TimeTrialGame->destroyRequested()) {
    // This matters when a run is left midway. After SetStatis the distance is already zero and the
    // record has been offered.
    if (TimeTrialGame->gameMode) TimeTrialGame->gameMode->SetRecordDistance(distance);
    platform::Destroy(TimeTrialGame->gameObject());
  }
  if (MultiPlayerGame && !MultiPlayerGame->destroyRequested()) {
    if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.ClearGame();
    platform::Destroy(MultiPlayerGame->gameObject());
  }

  if (HUDPage* hud = HUDPage::Instance()) {
    hud->healthBar.Hide();
    hud->bossFight.Hide();
    hud->collectItem.Hide();
  }

  // Update has scrolled the root along negative z for the whole run, so it goes back to the origin
  // for the next one.
  if (root) root->set_position(platform::Vector3(0.f, 0.f, 0.f));

  earnedCoins = 0;
  distance = 0.f;
  comboMovemments = 0;
  nowScore = 0;
  GameDistanceScore = 0;
  acrobaticMovements = 0;
  jumpCount = 0;
  destroyedItem = 0;
  killEnemyCount = 0;
  overTake = 0;
  brakeCounter = 0;
  wheele = 0;
  passedCheckpoint = 0;
  weatherProperty = WeatherProperty{};
  hasWeatherProperty = false;
  Tween::StopAllTween();
  gameTime = 0.f;
  motorName.clear();
  TimeTrialNewRecord = false;
  initialDifficulty = 10.f;
  FuelListClear();
  CarsObstacles.clear();
  // Gives the next run its one continue offer.
  racHasContinue = true;
  MultiPlayerMode = false;
  // The online mode does not outlive its match; other modes keep their value.
  if (gameMode == GameType::Multiplayer) gameMode = GameType::Race;

  if (enemyHelicoopter) platform::Destroy(enemyHelicoopter.get());
  // InitHelicoopter refuses while this reference is set, so it is emptied at once instead of
  // waiting for the object to go.
  enemyHelicoopter.Reset();
  helicoopterActivated = false;
  // A ramp flash still running would bring the run's weather back over the menu's.
  StopCoroutine(fireworkRoutine_);
  ResetGlint();
  DestroyEndFirework();
}

// Leaves the run without results. Resuming time also cancels a pending pause guard, and
// finishedGame keeps Update from counting on in the menu.
void Manager::QuiteGame() {
  ClearGame();
  PauseGame(false);
  finishedGame = true;
  MultiPlayerMode = false;
  std::string chapter;
  if (gameMode == GameType::TimeTrial) {
    chapter = "TimeTrial";
  } else if (gameMode == GameType::Race) {
    chapter = AnalyticsManager::Name(static_cast<AnalyticsManager::ResourceID>(RaceResourceID));
  } else {
    chapter = "Multiplayer";
  }
  // The time-trial controller is destroyed only at the end of this frame.
  const std::string level = TimeTrialGame ? EnvTypeName(selectEnvType) : std::to_string(raceIndex);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ProgressLevelsQuit(chapter, level);
}

// A retry goes through the full quit, so analytics gets a quit event for it too.
void Manager::RetryGame() {
  QuiteGame();
  OpenGame();
}

void Manager::NextGameRace() {
  // Raised before opening, so that OpenGame already finds the new index.
  raceIndex += 1;
  OpenGame();
}

platform::Routine Manager::RestartGame() {
  // Real time is used so that a paused game does not hold the restart back.
  co_await platform::WaitForSecondsRealtime(2.f);
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->Base(false);
  if (HUDPage* hud = HUDPage::Instance()) hud->Show();
  OpenGameTimeTrial();
}

// ---------------------------------------------------------------- pause and coins

void Manager::PauseGame(bool pause) {
  if (!pause) {
    // Resuming cancels a pending guard, so it cannot resume time again later.
    StopCoroutine(pauseGuard_);
    pauseGuard_ = {};
    TimeManager::Resume();
    if (PlayerManager* bike = PlayerManager::Instance()) bike->NormalAccSFX(true);
    return;
  }
  TimeManager::Pause();
  // The guard is set only in a started run with no dialog up. A pending one is stopped first, so
  // repeated pauses leave a single guard that counts from the latest pause.
  if (gameStart && !PopUp::IsShowing()) {
    StopCoroutine(pauseGuard_);
    pauseGuard_ = StartCoroutine(PauseGuard());
  }
}

// Lifts a pause that nothing on screen accounts for. It waits three real seconds, as game time may
// be standing still, and then for as long as the distance is below 1. The screen is checked once:
// if a dialog or the pause panel is up at that moment, the guard ends without resuming.
platform::Routine Manager::PauseGuard() {
  co_await platform::WaitForSecondsRealtime(3.f);
  co_await platform::WaitWhile([this] { return distance < 1.f; });
  // Never under a dialog or the pause panel: the player resumes from there.
  if (!PopUp::IsShowing() && !PausePanelShowing()) TimeManager::Resume();
}

void Manager::SpendOrRecieveMoney(int value) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the coins are not changed");
    return;
  }
  // The balance changes first, so the header is refreshed with the new amount.
  db->CurrencyProfile.Coin.AddValue(value);
  if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
}

void Manager::GameRaceGroupDistanceScore(int rank) {
  // A better rank gives a larger factor: a distance of 2.5 scores 200 at rank 0, 150 at rank 1, 50
  // at rank 3 and nothing at rank 4. Fractions are cut off.
  GameDistanceScore = static_cast<int>(distance * static_cast<float>(4 - rank) * 20.f);
}

int Manager::GetCurrentRaceMoney() const {
  if (!RaceGame || raceIndex < 0 || raceIndex >= static_cast<int>(RaceGame->matchBase.size())) {
    platform::LogLine(platform::LogLevel::Error, "Manager: no match at race index ", raceIndex);
    return 0;
  }
  // The reward grows by 50 with each index and is held between 50 and 1000: index 0 and index 1
  // both give 50, index 3 gives 150, and index 20 or higher gives 1000.
  return std::max(50, std::min(raceIndex * 50, 1000));
}

}  // namespace game
