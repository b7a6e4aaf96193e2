#pragma once
// The client's match controller: registers the handlers of the server's events, logs in
// with the local rider's profile whenever the connection comes up, measures the
// connection with a series of pings before asking for a match, follows matchmaking,
// opens the race with the server's map and shared seed, forwards race events to the
// online race controller and the remote riders, and cancels everything on a poor
// connection. One per multiplayer scene.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/Udp.h"

namespace game {

// The match settings the server sent, and the local rider's profile record.
class MultiplayerDataManager {
 public:
  static inline std::optional<MultiPlayer::Settings> Settings;
  // The local rider as the match sees it, built anew at each call ("I" 0, "IB" false).
  static MultiPlayerData ProfileData();
};

class UDPServerController : public platform::Behaviour {
 public:
  // ---------------------------------------------------------------- statics
  static inline platform::Ref<UDPServerController> instance;
  static inline bool LoginToServer = false;
  static inline int64_t PlayerId = 0;
  static inline float MultiplayerGameTime = 0.f;  // the race clock the riders share
  static inline DateTime ServerDateTime{};
  static inline float MultiplayerDelay = -1.f;  // the last round-trip time, seconds
  static inline Map MapData;
  static inline bool PlayersReady = false;
  static constexpr int CharactersBuildIndex = 2;

  // ---------------------------------------------------------------- fields
  platform::Prefab shieldReceiveVfx;
  // Where this device stands in a match; each message of the server is taken only in the
  // stage it belongs to (a second match start in a race, a rank in the menu are refused).
  enum class MatchStage { None, Checking, Waiting, Racing };
  MatchStage stage = MatchStage::None;
  // Why the last match was called off before its end ("poor connection", ...); empty while
  // a match goes on or when the last one was raced to its end.
  std::string cancelReason;
  // Real (unscaled) seconds of the game's clock: the start waits with the countdown.
  double gameStartTime = 0.0;
  // Network seconds (NetworkTime): a round trip is timed on the clock the server answers on.
  double startSendPacketTime = 0.0;
  int OnlineClientsCount = 0;
  int getPingCounter = 0;
  std::vector<float> pingHistory;
  bool netIsStable = false;
  bool checkingNetState = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Clears the removable handlers and registers every handler of the server's events.
  void AddListeners();

  // ---------------------------------------------------------------- outbound
  void Login();
  void UpdateProfileData();
  void JoinGame();
  void CancelChekingConnection();
  // The back key in the waiting room: during the check it ends the check; after the join it
  // asks the server to leave (e22) and goes back to the menu on its answer (e17), or on its
  // own when no answer comes within a few seconds or there is no connection.
  void BackOutOfMatchMaking();
  void StartMultiPlayerBotGame();
  void SendFinishedTheLine();
  float MultiplayerPlayerDelay(float packetTime) const { return MultiplayerGameTime - packetTime; }

  // A message to the server: reliable ordered, sequenced or unreliable.
  using Delivery = platform::net::Delivery;
  static void Send(const std::string& eventName, const std::string& payload,
                   Delivery delivery = Delivery::ReliableOrdered);
  // Reliable ordered, for the game's own messages (damage, death, leaving matchmaking).
  static void SendReliable(const std::string& eventName, const std::string& payload) {
    Send(eventName, payload, Delivery::ReliableOrdered);
  }

  // A strike of the local bike on a remote rider: e20 with a damage record naming that
  // rider, so its own device applies the hit (the attacker takes nothing).
  static void SendMeleeHit(int64_t targetId, float hitPower);

  // ---------------------------------------------------------------- inbound
  // Each takes the payload; false marks a message that cannot be used (the dispatcher
  // logs it and goes on). None of them changes anything on a bad message.
  bool LoginResult(const std::string& payload);
  bool SettingsResult(const std::string& payload);
  bool OnlineClientsResult(const std::string& payload);
  bool JoinGameResult(const std::string& payload);
  bool UpdateMatchMakingTimeResult(const std::string& payload);
  bool UpdateMatchMakingUsersDataResult(const std::string& payload);
  bool MatchMakingGameIsReadyResult(const std::string& payload);
  bool MatchMakingTimeOutResult(const std::string& payload);
  bool MatchMakingCanceledResult(const std::string& payload);
  bool GameTimeOutResult(const std::string& payload);
  bool MultiPlayersDataResult(const std::string& payload);
  bool PlayerPositionResult(const std::string& payload);
  bool GameReadyResult(const std::string& payload);
  bool ServerDateTimeResult(const std::string& payload);
  bool UpdatePositionResult(const std::string& payload);
  bool MultiPlayerDelayResult(const std::string& payload);
  bool FrameCallBack(const std::string& payload);
  bool OnUsersDelayReceived(const std::string& payload);
  bool DamageResult(const std::string& payload);
  bool ActionResult(const std::string& payload);
  bool MyRankResult(const std::string& payload);
  bool GameEndResult(const std::string& payload);
  bool PongResult(const std::string& payload);

  // ---------------------------------------------------------------- connection check
  void GetDelayResultForJoinGame();
  void CheckPing();
  void PoorConnection();
  // The ping series has ended (joined, failed, race over or cancelled): no ping goes out
  // and no time-out is pending.
  void StopPingSeries();
  bool PingSeriesRunning() const { return pingSeries_; }

  // ---------------------------------------------------------------- start of the race
  platform::Routine StartGame();

  template <class V>
  void Fields(V& v) {
    v("shieldReceiveVfx", shieldReceiveVfx);
  }

 private:
  platform::Routine PingTimeOut();
  platform::Routine JoiningMessages();
  platform::Routine NoServer();
  platform::Routine LeaveUnanswered();
  // False (with a warning naming the event) when the match is not in `expected`.
  bool InStage(MatchStage expected, const char* event) const;
  // The menu again: the stage is over and nothing of the match is waited for.
  void EndMatchStage();
  void StopTimeOuts();

  std::vector<platform::RoutineHandle> timeOuts_;
  platform::RoutineHandle startRoutine_;
  platform::RoutineHandle leaveRoutine_;
  platform::RoutineHandle joiningMessages_;
  bool pingSeries_ = false;
  bool startRunning_ = false;
};

}  // namespace game
