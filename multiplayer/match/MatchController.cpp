#include "multiplayer/match/MatchController.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <numeric>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/MuRandom.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/run/RunHooks.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchHooks.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(game::UDPServerController, "UDPServerController");

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;

namespace {

constexpr float kPingTimeOut = 4.f;  // real seconds for a pong
constexpr float kPoorSample = 10000.f;

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

bool ParseBool(const std::string& text, bool& out) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true") {
    out = true;
    return true;
  }
  if (lower == "false") {
    out = false;
    return true;
  }
  return false;
}

bool OnlineMode(const Manager* manager) {
  return manager && (manager->gameMode == Manager::GameType::Multiplayer ||
                     manager->gameMode == Manager::GameType::MultiplayerMatchMaking);
}

void DestroyMatchMakingRoom() {
  if (Manager* manager = Manager::Instance())
    if (platform::GameObject* room = manager->MatchMakingRoom.get()) platform::Destroy(room);
}

}  // namespace

// ---------------------------------------------------------------- profile record

MultiPlayerData MultiplayerDataManager::ProfileData() {
  MultiPlayerData r;
  r.Id = 0;
  r.IsBot = false;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Match: no player database; the profile record is empty");
    return r;
  }
  r.CharacterId = db->CharactersProfile.Index();
  if (const auto* rider = db->CharactersProfile.Current()) r.CharacterColorId = rider->TypeIndex();
  r.MotorId = db->VehiclesProfile.Index();
  if (const auto* motor = db->VehiclesProfile.Current()) {
    r.MotorColorId = motor->TypeIndex();
    r.MotorUpgradeId = motor->upgradeIndex;
  }
  r.WeaponId = db->weaponProfile.Index();
  if (!db->Profile.name.empty()) {
    r.Name = PersianTextFixHelper::ToPersian(db->Profile.name, 50);
  } else {
    const int n = platform::UnseededRandom::Range(1000, 9999);
    r.Name = db->settings.English() ? "Guest_" + std::to_string(n)
                                    : std::to_string(n) +
                                          " \xEF\xBB\xA5\xEF\xBA\x8E\xEF\xBB\xA4\xEF\xBA\xAC"
                                          "\xEF\xAF\xBF\xEF\xBB\xA3 \xEF\xBB\xA6\xEF\xAE\x91"
                                          "\xEF\xAF\xBE\xEF\xBA\xAF\xEF\xBA\x8E\xEF\xBA\x91 ";
  }
  r.XpLevel = db->CurrencyProfile.CurrentXPLevel();
  return r;
}

// ---------------------------------------------------------------- lifecycle

void UDPServerController::Awake() {
  instance.Reset(this);
}

void UDPServerController::Start() {
  AddListeners();
  ConnectToMatchServer();
}

void UDPServerController::OnDestroy() {
  StopAllCoroutines();
  if (instance.get() == this) instance.Reset();
}

// ---------------------------------------------------------------- outbound

void UDPServerController::Login() {
  SendReliable("e01", EncodeRecord(MultiplayerDataManager::ProfileData()));
}

void UDPServerController::UpdateProfileData() {
  SendReliable("e23", EncodeRecord(MultiplayerDataManager::ProfileData()));
}

void UDPServerController::JoinGame() {
  if (!TransportConnected() || !MultiplayerDataManager::Settings) return;
  RunHooks::UIManager_Base(false);
  MatchHooks::MainMenu_Hide();
  RunHooks::HUD_ResetMultiplayerPanel();
  AddListeners();
  getPingCounter = MultiplayerDataManager::Settings->PingCount;
  if (getPingCounter < 1) {
    LogLine(LogLevel::Warning, "Match: the server's ping count ", getPingCounter,
            " is below 1; one ping is used");
    getPingCounter = 1;
  }
  pingHistory.clear();
  netIsStable = false;
  checkingNetState = true;
  pingSeries_ = true;
  GetDelayResultForJoinGame();
  MatchHooks::HUD_StartConnectionCheck();
}

void UDPServerController::CancelChekingConnection() {
  MatchHooks::Pause_MultiplayerCanceled("");
  RunHooks::HUD_ResetMultiplayerPanel();
  // Backing out ends the check for good: no join request may follow and no later
  // message may open a race from the menu.
  checkingNetState = false;
  StopPingSeries();
  ClearRemovableHandlers();
}

void UDPServerController::StartMultiPlayerBotGame() {
  if (!startRoutine_.done()) StopCoroutine(startRoutine_);
  startRoutine_ = StartCoroutine(StartGame());
}

void UDPServerController::SendMeleeHit(int64_t targetId, float hitPower) {
  SendReliable("e20", EncodeDamage(targetId, hitPower));
}

void UDPServerController::SendFinishedTheLine() {
  const Manager* manager = Manager::Instance();
  SendReliable("e26", std::to_string(manager ? manager->gameTime : 0.f));
}

// ---------------------------------------------------------------- inbound

bool UDPServerController::LoginResult(const std::string& payload) {
  int64_t id = 0;
  if (!ParseNumber(payload, id)) return false;
  PlayerId = id;
  LoginToServer = true;
  LogLine(LogLevel::Info, id, " Login.");
  return true;
}

bool UDPServerController::SettingsResult(const std::string& payload) {
  MatchSettings settings;
  if (!DecodeSettings(payload, settings)) return false;
  MultiplayerDataManager::Settings = settings;
  return true;
}

bool UDPServerController::OnlineClientsResult(const std::string& payload) {
  Log::Info("Update Clients count");
  int count = 0;
  if (!ParseNumber(payload, count)) return false;
  OnlineClientsCount = count;
  MatchHooks::MainMenu_ClientsCount(count);
  return true;
}

bool UDPServerController::JoinGameResult(const std::string&) {
  StartCoroutine(JoiningMessages());
  return true;
}

platform::Routine UDPServerController::JoiningMessages() {
  MatchHooks::Dialog_TimedMessage(RunHooks::Text_Get("CheckConnection"), 1.f);
  co_await platform::WaitForSecondsRealtime(1.2f);
  if (LoginToServer) MatchHooks::Dialog_TimedMessage(RunHooks::Text_Get("LookingForOnlinePlayer"), 1.1f);
}

bool UDPServerController::UpdateMatchMakingTimeResult(const std::string& payload) {
  int seconds = 0;
  if (!ParseNumber(payload, seconds)) return false;
  MatchHooks::HUD_UpdateMatchMakingTime(seconds);
  return true;
}

bool UDPServerController::UpdateMatchMakingUsersDataResult(const std::string& payload) {
  MatchHooks::HUD_UsersInRoomMatchMaking(payload);
  return true;
}

bool UDPServerController::MatchMakingGameIsReadyResult(const std::string& payload) {
  bool ready = false;
  if (!ParseBool(payload, ready)) return false;
  MatchHooks::HUD_GameReady(ready);
  return true;
}

bool UDPServerController::MatchMakingTimeOutResult(const std::string&) {
  DestroyMatchMakingRoom();
  MatchHooks::Pause_MultiplayerCanceled(RunHooks::Text_Get("FailMatchMaking"));
  return true;
}

bool UDPServerController::MatchMakingCanceledResult(const std::string&) {
  MatchHooks::Pause_MultiplayerCanceled("");
  return true;
}

bool UDPServerController::GameTimeOutResult(const std::string&) {
  PoorConnection();
  return true;
}

bool UDPServerController::MultiPlayersDataResult(const std::string& payload) {
  std::vector<MultiPlayerData> records;
  if (!DecodeRecords(payload, records)) return false;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (!registry) {
    Log::Error("Match: no remote-rider registry in the scene; the riders are not built");
    return false;
  }
  registry->LoadMultiplayerUsersData(records);
  return true;
}

bool UDPServerController::PlayerPositionResult(const std::string& payload) {
  std::vector<int64_t> ids;
  if (!DecodeIds(payload, ids)) return false;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (!registry) return false;
  registry->PlayerOrdered = ids;
  registry->LoadPlayers();
  return true;
}

bool UDPServerController::GameReadyResult(const std::string& payload) {
  Map map;
  if (!DecodeRecord(payload, map)) return false;
  Manager* manager = Manager::Instance();
  if (!manager) {
    Log::Error("Match: the match is ready but no run manager is loaded; the race cannot open");
    return false;
  }
  MultiplayerDelay = 0.f;
  MapData = map;
  MuRandom::Init(map.MultiplayerSeed);
  Manager::SetMultiplayerRandomSeed(map.MultiplayerSeed);
  manager->gameMode = Manager::GameType::Multiplayer;
  const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  manager->isBot = registry && registry->FirstIsBot();
  manager->OpenGame();
  gameStartTime = platform::Time::unscaledTimeAsDouble();
  StartMultiPlayerBotGame();
  return true;
}

bool UDPServerController::ServerDateTimeResult(const std::string& payload) {
  ServerDateTime = payload;
  return true;
}

bool UDPServerController::UpdatePositionResult(const std::string& payload) {
  MultiPlayerGameState state;
  if (!DecodeRecord(payload, state)) return false;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  return registry ? registry->UpdatePosition(state) : true;
}

bool UDPServerController::MultiPlayerDelayResult(const std::string& payload) {
  int64_t id = 0;
  float delay = 0.f;
  if (!DecodeDelay(payload, id, delay)) return false;
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get())
    registry->UpdateMultiPlayerDelay(id, delay);
  return true;
}

bool UDPServerController::FrameCallBack(const std::string& payload) {
  uint32_t frame = 0;
  if (!ParseNumber(payload, frame)) return false;
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get())
    registry->CalculateFrameCallBack(frame);
  return true;
}

bool UDPServerController::OnUsersDelayReceived(const std::string& payload) {
  Log::Info("OnUsersDelayReceived");
  std::map<int64_t, uint32_t> delays;
  if (!DecodeUsersDelay(payload, delays)) return false;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  return registry ? registry->CalculateUsersDelay(delays, PlayerId) : false;
}

bool UDPServerController::DamageResult(const std::string& payload) {
  int64_t id = 0;
  float value = 0.f;
  if (!DecodeDamage(payload, id, value)) return false;
  if (id == PlayerId && LoginToServer) {
    // Another rider's weapon hit this device's own bike.
    if (Manager* manager = Manager::Instance())
      if (PlayerManager* bike = manager->player.get()) bike->ApplyRemoteMeleeHit(value, nullptr);
    return true;
  }
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  return registry && registry->DamageMultiplayer(id, value);
}

bool UDPServerController::ActionResult(const std::string& payload) {
  MultiPlayerAction action;
  if (!DecodeRecord(payload, action)) return false;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  MultiplayerPlayersController* rider = registry ? registry->Find(action.Id) : nullptr;
  PlayerManager* bike = rider ? rider->playerManagerServer.get() : nullptr;
  if (!bike) return true;  // not a rider of this race: ignored
  switch (action.Action) {
    case Act::Nitro:
      bike->NitroProcces(0, 0);
      break;
    case Act::DeathAnimate:
      bike->MultiPlayerDead();
      break;
    case Act::Continue:
      if (game::PlayerControllerSmooth* steering = rider->PlayerControllerSmooth.get())
        steering->Finished = false;
      break;
    case Act::Shield:
      if (!shieldReceiveVfx.empty()) {
        platform::Transform* t = transform();
        platform::Resources::Instantiate(shieldReceiveVfx.path, t->position() + t->forward(),
                                         platform::math::Identity());
      }
      bike->UseShield(1);
      break;
    default:
      break;  // hit animation, special move and damage change nothing here
  }
  return true;
}

bool UDPServerController::MyRankResult(const std::string& payload) {
  int rank = 0;
  if (!ParseNumber(payload, rank)) return false;
  if (GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get()) race->myRank = rank;
  return true;
}

bool UDPServerController::GameEndResult(const std::string&) {
  Log::Info("Game end.");
  StopPingSeries();
  if (GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get()) race->GameEnd = true;
  return true;
}

// ---------------------------------------------------------------- connection check

void UDPServerController::GetDelayResultForJoinGame() {
  if (!pingSeries_) return;
  startSendPacketTime = platform::Time::unscaledTimeAsDouble();
  SendReliable("e25", "");
  timeOuts_.push_back(StartCoroutine(PingTimeOut()));
}

platform::Routine UDPServerController::PingTimeOut() {
  co_await platform::WaitForSecondsRealtime(kPingTimeOut);
  // A late pong outside a match costs nothing but the series.
  if (OnlineMode(Manager::Instance())) {
    PoorConnection();
  } else {
    checkingNetState = false;
    StopPingSeries();
  }
}

void UDPServerController::StopTimeOuts() {
  for (auto& h : timeOuts_) StopCoroutine(h);
  timeOuts_.clear();
}

void UDPServerController::StopPingSeries() {
  pingSeries_ = false;
  StopTimeOuts();
}

bool UDPServerController::PongResult(const std::string&) {
  if (!pingSeries_) return true;  // no ping of ours is waiting
  const double elapsed = platform::Time::unscaledTimeAsDouble() - startSendPacketTime;
  const float rtt = static_cast<float>(std::floor(elapsed * 1000.0 + 1e-6) / 1000.0);
  MultiplayerDelay = rtt;
  StopTimeOuts();
  pingHistory.push_back(rtt);
  CheckPing();
  GetDelayResultForJoinGame();
  return true;
}

void UDPServerController::CheckPing() {
  getPingCounter -= 1;
  if (getPingCounter != 0) return;
  const float average = pingHistory.empty() ? 0.f
                                            : std::accumulate(pingHistory.begin(), pingHistory.end(), 0.f) /
                                                  static_cast<float>(pingHistory.size());
  const float limit =
      MultiplayerDataManager::Settings ? MultiplayerDataManager::Settings->MaxAcceptablePing : 0.f;
  netIsStable = average <= limit;
  AudioManager* audio = AudioManager::Instance();
  if (checkingNetState) {
    checkingNetState = false;
    // The join check has acted: the series ends here either way.
    StopPingSeries();
    if (netIsStable) {
      if (audio) audio->Multiplayer.PlayJoined();
      const double wait =
          MultiplayerDataManager::Settings ? MultiplayerDataManager::Settings->MatchMakingWaiteTime : 0.0;
      MatchHooks::HUD_StartMatchMakingTimer(static_cast<int>(wait));
      SendReliable("e24", std::to_string(average));
      SendReliable("e03", "");
      return;
    }
    if (audio) audio->Multiplayer.PlayPoorConnection();
  } else {
    StopTimeOuts();
    if (netIsStable) return;
  }
  if (OnlineMode(Manager::Instance())) PoorConnection();
}

void UDPServerController::PoorConnection() {
  Log::Info("Poor connection");
  StopPingSeries();
  ClearRemovableHandlers();
  RunHooks::HUD_ResetMultiplayerPanel();
  DestroyMatchMakingRoom();
  RunHooks::HUD_ResetMultiplayerPanel();
  MatchHooks::Pause_MultiplayerCanceled(RunHooks::Text_Get("PoorConnection"));
  RunHooks::UIManager_Base(true);
  if (Manager* manager = Manager::Instance()) {
    if (manager->gameStart)
      if (PlayerManager* bike = manager->player.get()) bike->EndRace();
    manager->gameStart = false;
  }
  GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
  if (race && !race->GameEnd) {
    race->GameEnd = true;
    RunHooks::HUD_ResetMultiplayerPanel();
    // The final check: a sample no connection passes marks it unstable; no ping follows.
    pingHistory.push_back(kPoorSample);
    getPingCounter = 0;
    netIsStable = false;
  }
}

// ---------------------------------------------------------------- start of the race

platform::Routine UDPServerController::StartGame() {
  {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    LogLine(LogLevel::Info, "System Time = ", (ms / 1000) % 60, " : ", ms % 1000);
    LogLine(LogLevel::Info, "Server Time = ", ServerDateTime);
  }
  const float left = static_cast<float>(gameStartTime + 3.0 - platform::Time::unscaledTimeAsDouble());
  if (left > 0.f) co_await platform::WaitForSecondsRealtime(left);
  MatchHooks::HUD_StartCountdown(3);
  co_await platform::WaitForSecondsRealtime(3.f);
  MultiplayerGameTime = 0.f;
  Manager::MultiPlayerGameReady = true;
  if (RoadPackManager* road = RoadPackManager::Instance())
    StartCoroutine(road->IeMultiplayerGenerateRoadPack());
}

}  // namespace game
