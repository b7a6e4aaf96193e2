#pragma once
// HTTP requests on libcurl's multi interface, driven from the frame loop's network step:
// no thread of our own, every callback runs on the main thread inside NetworkPoll.
//
// Every request has a time limit for the whole exchange, so a server that accepts the
// connection and never answers (or stops half-way) ends as a network error like a refused
// connection. Only http and https are spoken; redirects are not followed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

struct HttpRequest {
  std::string method = "POST";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutSeconds = 15.0;
};

struct HttpResponse {
  // No answer at all: refused, unreachable, timed out, dropped, or a reply over the size limit.
  bool networkError = false;
  long status = 0;
  std::string body;
  // Why a network error happened (curl's reason only: never the URL's query or the body).
  std::string error;
};

class HttpClient : public EngineSystem {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Replies beyond this are cut off and count as a network error.
  static constexpr size_t kMaxReplyBytes = size_t{4} << 20;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The engine's client, added on first use.
  static HttpClient* Install(Engine& engine);

  // Starts the request; `done` runs once, from a later NetworkPoll. Returns its id (never 0).
  uint64_t Send(HttpRequest request, Callback done);
  // Abandons a request without calling it back; false when it already finished.
  bool Cancel(uint64_t id);
  size_t pending() const { return transfers_.size(); }

  void NetworkPoll() override { Poll(); }
  // Moves every transfer on and calls back the finished ones.
  void Poll();

  struct Transfer;  // one request under way (defined with the client)

 private:
  void* multi_ = nullptr;  // CURLM*
  uint64_t nextId_ = 0;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
