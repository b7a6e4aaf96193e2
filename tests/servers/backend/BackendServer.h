#pragma once
// The test backend: a small REST server on 127.0.0.1 (a free port) with guest accounts keyed
// by device, rotating access and refresh tokens, leaderboards and the announced versions,
// every reply in the backend's envelope. Faults are scripted per path: the next requests to
// a path meet a 401, a 403, a refused refresh, a 500 with an envelope, an HTML error page, a
// connection dropped in the middle of the reply, or a slow reply.
//
// Requests are served on the server's own threads; every call here is thread-safe.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class BackendServer {
 public:
  enum class Fault { Unauthorized, Forbidden, RefuseRefresh, ServerError, HtmlPage, Drop, Slow };

  // One request as it arrived.
  struct Hit {
    std::string path;  // under /api/, e.g. "leaderboard/tops"
    std::string body;
    std::string authorization;
    std::string contentType;
  };

  struct Row {
    std::string username, nickname;
    int score = 0;
  };

  BackendServer();
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves until Stop (or destruction).
  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The next `times` requests to `path` meet `fault` instead of the model's answer (Slow
  // answers normally after `slowMillis`).
  void Script(const std::string& path, Fault fault, int times = 1);
  void SetSlowMillis(int ms);

  std::vector<Hit> hits() const;
  std::vector<std::string> paths() const;  // the paths of hits(), in order
  size_t hitCount() const;

  // ---- the model
  void SetUpdateData(float normal, float force);
  // Every access token handed out so far stops working (a 403 on its next use).
  void ExpireAccessTokens();
  // The account of `username` is no longer accepted: its tokens get a 401.
  void RevokeAccount(const std::string& username);
  // The user name the device's account has (empty when the device never logged in).
  std::string UsernameOfDevice(const std::string& deviceId) const;
  std::string NameOf(const std::string& username) const;
  std::string PhoneOf(const std::string& username) const;
  std::string LastRefreshToken() const;
  std::string LastAccessToken() const;
  // A refresh token the server accepts for `username` (as if issued by an older build).
  std::string IssueRefreshToken(const std::string& username);
  // Seeds a board with a row.
  void AddRow(const std::string& board, const Row& row);
  int ScoreOf(const std::string& board, const std::string& username) const;
  // The top list puts this in every row's `rank` (the client numbers them itself).
  void SetTopRankValue(int rank);
  // An empty refresh token in the next token replies (the client keeps its own).
  void SendEmptyTokens(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace testsupport
