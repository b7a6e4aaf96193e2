#include "gameplay/modes/GameMultiplayerGroup.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "multiplayer/transport/NetworkClock.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/notifications/PushNotifications.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"

NL_REGISTER_COMPONENT(game::GameMultiplayerGroup, "GameMultiplayerGroup");

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;

namespace {
// Network seconds the finish waits for the server's rank while the connection is up; the
// server answers a crossing at once, so this only ends the wait on a server that never does.
constexpr double kServerRankWait = 30.0;
}  // namespace

void GameMultiplayerGroup::Awake() {
  Instance.Reset(this);
}

void GameMultiplayerGroup::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void GameMultiplayerGroup::InitRace(int difficulty) {
  Manager* manager = Manager::Instance();
  currentLevel = 0;
  raceDistanceConst = 0.f;
  startGameDif = difficulty;
  if (manager) manager->initialDifficulty = static_cast<float>(difficulty);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ProgressLevelsStart(AnalyticsManager::Name(static_cast<AnalyticsManager::Progression>(
                                       manager ? manager->RaceProgression : 0)),
                                   "0");
  if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.Show();
  raceDistance = 0.f;
  pointList.insert(pointList.end(), points.begin(), points.end());
  PlaceGrid();
  start = true;
  if (manager) manager->Init();
  DatabaseManager* db = DatabaseManager::Instance();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    analytics->EventMultiplayerLevel(db ? db->CurrencyProfile.CurrentXPLevel() : 0);
    analytics->EventMultiplayerMotor(manager ? manager->motorName : std::string());
  }
}

void GameMultiplayerGroup::PlaceGrid() {
  Manager* manager = Manager::Instance();
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  enemies.clear();
  if (!registry) {
    Log::Error("GameMultiplayerGroup: no remote-rider registry; the grid holds the local bike only");
    if (manager && manager->player && !pointList.empty())
      manager->player->SetPlayerPos(pointList.front().x, pointList.front().y);
    return;
  }
  const auto& order = registry->PlayerOrdered;
  for (size_t slot = 0; slot < order.size(); ++slot) {
    const int64_t id = order[slot];
    PlayerManager* bike = nullptr;
    if (id == UDPServerController::PlayerId) {
      bike = manager ? manager->player.get() : nullptr;
    } else if (MultiplayerPlayersController* rider = registry->Find(id)) {
      bike = rider->playerManagerServer.get();
    }
    if (!bike) continue;  // a rider missing from the registry is not placed
    if (pointList.empty()) {
      Log::Error("GameMultiplayerGroup: no start slots authored; the riders start where they are");
      break;
    }
    // More riders than slots: the extra ones line up behind the grid rather than read
    // past its end.
    const size_t n = pointList.size();
    const platform::Vector2 p = pointList[slot % n];
    const float behind = static_cast<float>(slot / n) * -3.f;
    if (slot >= n)
      LogLine(LogLevel::Warning, "GameMultiplayerGroup: rider ", id, " has no start slot of its own (", n,
              " slots)");
    bike->SetPlayerPos(p.x, p.y + behind);
  }
  for (const auto& [id, rider] : registry->PlayerControllers)
    if (MultiplayerPlayersController* r = rider.get())
      if (game::PlayerControllerSmooth* steering = r->PlayerControllerSmooth.get())
        enemies.emplace_back(steering->gameObject());
}

void GameMultiplayerGroup::Update() {
  if (!start || platform::Time::frameCount() % 5 != 0) return;
  FrameCheck();
}

void GameMultiplayerGroup::FrameCheck() {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  PlayerManager* local = manager->player.get();
  if (local && !enemies.empty()) {
    bool closeBehind = false;
    const float z = local->transform()->position().z;
    for (const auto& e : enemies)
      if (platform::GameObject* go = e.get(); go && go->transform()->position().z - z > -2.f)
        closeBehind = true;
    if (CameraController* cam = CameraController::Instance())
      cam->ChangeCamera(closeBehind ? CameraController::cameraPosition::longCamera
                                    : CameraController::cameraPosition::closeCamera);
  }
  if (RoadPackManager* road = RoadPackManager::Instance())
    if (!road->endGame && raceDistance < manager->distance) road->endGame = true;
}

void GameMultiplayerGroup::EndRaceGroup(PlayerManager* bike) {
  if (!start) return;  // the line is crossed once
  // The own count stands until the server's rank comes; only the server's is credited.
  if (!serverRanked) myRank = GameRaceGroup::MultiPlayersPassed;
  // Reliable: a crossing the server never hears leaves the rank to no one.
  UDPServerController::SendReliable(MultiPlayer::EventsKey::EndRace, "");
  start = false;
  if (CameraController* cam = CameraController::Instance()) cam->GameOver();
  if (bike) bike->EndRace();
  StartCoroutine(EndRoutine(platform::Ref<PlayerManager>(bike)));
}

void GameMultiplayerGroup::EndRaceGroup() {
  StartCoroutine(EndRoutine(platform::Ref<PlayerManager>()));
  if (HUDPage* hud = HUDPage::Instance()) hud->miniMap.SetFinalRank();
}

platform::Routine GameMultiplayerGroup::EndRoutine(platform::Ref<PlayerManager> bike) {
  if (PlayerManager* b = bike.get()) b->DecreaseSpeed(0.3f);
  // The own count sees the other riders through their late states, so two riders crossing
  // close together can each count themselves first. The server's rank is the one every
  // rider agrees on: the finish waits for it while the connection lives. (A drop ends the
  // race as a poor connection.)
  const double until = NetworkTime() + kServerRankWait;
  while (!serverRanked && UDPClient::TransportConnected() && NetworkTime() < until)
    co_await platform::NextFrame();
  if (!serverRanked) {
    // No reward is made up: the run ends in last place, unpaid, and the player is told.
    Log::Warning("GameMultiplayerGroup: no rank from the match server; the race is not credited");
    rankMissing = true;
    const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
    myRank = std::max(myRank, registry ? static_cast<int>(registry->PlayerControllers.size()) : 0);
    if (PopUp* dialog = PopUp::Instance()) dialog->Show(UIHelper::TextOf("FailConnection"), [] {});
  }
  LogLine(LogLevel::Info, "My rank = ", myRank);
  GameOver();
  co_return;
}

void GameMultiplayerGroup::GameOver() {
  playedLapsCount += 1;
  if (playedLapsCount > 2) {
    if (PushNotifications* push = PushNotifications::Instance())
      push->SendNotification(PushNotifications::NotificationGroup::Multiplayer, "");
    playedLapsCount = -100000;
  }
  Manager* manager = Manager::Instance();
  if (!manager) return;
  manager->gameStart = false;
  // Past fourth place the score is 0, never below.
  manager->GameDistanceScore =
      static_cast<int>(manager->distance * static_cast<float>(std::max(0, 4 - myRank)) * 20.f);
  const std::string progression =
      AnalyticsManager::Name(static_cast<AnalyticsManager::Progression>(manager->RaceProgression));
  const bool win = myRank == 0 && !rankMissing;
  manager->GameOver(myRank, win ? UDPServerController::MapData.Reward : 0);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    if (win) {
      analytics->ProgressLevelsComplete(progression, "0", 0);
    } else {
      analytics->ProgressLevelsFail(progression, "0");
    }
  }
  if (PlayerManager* bike = manager->player.get()) bike->SetEndRace(win);
}

void GameMultiplayerGroup::ContinueShow() {
  const int reward = UDPServerController::MapData.Reward;
  const int price = static_cast<int>(static_cast<float>(reward) * 0.25f);
  const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  const int rank = (registry ? static_cast<int>(registry->PlayerControllers.size()) : 0) + 1;
  // A rider who lets the offer run out did not finish: the offer's expiry credits nothing.
  if (HUDPage* hud = HUDPage::Instance()) hud->continuePannel.StartContinue(price, rank, 0);
}

void GameMultiplayerGroup::ServerRank(int rank) {
  if (rank < 0) {
    LogLine(LogLevel::Warning, "GameMultiplayerGroup: the match server sent rank ", rank, "; ignored");
    return;
  }
  myRank = rank;
  serverRanked = true;
}

int GameMultiplayerGroup::GetReward(int reward) const {
  if (myRank + 1 == 0) return 0;
  return static_cast<int>(static_cast<float>(reward) / static_cast<float>(myRank + 1));
}

}  // namespace game
