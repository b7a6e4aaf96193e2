#include "services/backend/ServerManager.h"

#include <cstdio>
#include <optional>

#include "foundation/data/DatabaseManager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpUrl.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/LoginRegister.h"

NL_REGISTER_COMPONENT(game::ServerManager, "ServerManager");

namespace game {

using platform::Log;
using platform::PlayerPrefs;
using platform::SecureStore;

namespace {

std::string& BaseAddressStore() {
  static std::string address;
  return address;
}
bool reportedOffline = false;

const char* const kOfflineMessage = "No backend address is set; playing offline";

// The path under "/api/" of a request URL, for log lines (never a token or a body).
std::string PathOf(const std::string& url) {
  const auto at = url.find("/api/");
  return at == std::string::npos ? url : url.substr(at + 5);
}

std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}

}  // namespace

struct ServerManager::Exchange {
  bool done = false;
  platform::HttpResponse response;
};

// ---- settings

bool ServerManager::ValidBaseAddress(const std::string& address, std::string& why) {
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
      why = "the backend address holds a blank or a character outside printable ASCII";
      return false;
    }
  }
  // Read as the HTTP client reads it: an address it refuses would only be retried for ever.
  if (!platform::CheckServerAddress(address, why)) {
    why = "the backend address: " + why;
    return false;
  }
  return true;
}

void ServerManager::SetBaseAddress(const std::string& address) {
  std::string a = address;
  while (!a.empty() && a.back() == '/') a.pop_back();
  BaseAddressStore() = a;
}

const std::string& ServerManager::BaseAddress() {
  return BaseAddressStore();
}

void ServerManager::ResetStatics() {
  BaseAddressStore().clear();
  reportedOffline = false;
}

// ---- lifecycle

void ServerManager::Awake() {
  instance_ = platform::Ref<ServerManager>(this);
}

// The runner is a routine of this component and dies when it is switched off: the request
// under way is abandoned and sent again once the component is back.
void ServerManager::OnEnable() {
  if (!allrequests.empty()) StartRunner();
}

void ServerManager::OnDisable() {
  if (inFlight_) {
    if (auto* e = platform::Engine::Current())
      if (auto* http = e->GetSystem<platform::HttpClient>()) http->Cancel(inFlight_);
    inFlight_ = 0;
  }
  isProccessingRequests = false;
}

void ServerManager::OnDestroy() {
  OnDisable();
}

std::string ServerManager::StoredRefreshToken() {
  std::string token;
  if (auto stored = SecureStore::Get(Key_REFRESH_TOKEN)) token = *stored;
  // Older builds kept the tokens in the plain preferences: a refresh token found there is
  // read once and moved into the credential store; no copy stays in the preferences.
  if (PlayerPrefs::HasKey(Key_REFRESH_TOKEN)) {
    const std::string old = PlayerPrefs::GetString(Key_REFRESH_TOKEN);
    bool moved = true;
    if (token.empty() && !old.empty()) {
      token = old;
      moved = SecureStore::Set(Key_REFRESH_TOKEN, old);
    }
    if (moved) PlayerPrefs::DeleteKey(Key_REFRESH_TOKEN);
  }
  if (PlayerPrefs::HasKey(Key_ACCESS_TOKEN)) PlayerPrefs::DeleteKey(Key_ACCESS_TOKEN);
  return token;
}

void ServerManager::InitInstance() {
  refreshToken = StoredRefreshToken();
  platform::DontDestroyOnLoad(gameObject());
}

void ServerManager::Init() {
  InitInstance();
  if (!online()) {
    if (!reportedOffline) Log::Warning("backend: no backend address is set (--backend URL); playing offline");
    reportedOffline = true;
    return;
  }
  // Every leaderboard press of an unregistered player comes here: while one login and its
  // version check are still queued or under way, another pair would only pile up behind it.
  if (loginInFlight_) return;
  loginInFlight_ = true;
  DatabaseManager* db = DatabaseManager::Instance();
  // A user name without a refresh token (the credential file lost) could never get a token
  // again: the device's guest login gives the account back.
  if (!db || !db->Profile.registered() || refreshToken.empty()) {
    CommandRegister([](const ProfileReply& reply) {
      if (!reply.successful || reply.data.username.empty()) return;
      if (DatabaseManager* d = DatabaseManager::Instance()) d->Profile.SaveProfile(reply.data.username);
      if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
    });
  } else {
    GetAccessToken();
  }
  CheckUpdate();
}

// ---- commands

template <class T>
void ServerManager::Command(const std::string& path, bool auth, backend::RequestBody body, bool saveTokens,
                            std::function<void(backend::ServerCallback<T>&)> after,
                            std::function<void(const backend::ServerCallback<T>&)> callback) {
  RunNewRequest(URL_BASE() + path, std::move(body), "POST", auth,
                [this, saveTokens, after = std::move(after), callback = std::move(callback)](
                    bool success, const std::string& text, int status) {
                  backend::ServerCallback<T> reply;
                  const bool read = backend::ReadReply(text, reply);
                  if (!read) {
                    // An error page or any other text: the caller still hears a failure.
                    reply = {};
                    reply.message = text;
                    reply.statusCode = status;
                  }
                  if (!success) {
                    reply.successful = false;
                    reply.statusCode = status;
                  }
                  if (success && read && saveTokens) SaveTokens(reply.authData);
                  if (after) after(reply);
                  if (callback) callback(reply);
                });
}

void ServerManager::CommandRegister(std::function<void(const ProfileReply&)> callback) {
  Command<backend::ProfileClass>("users/guestLogin", false,
                                 {{"deviceId", platform::Application::deviceUniqueIdentifier()}}, true,
                                 nullptr, std::move(callback));
}

void ServerManager::GetAccessToken() {
  Command<backend::NoData>(
      "oauth/refreshToken", false, {{"refreshToken", refreshToken}}, true,
      [](ServerCallback& reply) {
        if (!reply.successful) Log::Error("Authorization Failed: Generating Access Token Failed");
      },
      nullptr);
}

void ServerManager::CommandSendUserProfile(const std::string& phoneNumber, const std::string& nickname,
                                           std::function<void(const ProfileReply&)> callback) {
  Log::Info("login Started--------");
  Command<backend::ProfileClass>(
      "users/updateGuestProfile", true,
      {{"deviceId", platform::Application::deviceUniqueIdentifier()},
       {"name", nickname},
       {"phoneNumber", phoneNumber}},
      true, [](ProfileReply&) { Log::Info("Call back Started--------"); }, std::move(callback));
}

void ServerManager::CommandSendScore(const std::string& leaderboardKey, const std::string& username,
                                     const std::string& nickname, int score,
                                     std::function<void(const ServerCallback&)> callback) {
  Command<backend::NoData>("leaderboard/sendScore", true,
                           {{"username", username},
                            {"nickname", nickname},
                            {"leaderboardKey", leaderboardKey},
                            {"score", std::to_string(score)}},
                           false, nullptr, std::move(callback));
}

void ServerManager::CommandGetLeaderboard(const std::string& leaderboardKey, const std::string& username,
                                          int count, std::function<void(const RecordsReply&)> callback) {
  Command<std::vector<backend::LeaderboardRecord>>(
      "leaderboard/tops", true,
      {{"username", username}, {"leaderboardKey", leaderboardKey}, {"count", std::to_string(count)}}, false,
      [](RecordsReply& reply) {
        // The top list is numbered here, in reply order, whatever the server put in `rank`.
        for (size_t i = 0; i < reply.data.size(); ++i) reply.data[i].rank = static_cast<int32_t>(i + 1);
      },
      std::move(callback));
}

void ServerManager::CommandGetUserLeaderboardNear(const std::string& leaderboardKey,
                                                  const std::string& username,
                                                  std::function<void(const RecordsReply&)> callback) {
  Command<std::vector<backend::LeaderboardRecord>>(
      "leaderboard/userLeaderboardNear", true, {{"username", username}, {"leaderboardKey", leaderboardKey}},
      false, nullptr, std::move(callback));
}

void ServerManager::CommandGetUserLeaderboard(const std::string& leaderboardKey, const std::string& username,
                                              std::function<void(const RecordReply&)> callback) {
  Command<backend::LeaderboardRecord>("leaderboard/userLeaderboard", true,
                                      {{"username", username}, {"leaderboardKey", leaderboardKey}}, false,
                                      nullptr, std::move(callback));
}

void ServerManager::CommandGetUpdateData(std::function<void(const UpdateReply&)> callback) {
  Command<backend::UpdateData>("settings/updateData", true, {}, false, nullptr, std::move(callback));
}

void ServerManager::CheckUpdate() {
  CommandGetUpdateData([this](const UpdateReply& reply) {
    loginInFlight_ = false;  // the last of the pair Init queued, answered or given up
    if (!reply.successful) return;
    if (DatabaseManager* db = DatabaseManager::Instance())
      db->version.SetVersion(reply.data.normalUpdateVer, reply.data.forceUpdateVer);
    versionChecked = true;
  });
}

void ServerManager::CommandSaveGame(int score, int recordCity, int coin,
                                    std::function<void(const ServerCallback&)> callback) {
  Command<backend::NoData>("users/saveGameData", true,
                           {{"score", std::to_string(score)},
                            {"recordCity", std::to_string(recordCity)},
                            {"coin", std::to_string(coin)}},
                           true, nullptr, std::move(callback));
}

void ServerManager::CommandGetProfile(std::function<void(const ProfileReply&)> callback) {
  Command<backend::ProfileClass>("users/getProfile", true, {}, true, nullptr, std::move(callback));
}

void ServerManager::SaveTokens(const backend::TokenClass& authData) {
  if (authData.refreshToken.empty()) return;
  isConnected = true;
  accessToken = authData.accessToken;
  refreshToken = authData.refreshToken;
  SecureStore::Set(Key_ACCESS_TOKEN, accessToken);
  SecureStore::Set(Key_REFRESH_TOKEN, refreshToken);
  if (authData.needsReload) Log::Info("Need to Reload");
}

// ---- the queue

void ServerManager::RunNewRequest(const std::string& url, backend::RequestBody body,
                                  const std::string& method, bool isAuthRequired,
                                  std::function<void(bool, const std::string&, int)> resultAction) {
  RequestStruct r;
  r.id = ++nextRequestId_;
  r.url = url;
  r.method = method;
  r.isAuthRequired = isAuthRequired;
  r.reqBody = std::move(body);
  r.resultAction = std::move(resultAction);
  allrequests.push_back(std::move(r));
  StartRunner();
}

void ServerManager::GetForceAccessToken() {
  RequestStruct r;
  r.id = ++nextRequestId_;
  r.url = URL_BASE() + "oauth/refreshToken";
  r.isAuthRequired = false;
  r.forcedRefresh = true;
  r.reqBody = {{"refreshToken", refreshToken}};
  r.resultAction = [this](bool success, const std::string& text, int) {
    if (!success) return;  // refused outright (401/403): already handled as such
    ServerCallback reply;
    if (backend::ReadReply(text, reply) && reply.successful) {
      SaveTokens(reply.authData);
      return;
    }
    Log::Error(AuthorizationFailed);
    stopAfterReply_ = true;
  };
  allrequests.push_front(std::move(r));
  StartRunner();
}

void ServerManager::StartRunner() {
  if (!isProccessingRequests) StartCoroutine(PostRequests());
}

platform::Routine ServerManager::PostRequests() {
  if (isProccessingRequests) co_return;
  isProccessingRequests = true;
  while (true) {
    if (allrequests.empty()) {
      isProccessingRequests = false;
      co_return;
    }
    if (!online()) {
      // Nothing is sent; callers hear a failure from the next frame, never during their call.
      co_await platform::NextFrame();
      while (!allrequests.empty()) {
        RequestStruct r = std::move(allrequests.front());
        allrequests.pop_front();
        if (r.resultAction) r.resultAction(false, kOfflineMessage, 0);
      }
      continue;
    }
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) {
      isProccessingRequests = false;
      co_return;
    }
    const RequestStruct& head = allrequests.front();
    const uint64_t headId = head.id;
    platform::HttpRequest req;
    req.method = head.method;
    req.url = head.url;
    req.body = backend::ServerUtilities::DictionaryToJson(head.reqBody);
    req.headers.emplace_back("Content-Type", "application/json");
    if (head.isAuthRequired) req.headers.emplace_back("Authorization", "Bearer " + accessToken);
    req.timeoutSeconds = requestTimeout;
    auto exchange = std::make_shared<Exchange>();
    inFlight_ = platform::HttpClient::Install(*engine)->Send(std::move(req),
                                                             [exchange](const platform::HttpResponse& r) {
                                                               exchange->response = r;
                                                               exchange->done = true;
                                                             });
    // A named predicate: a capturing temporary inside the co_await expression is not safe here.
    std::function<bool()> answered = [exchange] { return exchange->done; };
    co_await platform::WaitUntil(answered);
    inFlight_ = 0;
    if (allrequests.empty() || allrequests.front().id != headId) continue;
    RequestStruct& current = allrequests.front();
    const platform::HttpResponse& resp = exchange->response;
    const int status = static_cast<int>(resp.status);

    if (resp.networkError) {
      // Said once per request: the retries go on quietly.
      if (lastReportedLoss_ != headId)
        Log::Warning("backend: " + PathOf(current.url) + ": no answer (" + resp.error +
                     "); sending again every " + Seconds(testConnectionDelay) + " s");
      lastReportedLoss_ = headId;
      if (checkConnection && OnConnectionLost) OnConnectionLost();
      co_await platform::WaitForSecondsRealtime(testConnectionDelay);
      continue;
    }
    if (current.isAuthRequired && status == 403) {
      if (current.refreshes < maxForcedRefreshes) {
        // The token ran out: a refresh goes first and this request follows it with the new one.
        ++current.refreshes;
        isProccessingRequests = false;
        GetForceAccessToken();
        co_return;
      }
      RequestStruct dropped = std::move(current);
      allrequests.pop_front();
      Log::Error("backend: " + PathOf(dropped.url) + " still refused after " +
                 std::to_string(dropped.refreshes) + " token refreshes; given up");
      if (dropped.resultAction) dropped.resultAction(false, resp.body, status);
      continue;
    }
    if (status == 401 || status == 403) {
      // The account is no longer accepted: this request is lost, its caller unlocks, the
      // player is asked to register again; the rest waits for the next request.
      isProccessingRequests = false;
      RequestStruct dropped = std::move(current);
      allrequests.pop_front();
      // A refused forced refresh also ends the request that waited for it, so its caller
      // hears the 401 too instead of waiting with a locked screen.
      std::optional<RequestStruct> waiting;
      if (dropped.forcedRefresh && !allrequests.empty() && allrequests.front().refreshes > 0) {
        waiting = std::move(allrequests.front());
        allrequests.pop_front();
      }
      Log::Error(AuthorizationFailed);
      if (LoginRegister* form = LoginRegister::Instance()) form->ForceCompleteProfile();
      if (dropped.resultAction) dropped.resultAction(false, resp.body, status);
      if (waiting && waiting->resultAction) waiting->resultAction(false, resp.body, status);
      co_return;
    }
    RequestStruct done = std::move(current);
    allrequests.pop_front();
    stopAfterReply_ = false;
    if (done.resultAction) done.resultAction(true, resp.body, status);
    if (stopAfterReply_) {
      // A refused refresh: the request that needed it stays at the head until the next one is queued.
      stopAfterReply_ = false;
      isProccessingRequests = false;
      co_return;
    }
  }
}

}  // namespace game
