/*
 * Runs the device's side of an online match, from the connection check through the waiting room to
 * the race. JoinGame starts a series of pings; CheckPing averages the round trips and either asks
 * for a room or gives up, and GameReadyResult later turns the waiting room into a race.
 * AddListeners binds each server event to a handler, which returns false for text it cannot parse
 * and true for a message that was used, refused or out of its stage. The stage, the ping flags and
 * the coroutine handles are shared by all these paths, and EndMatchStage is their common clean-up.
 */
#include "multiplayer/match/MatchController.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <numeric>

#include "foundation/audio/AudioManager.h"
#include "foundation/boot/Logger.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/MuRandom.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchLimits.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "multiplayer/transport/ClientListener.h"
#include "multiplayer/transport/NetworkClock.h"
#include "multiplayer/transport/UDPClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/MainMenuPage.h"
#include "ui/menus/PauseGamePopUp.h"

NL_REGISTER_COMPONENT(game::UDPServerController, "UDPServerController");

namespace game {

using MultiPlayer::EventsKey;
using MultiPlayer::Data::Act;
using platform::Log;
using platform::LogLevel;
using platform::LogLine;

namespace {

constexpr double kPingTimeOut = 4.0;  // network seconds for a pong
constexpr double kLeaveAnswer = 4.0;  // network seconds for the answer to leaving the room
// In seconds, like the round trips it is stored among.
constexpr float kPoorSample = 10000.f;

// The phrases are worded to complete InStage's log sentence, such as "in a race ignored (it
// belongs in the waiting room)".
const char* StageName(UDPServerController::MatchStage stage) {
  switch (stage) {
    case UDPServerController::MatchStage::None:
      return "outside a match";
    case UDPServerController::MatchStage::Checking:
      return "in the connection check";
    case UDPServerController::MatchStage::Waiting:
      return "in the waiting room";
    case UDPServerController::MatchStage::Racing:
      return "in a race";
  }
  return "?";
}

// A well-formed value the race cannot hold: refused, with a warning rather than an error
// (the server's word, not a fault of this device), and nothing changes.
bool Refused(const char* event, const std::string& why) {
  LogLine(LogLevel::Warning, "Match: ", event, " refused: ", why);
  // True lets a handler return this call directly: the message counts as dealt with, since false
  // stands for text that does not parse.
  return true;
}

bool OnlineMode(const Manager* manager) {
  return manager && (manager->gameMode == Manager::GameType::Multiplayer ||
                     manager->gameMode == Manager::GameType::MultiplayerMatchMaking);
}

// Does nothing without a run manager or a room, so callers need not check first.
void DestroyMatchMakingRoom() {
  if (Manager* manager = Manager::Instance())
    if (platform::GameObject* room = manager->MatchMakingRoom.get()) platform::Destroy(room);
}

}  // namespace

// ---------------------------------------------------------------- profile record

MultiPlayerData MultiplayerDataManager::ProfileData() {
  // The id stays 0 here; the server hands out the real one, which LoginResult stores in PlayerId.
  MultiPlayerData r;
  r.Id = 0;
  r.IsBot = false;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Match: no player database; the profile record is empty");
    return r;
  }
  r.CharacterId = db->CharactersProfile.Index();
  // With no current character the colour keeps the record's default; the motor's colour and
  // upgrade below work the same way.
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
    // The number is drawn again on each call, so a player without a name can appear under a
    // different guest number after UpdateProfileData than after Login.
    const int n = platform::UnseededRandom::Range(1000, 9999);
    // In English a draw of 1234 gives Guest_1234; otherwise the number comes before the fixed
    // text.
    r.Name = db->settings.English() ? "Guest_" + std::to_string(n)
                                    : std::to_string(n) +
                                          " \xEF\xBB\xA5\xEF\xBA\x8E\xEF\xBB\xA4\xEF\xBB\xAC"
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
  // The handlers are bound before the client is started, so that an early message already finds
  // its receiver.
  AddListeners();
  UDPClient::InitServer();
}

void UDPServerController::OnDestroy() {
  StopAllCoroutines();
  // Cleared only while it still points here, so a controller that has since taken the slot stays
  // registered.
  if (instance.get() == this) instance.Reset();
}

// ---------------------------------------------------------------- outbound

void UDPServerController::Login() {
  // The answer arrives in LoginResult, which sets the LoginToServer flag that JoinGame requires.
  SendReliable(EventsKey::Login, ToJson(MultiplayerDataManager::ProfileData()));
}

void UDPServerController::UpdateProfileData() {
  SendReliable(EventsKey::UpdateProfile, ToJson(MultiplayerDataManager::ProfileData()));
}

void UDPServerController::JoinGame() {
  // All four must hold: the status and the transport both report a link, the login was answered,
  // and the settings are there, because the ping count is read from them without another check
  // below.
  if (UDPClient::ConnectingStat != UDPClient::ConnectingStatus::Connected ||
      !UDPClient::TransportConnected() || !LoginToServer || !MultiplayerDataManager::Settings) {
    // No match server answers: say so, rather than leave the player in an empty waiting room.
    Log::Warning("Match: no match server is connected; the join is not sent");
    StartCoroutine(NoServer());
    return;
  }
  if (UIManager* ui = UIManager::Instance()) ui->Base(false);
  if (MainMenuPage* menu = MainMenuPage::Cached()) menu->Hide();
  if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
  // The ways out of a match clear the listeners, so each join binds them again.
  AddListeners();
  getPingCounter = MultiplayerDataManager::Settings->PingCount;
  // CheckPing counts down and acts only on exactly 0. A start of 0 would step to -1 and the check
  // would never finish.
  if (getPingCounter < 1) {
    LogLine(LogLevel::Warning, "Match: the server's ping count ", getPingCounter,
            " is below 1; one ping is used");
    getPingCounter = 1;
  }
  pingHistory.clear();
  netIsStable = false;
  checkingNetState = true;
  stage = MatchStage::Checking;
  cancelReason.clear();
  // A leave request still waiting from an earlier room looks only at the stage when it wakes, so
  // it would throw the player out of the new waiting room.
  if (!leaveRoutine_.done()) StopCoroutine(leaveRoutine_);
  // Must be set before the call below, which sends nothing while the series is off.
  pingSeries_ = true;
  GetDelayResultForJoinGame();
  if (HUDPage* hud = HUDPage::Instance()) hud->multiplayer.ShowCheckConnection();
}

void UDPServerController::CancelChekingConnection() {
  cancelReason = "the player left the connection check";
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance()) pause->MultiplayerCanceled("");
  if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
  // Backing out ends the check for good: no join request may follow and no later
  // message may open a race from the menu.
  checkingNetState = false;
  // The stage is still Checking at this point, which is what makes EndMatchStage remove the room
  // as well.
  EndMatchStage();
  ClientListener::Clear();
}

platform::Routine UDPServerController::NoServer() {
  // After the menu's online button has opened the waiting room (it joins first).
  co_await platform::NextFrame();
  // EndMatchStage destroys the room only in Checking or Waiting, and the failed join never set a
  // stage.
  stage = MatchStage::Waiting;  // the room the menu opened goes with the stage
  EndMatchStage();
  cancelReason = "no match server is connected";
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance())
    pause->MultiplayerCanceled(UIHelper::TextOf("FailConnection"));
}

void UDPServerController::BackOutOfMatchMaking() {
  // Leaving takes one of three ways. During the check nothing has been asked of the server, so it
  // ends locally. In the waiting room the server is told and the stage stays Waiting until it
  // answers or the timer runs out. Otherwise the player goes straight back.
  if (checkingNetState) {
    CancelChekingConnection();
    return;
  }
  if (stage == MatchStage::Waiting && UDPClient::TransportConnected()) {
    SendReliable(EventsKey::CancelMatchMaking, "");
    // Only one timer runs at a time: asking again sends the message again but does not push back
    // the moment of giving up.
    if (leaveRoutine_.done()) leaveRoutine_ = StartCoroutine(LeaveUnanswered());
    return;
  }
  // Nothing to ask the server: leave at once.
  cancelReason = "the player left matchmaking";
  EndMatchStage();
  ClientListener::Clear();
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance()) pause->MultiplayerCanceled("");
}

platform::Routine UDPServerController::LeaveUnanswered() {
  co_await WaitForNetworkSeconds(kLeaveAnswer);
  // The stage may have changed during the wait, and a race that has begun must not be ended by an
  // old request to leave.
  if (stage != MatchStage::Waiting) co_return;  // e17 or the match came
  Log::Warning("Match: the server did not answer leaving the room; back to the menu");
  cancelReason = "the player left matchmaking";
  EndMatchStage();
  ClientListener::Clear();
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance()) pause->MultiplayerCanceled("");
}

// Guards the handlers against messages that come too early or too late. Callers return true after
// a mismatch, because the message is only ignored, not malformed.
bool UDPServerController::InStage(MatchStage expected, const char* event) const {
  if (stage == expected) return true;
  LogLine(LogLevel::Warning, "Match: ", event, " ", StageName(stage), " ignored (it belongs ",
          StageName(expected), ")");
  return false;
}

void UDPServerController::EndMatchStage() {
  // Has to read the stage before the next line resets it. A race is left out, so its callers
  // remove the room themselves where they need to.
  if (stage == MatchStage::Checking || stage == MatchStage::Waiting) DestroyMatchMakingRoom();
  stage = MatchStage::None;
  checkingNetState = false;
  StopPingSeries();
  // The routines are stopped so that none of them wakes later and acts on a match that is over.
  if (!leaveRoutine_.done()) StopCoroutine(leaveRoutine_);
  if (!joiningMessages_.done()) StopCoroutine(joiningMessages_);
}

void UDPServerController::StartMultiPlayerBotGame() {
  // A start already under way is stopped, so that two countdowns cannot both generate the road.
  if (!startRoutine_.done()) StopCoroutine(startRoutine_);
  startRoutine_ = StartCoroutine(StartGame());
}

void UDPServerController::SendMeleeHit(int64_t targetId, float hitPower) {
  // The id names the rider who was hit, not the sender; DamageResult on the receiving side
  // compares it with its own PlayerId.
  Damage hit;
  hit.UniqueId = targetId;
  hit.DamageValue = hitPower;
  SendReliable(EventsKey::Damage, ToJson(hit));
}

void UDPServerController::SendFinishedTheLine() {
  const Manager* manager = Manager::Instance();
  // The time sent is the run manager's own race clock, or 0 when no manager is loaded.
  SendReliable(EventsKey::EndRace, FloatText(manager ? manager->gameTime : 0.f));
}

// ---------------------------------------------------------------- inbound

bool UDPServerController::LoginResult(const std::string& payload) {
  int64_t id = 0;
  if (!ParseInt64Text(payload, id)) return false;
  // The checks come before any assignment, so a refused id leaves the earlier PlayerId and login
  // state as they were.
  if (std::string why; !MatchLimits::CheckPlayerId(id, why)) return Refused(EventsKey::Login, why);
  PlayerId = id;
  LoginToServer = true;
  LogLine(LogLevel::Info, id, " Login.");
  return true;
}

bool UDPServerController::SettingsResult(const std::string& payload) {
  // Parsed into a local first: settings that fail to parse or break a limit leave the previous
  // ones in force.
  MultiPlayer::Settings settings;
  if (!FromJson(payload, settings)) return false;
  if (std::string why; !MatchLimits::Check(settings, why)) return Refused(EventsKey::Settings, why);
  MultiplayerDataManager::Settings = settings;
  return true;
}

bool UDPServerController::OnlineClientsResult(const std::string& payload) {
  Logger::Log("Update Clients count");
  int32_t count = 0;
  if (!ParseIntText(payload, count)) return false;
  if (std::string why; !MatchLimits::CheckOnlineCount(count, why))
    return Refused(EventsKey::OnlineClients, why);
  // Kept here as well as shown, so the count is not lost while no menu page exists.
  OnlineClientsCount = count;
  if (MainMenuPage* menu = MainMenuPage::Cached()) menu->set_ClientsCount(count);
  return true;
}

bool UDPServerController::JoinGameResult(const std::string&) {
  if (!InStage(MatchStage::Waiting, EventsKey::JoinGame)) return true;
  // A repeated answer restarts the two messages rather than running them side by side.
  if (!joiningMessages_.done()) StopCoroutine(joiningMessages_);
  joiningMessages_ = StartCoroutine(JoiningMessages());
  return true;
}

platform::Routine UDPServerController::JoiningMessages() {
  if (PopUp* dialog = PopUp::Instance()) dialog->Show(UIHelper::TextOf("CheckConnection"), 1.f);
  // The first message shows for 1 s, so the second follows after a gap of 0.2 s. The wait is in
  // real time, and the stage is tested again afterwards because the player may have left
  // meanwhile.
  co_await platform::WaitForSecondsRealtime(1.2f);
  if (LoginToServer && stage == MatchStage::Waiting)
    if (PopUp* dialog = PopUp::Instance()) dialog->Show(UIHelper::TextOf("LookingForOnlinePlayer"), 1.1f);
}

bool UDPServerController::UpdateMatchMakingTimeResult(const std::string& payload) {
  int32_t seconds = 0;
  // Parsing comes before the stage test, so malformed text is reported as such even when the
  // message would be ignored.
  if (!ParseIntText(payload, seconds)) return false;
  if (!InStage(MatchStage::Waiting, EventsKey::UpdateMatchMakingTime)) return true;
  if (std::string why; !MatchLimits::CheckSeconds(seconds, why))
    return Refused(EventsKey::UpdateMatchMakingTime, why);
  if (HUDPage* hud = HUDPage::Instance()) hud->multiplayer.UpdateMatchMakingTime(seconds);
  return true;
}

bool UDPServerController::UpdateMatchMakingUsersDataResult(const std::string& payload) {
  if (!InStage(MatchStage::Waiting, EventsKey::UpdateMatchMakingUsersData)) return true;
  // The text is passed on as received; nothing is parsed or checked at this level.
  if (HUDPage* hud = HUDPage::Instance()) hud->multiplayer.set_UsersInRoomMatchMaking(payload);
  return true;
}

bool UDPServerController::MatchMakingGameIsReadyResult(const std::string& payload) {
  bool ready = false;
  if (!ParseBoolText(payload, ready)) return false;
  if (!InStage(MatchStage::Waiting, EventsKey::MatchMakingGameIsReady)) return true;
  if (HUDPage* hud = HUDPage::Instance()) hud->multiplayer.set_GameReady(ready);
  return true;
}

bool UDPServerController::MatchMakingTimeOutResult(const std::string&) {
  if (!InStage(MatchStage::Waiting, EventsKey::MatchMakingTimeOut)) return true;
  cancelReason = "matchmaking timed out";
  EndMatchStage();
  DestroyMatchMakingRoom();
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance())
    pause->MultiplayerCanceled(UIHelper::TextOf("FailMatchMaking"));
  return true;
}

bool UDPServerController::MatchMakingCanceledResult(const std::string&) {
  if (!InStage(MatchStage::Waiting, EventsKey::MatchMakingCanceled)) return true;
  if (cancelReason.empty()) cancelReason = "the server cancelled matchmaking";
  // This is also the answer to a leave request from BackOutOfMatchMaking: stopping the leave
  // routine here keeps the player from being sent back a second time.
  EndMatchStage();
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance()) pause->MultiplayerCanceled("");
  return true;
}

bool UDPServerController::GameTimeOutResult(const std::string&) {
  if (!InStage(MatchStage::Racing, EventsKey::GameTimeOut)) return true;
  // The server's time-out during a race takes the same way out as a failed ping.
  PoorConnection();
  return true;
}

bool UDPServerController::MultiPlayersDataResult(const std::string& payload) {
  std::vector<MultiPlayerData> records;
  if (!ParsePlayerDataList(payload, records)) return false;
  // Riders are accepted only in the waiting room. Once GameReady has moved the stage to Racing,
  // late records are ignored, so they and the start order have to arrive before it.
  if (!InStage(MatchStage::Waiting, EventsKey::MultiPlayersData)) return true;
  if (std::string why; !MatchLimits::CheckRiders(records, why))
    return Refused(EventsKey::MultiPlayersData, why);
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (!registry) {
    Log::Error("Match: no remote-rider registry in the scene; the riders are not built");
    // Without the registry the handler reports failure, although the payload itself was well
    // formed.
    return false;
  }
  registry->LoadMultiplayerUsersData(records);
  return true;
}

bool UDPServerController::PlayerPositionResult(const std::string& payload) {
  std::vector<int64_t> ids;
  if (!ParseIdList(payload, ids)) return false;
  if (!InStage(MatchStage::Waiting, EventsKey::PlayerPosition)) return true;
  // The order is checked as a whole before the registry sees it, so a refused list leaves the old
  // order in place.
  if (std::string why; !MatchLimits::CheckStartOrder(ids, why))
    return Refused(EventsKey::PlayerPosition, why);
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (!registry) return false;
  registry->PlayerOrdered = ids;
  registry->LoadPlayers();
  return true;
}

bool UDPServerController::GameReadyResult(const std::string& payload) {
  Map map;
  if (!FromJson(payload, map)) return false;
  // One start a match: a second one in the race would open the race again over itself.
  if (!InStage(MatchStage::Waiting, EventsKey::GameReady)) return true;
  if (std::string why; !MatchLimits::Check(map, why)) return Refused(EventsKey::GameReady, why);
  // Looked up before anything changes: if the race cannot open, the stage stays Waiting.
  Manager* manager = Manager::Instance();
  if (!manager) {
    Log::Error("Match: the match is ready but no run manager is loaded; the race cannot open");
    return false;
  }
  stage = MatchStage::Racing;
  if (!leaveRoutine_.done()) StopCoroutine(leaveRoutine_);
  MultiplayerDelay = 0.f;
  MapData = map;
  // Both generators take the server's seed before OpenGame, so whatever is drawn from them while
  // the race opens already follows it.
  MuRandom::Init(map.MultiplayerSeed);
  Manager::SetMultiplayerRandomSeed(map.MultiplayerSeed);
  manager->gameMode = Manager::GameType::Multiplayer;
  const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // Without a registry the match counts as one against people, not a bot.
  manager->isBot = registry && registry->FirstIsBot();
  manager->OpenGame();
  // Has to be set before the start routine runs, which measures its wait from this moment.
  gameStartTime = platform::Time::unscaledTimeAsDouble();
  StartMultiPlayerBotGame();
  return true;
}

bool UDPServerController::ServerDateTimeResult(const std::string& payload) {
  // Accepted in any stage; in this code the value serves only the clock line that StartGame logs.
  return ParseDateTimeText(payload, ServerDateTime);
}

bool UDPServerController::UpdatePositionResult(const std::string& payload) {
  MultiPlayerGameState state;
  if (!FromJson(payload, state)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::UpdatePosition)) return true;
  if (std::string why; !MatchLimits::Check(state, why)) return Refused(EventsKey::UpdatePosition, why);
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // Position updates without a registry are dropped quietly and count as handled, unlike the delay
  // list in OnUsersDelayReceived, which reports failure.
  return registry ? registry->UpdatePosition(state) : true;
}

bool UDPServerController::MultiPlayerDelayResult(const std::string& payload) {
  MultiPlayerDelay delay;
  if (!FromJson(payload, delay)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::MultiPlayerDelay)) return true;
  if (std::string why; !MatchLimits::Check(delay, why)) return Refused(EventsKey::MultiPlayerDelay, why);
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get())
    registry->UpdateMultiPlayerDelay(delay.Id, delay.Delay);
  return true;
}

bool UDPServerController::FrameCallBack(const std::string& payload) {
  uint32_t frame = 0;
  if (!ParseUIntText(payload, frame)) return false;
  // The server's frame numbers measure the link itself: echoed in any stage.
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get())
    registry->CalculateFrameCallBack(frame);
  return true;
}

bool UDPServerController::OnUsersDelayReceived(const std::string& payload) {
  Logger::Log("OnUsersDelayReceived");
  std::map<int64_t, uint32_t> delays;
  if (!ParseUsersDelay(payload, delays)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::UsersDelay)) return true;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // The own id goes along with the list so that the registry can tell this device's entry from the
  // others.
  return registry ? registry->CalculateUsersDelay(delays, PlayerId) : false;
}

bool UDPServerController::DamageResult(const std::string& payload) {
  Damage damage;
  if (!FromJson(payload, damage)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::Damage)) return true;
  if (std::string why; !MatchLimits::Check(damage, why)) return Refused(EventsKey::Damage, why);
  const int64_t id = damage.UniqueId;
  const float value = damage.DamageValue;
  // PlayerId means something only after the login was accepted, so both are tested before the hit
  // is taken as one on the local bike.
  if (id == PlayerId && LoginToServer) {
    // Another rider's weapon hit this device's own bike.
    if (Manager* manager = Manager::Instance())
      if (PlayerManager* bike = manager->player.get()) bike->ApplyRemoteMeleeHit(value, nullptr);
    return true;
  }
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (!registry) return false;
  // A hit can cross a rider's own finish or fall on the way: one for a rider who has left
  // the race already is stale, not malformed.
  if (!registry->DamageMultiplayer(id, value))
    LogLine(LogLevel::Info, "a hit for rider ", id, " who left the race");
  return true;
}

bool UDPServerController::ActionResult(const std::string& payload) {
  MultiPlayer::Data::MultiPlayerAction action;
  if (!FromJson(payload, action)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::Action)) return true;
  MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // Each step may come back null: no registry, an unknown id, or a rider whose bike is gone. All
  // three end in the same early return.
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
      // The rider goes on riding after a continue, so the steering must no longer count as
      // finished.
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
  int32_t rank = 0;
  if (!ParseIntText(payload, rank)) return false;
  if (!InStage(MatchStage::Racing, EventsKey::MyRank)) return true;
  const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  // The registry holds the remote riders only, so the local one is added: with 3 remote riders the
  // rank is checked against a field of 4.
  const int riders = (registry ? static_cast<int>(registry->PlayerControllers.size()) : 0) + 1;
  if (std::string why; !MatchLimits::CheckRank(rank, riders, why)) return Refused(EventsKey::MyRank, why);
  if (GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get()) race->ServerRank(rank);
  return true;
}

bool UDPServerController::GameEndResult(const std::string&) {
  if (!InStage(MatchStage::Racing, EventsKey::GameEnd)) return true;
  Logger::Log("Game end.");
  StopPingSeries();
  // With this flag set, a later PoorConnection skips its own closing of the race.
  if (GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get()) race->GameEnd = true;
  return true;
}

// ---------------------------------------------------------------- connection check

void UDPServerController::GetDelayResultForJoinGame() {
  // This test is what ends the chain: PongResult calls here after every pong, including the last
  // one.
  if (!pingSeries_) return;
  // There is one start time for all pings, so only one ping may be under way; the next is sent
  // when the pong for this one has come. It is taken before sending, so the sending counts too.
  startSendPacketTime = NetworkTime();
  SendReliable(EventsKey::Ping, "");
  timeOuts_.push_back(StartCoroutine(PingTimeOut()));
}

platform::Routine UDPServerController::PingTimeOut() {
  // Each ping starts its own wait, and a pong within the 4 seconds stops it through StopTimeOuts
  // before the lines below can run.
  co_await WaitForNetworkSeconds(kPingTimeOut);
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
  // Clearing the flag does two things: a pong that still arrives is ignored, and no further ping
  // goes out.
  pingSeries_ = false;
  StopTimeOuts();
}

bool UDPServerController::PongResult(const std::string&) {
  if (!pingSeries_) return true;  // no ping of ours is waiting
  const double elapsed = NetworkTime() - startSendPacketTime;
  // Cut down to whole milliseconds: 0.0459 s becomes 0.045. The small addend keeps a value such as
  // 44.9999999, which is 45 but for floating-point error, from dropping to 44.
  const float rtt = static_cast<float>(std::floor(elapsed * 1000.0 + 1e-6) / 1000.0);
  MultiplayerDelay = rtt;
  StopTimeOuts();
  pingHistory.push_back(rtt);
  // Runs before the next ping is requested, because it may switch the series off. With a ping
  // count of 3 the counter goes 2, 1, 0, and the request after the third pong sends nothing.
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
  // In seconds, as the samples are. Round trips of 0.04, 0.06 and 0.08 average 0.06 and pass a
  // limit of 0.1; a value equal to the limit passes too. Without settings the limit is 0.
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
      if (HUDPage* hud = HUDPage::Instance())
        hud->multiplayer.ShowTimer(
            MultiplayerDataManager::Settings ? MultiplayerDataManager::Settings->WaitSeconds() : 0, true);
      // The measured delay goes out ahead of the join request.
      SendReliable(EventsKey::UpdateUserDelay, FloatText(average));
      SendReliable(EventsKey::JoinGame, "");
      // From here on the waiting-room handlers accept messages; in Checking they would ignore the
      // answer to the join.
      stage = MatchStage::Waiting;
      return;
    }
    // The room is not removed here. With the stage already None, EndMatchStage will not remove it
    // either, which leaves it to PoorConnection.
    stage = MatchStage::None;
    if (audio) audio->Multiplayer.PlayPoorConnection();
  } else {
    StopTimeOuts();
    if (netIsStable) return;
  }
  // Outside the online modes a failed check ends with the sound alone.
  if (OnlineMode(Manager::Instance())) PoorConnection();
}

// Reached from a missing pong, a failed check or the server's game time-out, so it has to cope
// with any stage and with pages, manager or race that do not exist.
void UDPServerController::PoorConnection() {
  Logger::Log("Poor connection");
  cancelReason = "poor connection";
  EndMatchStage();
  ClientListener::Clear();
  if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
  // Needed besides EndMatchStage, which leaves the room alone when the stage was None or Racing.
  DestroyMatchMakingRoom();
  if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance())
    pause->MultiplayerCanceled(UIHelper::TextOf("PoorConnection"));
  if (UIManager* ui = UIManager::Instance()) ui->Base(true);
  if (Manager* manager = Manager::Instance()) {
    // Read before it is cleared below: the bike's race is ended only if the run had begun.
    if (manager->gameStart)
      if (PlayerManager* bike = manager->player.get()) bike->EndRace();
    manager->gameStart = false;
  }
  GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
  // The flag makes this part run once for a race; a second report of a poor connection finds it
  // set and adds no further sample.
  if (race && !race->GameEnd) {
    race->GameEnd = true;
    if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
    // The final check: a sample no connection passes marks it unstable; no ping follows.
    pingHistory.push_back(kPoorSample);
    // At 0 the next count would give -1, so CheckPing could not act again until JoinGame sets a
    // new count.
    getPingCounter = 0;
    netIsStable = false;
  }
}

// ---------------------------------------------------------------- start of the race

platform::Routine UDPServerController::StartGame() {
  {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Seconds within the minute, then milliseconds: 75250 ms is logged as 15 : 250. Both clock
    // lines are for comparison only; the waits below use neither.
    LogLine(LogLevel::Info, "System Time = ", (ms / 1000) % 60, " : ", ms % 1000);
    const auto server = ServerDateTime.time_since_epoch().count();
    LogLine(LogLevel::Info, "Server Time = ", (server / 1000) % 60, " : ", server % 1000);
  }
  // The countdown begins 3 s after gameStartTime. If 0.5 s have gone by, 2.5 s remain; if more
  // than 3 s have, the result is negative and the wait is skipped. The clock is unscaled, so
  // slowed game time does not stretch it.
  const float left = static_cast<float>(gameStartTime + 3.0 - platform::Time::unscaledTimeAsDouble());
  if (left > 0.f) co_await platform::WaitForSecondsRealtime(left);
  if (HUDPage* hud = HUDPage::Instance()) hud->multiplayer.ShowStartGameCountDown(3.f);
  co_await platform::WaitForSecondsRealtime(3.f);
  // The clock is reset and the match marked ready only after the countdown, and before the road is
  // generated.
  MultiplayerGameTime = 0.f;
  Manager::MultiPlayerGameReady = true;
  if (RoadPackManager* road = RoadPackManager::Instance())
    StartCoroutine(road->IeMultiplayerGenerateRoadPack());
}

// ---------------------------------------------------------------- link to the client

void UDPServerController::Send(const std::string& eventName, const std::string& payload, Delivery delivery) {
  UDPClient::Send(eventName, payload, delivery);
}

void UDPServerController::AddListeners() {
  // Start and each JoinGame both come through here, so earlier bindings are cleared before new
  // ones are made.
  ClientListener::Clear();
  // Handlers hold this reference and not a bare pointer: if the controller is gone when a message
  // arrives, the lookup gives null and the handler returns false.
  platform::Ref<UDPServerController> self(this);
  auto on = [&self](const char* name, bool (UDPServerController::*handler)(const std::string&),
                    bool removable) {
    ClientListener::On(
        name,
        [self, handler](const std::string& payload) {
          UDPServerController* controller = self.get();
          return controller && (controller->*handler)(payload);
        },
        removable);
  };
  // Login, settings and the online count are bound as not removable because they matter outside a
  // match too: JoinGame depends on the first two, and the menu shows the third. The events of a
  // match itself are removable.
  on(EventsKey::Login, &UDPServerController::LoginResult, false);
  on(EventsKey::Settings, &UDPServerController::SettingsResult, false);
  on(EventsKey::JoinGame, &UDPServerController::JoinGameResult, true);
  on(EventsKey::UpdateMatchMakingTime, &UDPServerController::UpdateMatchMakingTimeResult, true);
  on(EventsKey::UpdateMatchMakingUsersData, &UDPServerController::UpdateMatchMakingUsersDataResult, true);
  on(EventsKey::MatchMakingGameIsReady, &UDPServerController::MatchMakingGameIsReadyResult, true);
  on(EventsKey::MultiPlayersData, &UDPServerController::MultiPlayersDataResult, true);
  on(EventsKey::GameReady, &UDPServerController::GameReadyResult, true);
  on(EventsKey::ServerDateTime, &UDPServerController::ServerDateTimeResult, true);
  on(EventsKey::UpdatePosition, &UDPServerController::UpdatePositionResult, true);
  on(EventsKey::Action, &UDPServerController::ActionResult, true);
  on(EventsKey::PlayerPosition, &UDPServerController::PlayerPositionResult, true);
  on(EventsKey::Pong, &UDPServerController::PongResult, true);
  on(EventsKey::MultiPlayerDelay, &UDPServerController::MultiPlayerDelayResult, true);
  on(EventsKey::MyRank, &UDPServerController::MyRankResult, true);
  on(EventsKey::GameEnd, &UDPServerController::GameEndResult, true);
  on(EventsKey::MatchMakingTimeOut, &UDPServerController::MatchMakingTimeOutResult, true);
  on(EventsKey::MatchMakingCanceled, &UDPServerController::MatchMakingCanceledResult, true);
  on(EventsKey::GameTimeOut, &UDPServerController::GameTimeOutResult, true);
  on(EventsKey::OnlineClients, &UDPServerController::OnlineClientsResult, false);
  on(EventsKey::Damage, &UDPServerController::DamageResult, true);
  on(EventsKey::FrameCallBack, &UDPServerController::FrameCallBack, true);
  on(EventsKey::UsersDelay, &UDPServerController::OnUsersDelayReceived, true);
}

}  // namespace game
