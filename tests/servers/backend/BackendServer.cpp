/*
 * Runs an HTTP server inside the test process that plays an account, token, leaderboard and
 * settings service from memory. Start binds a free local port and listens on a separate thread. A
 * POST under /api/ is first recorded, then either answered by the next fault scripted for its path
 * or passed on to the model, which checks the body and token and changes the stored state. Request
 * handlers and the methods called by tests share that state under one mutex, so tests may script
 * faults, expire tokens or read results while the server is running.
 */
#include "servers/backend/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>

namespace testsupport {

using nlohmann::json;
using nlohmann::ordered_json;

// Holds the shared state and the request logic. Tokens, Profile, Sorted and Model take no lock
// themselves: the caller must already hold the mutex, which is not recursive.
struct BackendServer::Impl {
  struct Account {
    std::string deviceId, username, name, phone;
    bool revoked = false;
  };

  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex;
  httplib::Server server;
  std::vector<Hit> hits;
  // Keyed by the path without "/api/"; faults leave the queue in the order they were scripted.
  std::map<std::string, std::deque<Fault>> faults;
  int slowMillis = 800;

  std::map<std::string, Account> accounts;                   // by user name
  std::map<std::string, std::string> deviceToUser;           // device id -> user name
  std::map<std::string, std::string> accessTokens;           // token -> user name
  std::map<std::string, std::string> refreshTokens;          // token -> user name
  // The inner map allows one row per user on a board and hands rows out in user name order, which
  // settles ties in Sorted.
  std::map<std::string, std::map<std::string, Row>> boards;  // board -> user name -> row
  std::string lastRefresh, lastAccess;
  float normalVer = 0.f, forceVer = 0.f;
  int topRankValue = 0;
  bool emptyTokens = false;
  // Goes up with each issued pair and is never reset, so a new token never equals an earlier one
  // of the same user.
  int counter = 0;

  // The status in the body is separate from the HTTP status: a refused refresh travels as HTTP 200
  // with 400 in here.
  static ordered_json Envelope(bool ok, const std::string& message, int status) {
    ordered_json j;
    j["successful"] = ok;
    j["message"] = message;
    j["statusCode"] = status;
    return j;
  }

  static void Send(httplib::Response& res, int status, const ordered_json& j) {
    res.status = status;
    res.set_content(j.dump(), "application/json");
  }

  // Hands out a fresh pair for `user`; the previous refresh token stops working.
  ordered_json Tokens(const std::string& user) {
    // Only refresh tokens are retired. Earlier access tokens of the user keep working until
    // ExpireAccessTokens clears them.
    for (auto it = refreshTokens.begin(); it != refreshTokens.end();)
      it = it->second == user ? refreshTokens.erase(it) : std::next(it);
    ++counter;
    const std::string access = "acc-" + user + "-" + std::to_string(counter);
    const std::string refresh = "ref-" + user + "-" + std::to_string(counter);
    accessTokens[access] = user;
    refreshTokens[refresh] = user;
    lastAccess = access;
    lastRefresh = refresh;
    ordered_json t;
    // Only the reply is blanked. The real pair is already stored, so LastRefreshToken and
    // LastAccessToken still return usable values.
    t["refreshToken"] = emptyTokens ? "" : refresh;
    t["accessToken"] = emptyTokens ? "" : access;
    t["userId"] = user;
    t["needsReload"] = false;
    return t;
  }

  ordered_json Profile(const Account& a) const {
    ordered_json p;
    p["_id"] = "id-" + a.username;
    p["name"] = a.name;
    p["username"] = a.username;
    p["email"] = "";
    p["deviceId"] = a.deviceId;
    return p;
  }

  // The rank comes from the caller because endpoints differ: the top list sends a fixed value, the
  // user endpoints a position.
  static ordered_json RowJson(const Row& r, int rank) {
    ordered_json j;
    j["rank"] = rank;
    j["username"] = r.username;
    j["nickname"] = r.nickname;
    j["score"] = r.score;
    j["bestUserScore"] = r.score;
    j["date"] = "2026-01-01";
    return j;
  }

  std::vector<Row> Sorted(const std::string& board) const {
    std::vector<Row> rows;
    auto it = boards.find(board);
    if (it != boards.end())
      for (const auto& [u, r] : it->second) rows.push_back(r);
    // Highest score first, and the stable sort keeps equal scores in user name order: a 50, b 70,
    // c 50 becomes b, a, c. An unknown board gives an empty list and is not created.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    return rows;
  }

  void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex);
    // Recorded before any fault is applied, so failed and dropped requests count as hits too.
    hits.push_back(
        {path, req.body, req.get_header_value("Authorization"), req.get_header_value("Content-Type")});
    auto& scripted = faults[path];
    if (!scripted.empty()) {
      const Fault f = scripted.front();
      // A fault is used up by one request, so a client that retries meets the next one in the
      // queue or the normal answer.
      scripted.pop_front();
      switch (f) {
        case Fault::Unauthorized:
          return Send(res, 401, Envelope(false, "account not accepted", 401));
        case Fault::Forbidden:
          return Send(res, 403, Envelope(false, "token expired", 403));
        case Fault::RefuseRefresh:
          return Send(res, 200, Envelope(false, "refresh refused", 400));
        case Fault::ServerError:
          return Send(res, 500, Envelope(false, "server error", 500));
        case Fault::HtmlPage:
          res.status = 502;
          res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
          return;
        case Fault::Drop:
          // Headers promise a body that never comes: the connection closes half-way.
          res.set_content_provider(64, "application/json",
                                   [](size_t, size_t, httplib::DataSink&) { return false; });
          return;
        case Fault::Slow: {
          // The delay is copied under the lock, which is then released so that other requests and
          // the test's own calls can go on during the sleep. The lock is taken again because the
          // request then gets its normal answer from Model.
          const int ms = slowMillis;
          lock.unlock();
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
          lock.lock();
          break;
        }
      }
    }
    Model(path, req, res);
  }

  void Model(const std::string& path, const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, malformed JSON comes back as a discarded value and is answered
    // with 400.
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
      return Send(res, 400, Envelope(false, "body is not a JSON object", 400));
    // Numbers must arrive as strings too, such as "120" for a score. After this check the string
    // conversion in arg cannot throw, and a missing key reads as an empty string.
    for (const auto& [k, v] : body.items())
      if (!v.is_string()) return Send(res, 400, Envelope(false, "value of " + k + " is not a string", 400));
    auto arg = [&](const char* k) { return body.contains(k) ? body[k].get<std::string>() : std::string(); };

    if (path == "users/guestLogin") {
      const std::string device = arg("deviceId");
      if (device.empty()) return Send(res, 400, Envelope(false, "deviceId missing", 400));
      // For a new device this inserts an empty name, so the size used below already includes it
      // and the first guest is "guest1". A known device gets its earlier user back.
      std::string& user = deviceToUser[device];
      if (user.empty()) {
        user = "guest" + std::to_string(deviceToUser.size());
        accounts[user] = Account{device, user, "", ""};
      }
      ordered_json j = Envelope(true, "", 200);
      j["authData"] = Tokens(user);
      j["data"] = Profile(accounts[user]);
      return Send(res, 200, j);
    }
    if (path == "oauth/refreshToken") {
      auto it = refreshTokens.find(arg("refreshToken"));
      if (it == refreshTokens.end()) return Send(res, 200, Envelope(false, "refresh token not known", 400));
      // Copied because Tokens erases this user's refresh tokens, including the entry the iterator
      // points to.
      const std::string user = it->second;
      if (accounts[user].revoked) return Send(res, 401, Envelope(false, "account not accepted", 401));
      ordered_json j = Envelope(true, "", 200);
      j["authData"] = Tokens(user);
      return Send(res, 200, j);
    }

    // Everything else needs the bearer token.
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    auto tok =
        auth.rfind(prefix, 0) == 0 ? accessTokens.find(auth.substr(prefix.size())) : accessTokens.end();
    // 403 stands for a token that is not known, 401 for an account that was revoked, so a client
    // can tell whether refreshing is worth trying.
    if (tok == accessTokens.end()) return Send(res, 403, Envelope(false, "token not valid", 403));
    Account& me = accounts[tok->second];
    if (me.revoked) return Send(res, 401, Envelope(false, "account not accepted", 401));

    if (path == "users/updateGuestProfile") {
      if (arg("deviceId") != me.deviceId)
        return Send(res, 400, Envelope(false, "device does not match", 400));
      me.name = arg("name");
      me.phone = arg("phoneNumber");
      ordered_json j = Envelope(true, "", 200);
      // This reply carries a new pair and retires the old refresh token, so a client has to store
      // what it gets back here, as after saving game data or reading the profile.
      j["authData"] = Tokens(me.username);
      j["data"] = Profile(me);
      return Send(res, 200, j);
    }
    if (path == "leaderboard/sendScore") {
      const std::string board = arg("leaderboardKey");
      const std::string s = arg("score");
      char* end = nullptr;
      const long score = std::strtol(s.c_str(), &end, 10);
      // The end pointer must have reached the end of the text: "12x" stops at the x and is
      // refused.
      if (board.empty() || s.empty() || *end != '\0')
        return Send(res, 400, Envelope(false, "bad score", 400));
      Row& r = boards[board][arg("username")];
      r.username = arg("username");
      r.nickname = arg("nickname");
      // Keeps the best score: sending 30 after 50 leaves 50, though the nickname is still
      // replaced.
      r.score = std::max(r.score, static_cast<int>(score));
      return Send(res, 200, Envelope(true, "", 200));
    }
    if (path == "leaderboard/tops") {
      // A missing or non-numeric count becomes 0 and gives an empty list.
      const int count = std::atoi(arg("count").c_str());
      const auto rows = Sorted(arg("leaderboardKey"));
      ordered_json j = Envelope(true, "", 200);
      j["data"] = ordered_json::array();
      for (size_t i = 0; i < rows.size() && static_cast<int>(i) < count; ++i)
        j["data"].push_back(RowJson(rows[i], topRankValue));
      return Send(res, 200, j);
    }
    if (path == "leaderboard/userLeaderboardNear" || path == "leaderboard/userLeaderboard") {
      const auto rows = Sorted(arg("leaderboardKey"));
      const std::string user = arg("username");
      int at = -1;
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].username == user) at = static_cast<int>(i);
      if (at < 0) return Send(res, 404, Envelope(false, "no score on this board", 404));
      ordered_json j = Envelope(true, "", 200);
      if (path == "leaderboard/userLeaderboard") {
        j["data"] = RowJson(rows[at], at + 1);
      } else {
        j["data"] = ordered_json::array();
        // Up to two neighbours on either side, cut off at the ends of the board: the second of
        // five rows gets rows 0 to 3, sent as ranks 1 to 4.
        const int from = std::max(0, at - 2);
        const int to = std::min(static_cast<int>(rows.size()) - 1, at + 2);
        for (int i = from; i <= to; ++i) j["data"].push_back(RowJson(rows[i], i + 1));
      }
      return Send(res, 200, j);
    }
    if (path == "settings/updateData") {
      ordered_json j = Envelope(true, "", 200);
      j["data"] = {{"_id", "settings"}, {"normalUpdateVer", normalVer}, {"forceUpdateVer", forceVer}};
      return Send(res, 200, j);
    }
    // The saved data is not kept in the model; a test finds it in the body of the recorded hit.
    if (path == "users/saveGameData") {
      ordered_json j = Envelope(true, "", 200);
      j["authData"] = Tokens(me.username);
      return Send(res, 200, j);
    }
    if (path == "users/getProfile") {
      ordered_json j = Envelope(true, "", 200);
      j["authData"] = Tokens(me.username);
      j["data"] = Profile(me);
      return Send(res, 200, j);
    }
    // Reached only with a valid token; without one, an unknown path is answered with 403 above.
    Send(res, 404, Envelope(false, "no such endpoint", 404));
  }
};

BackendServer::BackendServer() : impl_(std::make_unique<Impl>()) {}

BackendServer::~BackendServer() {
  // The listening thread uses impl_, and destroying a thread that is still joinable ends the
  // process, so it has to be joined first.
  Stop();
}

bool BackendServer::Start() {
  // The captured part is the path after "/api/", for example "users/guestLogin", the same form
  // that Script expects and paths returns.
  impl_->server.Post(R"(/api/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    impl_->Handle(req.matches[1].str(), req, res);
  });
  // One request per connection, so Stop never waits for an idle kept-alive client.
  impl_->server.set_keep_alive_max_count(1);
  // Binding happens here and not on the thread, so the port is known and a failure can be reported
  // before Start returns.
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  return true;
}

void BackendServer::Stop() {
  // Has to come before the join, which waits for the listening call to return. The joinable check
  // lets Stop run twice or without a started thread.
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

void BackendServer::Script(const std::string& path, Fault fault, int times) {
  std::lock_guard lock(impl_->mutex);
  // Adds to the queue: two ServerError and then one Slow give two 500 replies, then a late normal
  // one.
  for (int i = 0; i < times; ++i) impl_->faults[path].push_back(fault);
}

void BackendServer::SetSlowMillis(int ms) {
  std::lock_guard lock(impl_->mutex);
  impl_->slowMillis = ms;
}

std::vector<BackendServer::Hit> BackendServer::hits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->hits;
}

std::vector<std::string> BackendServer::paths() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  for (const auto& h : impl_->hits) out.push_back(h.path);
  return out;
}

size_t BackendServer::hitCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->hits.size();
}

void BackendServer::SetUpdateData(float normal, float force) {
  std::lock_guard lock(impl_->mutex);
  impl_->normalVer = normal;
  impl_->forceVer = force;
}

void BackendServer::ExpireAccessTokens() {
  std::lock_guard lock(impl_->mutex);
  // Refresh tokens stay, so a client gets 403 on its next call and can still recover through
  // oauth/refreshToken.
  impl_->accessTokens.clear();
}

void BackendServer::RevokeAccount(const std::string& username) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts[username].revoked = true;
}

std::string BackendServer::UsernameOfDevice(const std::string& deviceId) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->deviceToUser.find(deviceId);
  return it == impl_->deviceToUser.end() ? "" : it->second;
}

std::string BackendServer::NameOf(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->accounts.find(username);
  return it == impl_->accounts.end() ? "" : it->second.name;
}

std::string BackendServer::PhoneOf(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->accounts.find(username);
  return it == impl_->accounts.end() ? "" : it->second.phone;
}

std::string BackendServer::LastRefreshToken() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lastRefresh;
}

std::string BackendServer::LastAccessToken() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lastAccess;
}

std::string BackendServer::IssueRefreshToken(const std::string& username) {
  std::lock_guard lock(impl_->mutex);
  // The returned JSON is ignored because its tokens may be blanked; lastRefresh has the real one.
  // The user's earlier refresh token stops working.
  impl_->Tokens(username);
  return impl_->lastRefresh;
}

void BackendServer::AddRow(const std::string& board, const Row& row) {
  std::lock_guard lock(impl_->mutex);
  // Replaces the whole row, even with a lower score, unlike leaderboard/sendScore.
  impl_->boards[board][row.username] = row;
}

int BackendServer::ScoreOf(const std::string& board, const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto b = impl_->boards.find(board);
  // -1 means that the board or the user's row does not exist; looking does not create either.
  if (b == impl_->boards.end()) return -1;
  auto r = b->second.find(username);
  return r == b->second.end() ? -1 : r->second.score;
}

void BackendServer::SetTopRankValue(int rank) {
  std::lock_guard lock(impl_->mutex);
  impl_->topRankValue = rank;
}

void BackendServer::SendEmptyTokens(bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->emptyTokens = on;
}

}  // namespace testsupport
