#pragma once
// The client of the game's REST backend: a guest account keyed by the device, its tokens,
// the nickname and phone registration, scores, leaderboards and the announced versions.
//
// Requests go out one at a time from a first-in, first-out queue on the main thread. A lost
// network is retried every `testConnectionDelay` seconds of real time without end; a 403 on
// a request that carries the token puts a token refresh at the head of the queue and sends
// the request again afterwards (a bounded number of times). A 401 means the account is no
// longer accepted: the request is dropped, its caller hears a failure with status 401 and the
// registration form opens. Every request has a time limit, so a silent server counts as a
// lost network.
//
// Without a backend address (the `--backend` flag) the game plays
// offline: it says so once, sends nothing, and every command answers a failure.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/backend/ServerRecords.h"
#include "services/backend/ServerUtilities.h"

namespace game {

class ServerManager : public platform::Behaviour {
 public:
  using ServerCallback = backend::ServerCallback<>;
  using ProfileReply = backend::ServerCallback<backend::ProfileClass>;
  using UpdateReply = backend::ServerCallback<backend::UpdateData>;
  using RecordReply = backend::ServerCallback<backend::LeaderboardRecord>;
  using RecordsReply = backend::ServerCallback<std::vector<backend::LeaderboardRecord>>;

  static inline const std::string Key_ACCESS_TOKEN = "SERVER_KEY_ACCESSTOKEN";
  static inline const std::string Key_REFRESH_TOKEN = "SERVER_KEY_REFRESHTOKEN";
  static inline const std::string Key_PhoneNumber = "KEY_PHONENUMBER";
  static inline const std::string AuthorizationFailed =
      "Authorization Failed You Have To Ask User Login Again";

  // One queued request. `resultAction` hears whether an answer came (false only when the
  // request was dropped for authorisation), the reply text and the HTTP status.
  struct RequestStruct {
    uint64_t id = 0;
    std::string url;
    std::string method = "POST";
    bool isAuthRequired = false;
    backend::RequestBody reqBody;
    std::function<void(bool success, const std::string& reply, int status)> resultAction;
    bool forcedRefresh = false;
    int refreshes = 0;  // forced refreshes this request has been through
  };

  std::deque<RequestStruct> allrequests;
  bool isProccessingRequests = false;
  std::string accessToken;
  std::string refreshToken;
  bool versionChecked = false;
  bool isConnected = false;
  float testConnectionDelay = 3.f;
  bool checkConnection = true;
  std::function<void()> OnConnectionLost;
  std::function<void()> OnReconnect;
  float failedConnectionNotifyDelay = 7.f;
  float currentConnectionLostTimer = 0.f;
  bool isLostConnection = false;
  // Seconds one exchange may take before it counts as a lost network.
  float requestTimeout = 15.f;
  // Token refreshes one request may cause before it is given up with its 403.
  int maxForcedRefreshes = 3;

  static ServerManager* instance() { return instance_.get(); }

  // The backend's address ("http://host:port", no path); empty: offline. Checked by
  // ValidBaseAddress; a trailing "/" is dropped.
  static void SetBaseAddress(const std::string& address);
  static const std::string& BaseAddress();
  static std::string URL_BASE() { return BaseAddress() + "/api/"; }
  static bool online() { return !BaseAddress().empty(); }
  // An http or https address of printable characters without blanks; `why` says what is wrong.
  static bool ValidBaseAddress(const std::string& address, std::string& why);
  // Tests: the address back to none and the offline notice unsaid.
  static void ResetStatics();

  void Awake() override;
  void Start() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Reads the stored refresh token, logs in as a guest (or refreshes the token) and asks for
  // the announced versions. Also what the leaderboard uses to log in again.
  void Init();
  // Step 1 of Init alone: the stored token and the survival across scene loads.
  void InitInstance();
  bool Registered() const { return !refreshToken.empty(); }

  void CommandRegister(std::function<void(const ProfileReply&)> callback);
  void GetAccessToken();
  void CommandSendUserProfile(const std::string& phoneNumber, const std::string& nickname,
                              std::function<void(const ProfileReply&)> callback);
  void CommandSendScore(const std::string& leaderboardKey, const std::string& username,
                        const std::string& nickname, int score,
                        std::function<void(const ServerCallback&)> callback);
  void CommandGetLeaderboard(const std::string& leaderboardKey, const std::string& username, int count,
                             std::function<void(const RecordsReply&)> callback);
  void CommandGetUserLeaderboardNear(const std::string& leaderboardKey, const std::string& username,
                                     std::function<void(const RecordsReply&)> callback);
  void CommandGetUserLeaderboard(const std::string& leaderboardKey, const std::string& username,
                                 std::function<void(const RecordReply&)> callback);
  void CommandGetUpdateData(std::function<void(const UpdateReply&)> callback);
  void CommandSaveGame(int score, int recordCity, int coin,
                       std::function<void(const ServerCallback&)> callback);
  void CommandGetProfile(std::function<void(const ProfileReply&)> callback);

  // Queues a request and starts the runner when none is active.
  void RunNewRequest(const std::string& url, backend::RequestBody body, const std::string& method,
                     bool isAuthRequired, std::function<void(bool, const std::string&, int)> resultAction);
  // Puts a token refresh at the head of the queue and starts the runner when none is active.
  void GetForceAccessToken();
  void SaveTokens(const backend::TokenClass& authData);

  template <class V>
  void Fields(V& v) {
    v("testConnectionDelay", testConnectionDelay, 0.5f, 600.f);  // a retry every frame would flood
    v("checkConnection", checkConnection);
    v("failedConnectionNotifyDelay", failedConnectionNotifyDelay, 0.f, 600.f);
    v("requestTimeout", requestTimeout, 1.f, 600.f);
    v("maxForcedRefreshes", maxForcedRefreshes, 0, 10);
  }

 private:
  struct Exchange;
  template <class T>
  void Command(const std::string& path, bool auth, backend::RequestBody body, bool saveTokens,
               std::function<void(backend::ServerCallback<T>&)> after,
               std::function<void(const backend::ServerCallback<T>&)> callback);
  void CheckUpdate();
  std::string StoredRefreshToken();
  platform::Routine PostRequests();
  void StartRunner();

  static inline platform::Ref<ServerManager> instance_;
  uint64_t nextRequestId_ = 0;
  uint64_t inFlight_ = 0;  // the HTTP request under way, 0 when none
  bool stopAfterReply_ = false;
  bool loginInFlight_ = false;  // Init's login and version check are queued or under way
  uint64_t lastReportedLoss_ = 0;
};

}  // namespace game
