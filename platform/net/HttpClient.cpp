/*
 * Runs HTTP requests side by side on one curl multi handle. Send files a Transfer in transfers_
 * under a new id and hands its easy handle to the engine; bytes move only when Poll runs. Poll
 * takes finished transfers out of the map and runs their callbacks at the end, while Cancel and
 * the destructor drop theirs silently. An easy handle must leave the multi handle before it is
 * cleaned up, so these paths detach it first.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <typeindex>

#include "platform/core/Log.h"

namespace platform {

// Curl holds raw pointers into this object (the body, the error buffer, the object itself), so it
// lives behind a unique_ptr: ownership may move between containers while the address stays the
// same.
struct HttpClient::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string requestBody;  // curl reads it in place, so it lives as long as the transfer
  std::string reply;
  bool tooLarge = false;
  Callback done;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  const size_t n = size * count;
  // Checked before the append, so the reply never grows past 4 << 20 = 4194304 bytes; one of
  // exactly that size still passes. Curl reports the abort as a plain write error, and tooLarge
  // lets Poll name the real reason.
  if (t->reply.size() + n > HttpClient::kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->reply.append(data, n);
  return n;
}

long Millis(double seconds) {
  // Curl reads a timeout of 0 as no limit, so zero, negative and NaN inputs become 1 ms; the
  // negated comparison is what catches NaN. Long ones are capped at an hour, 3600000 ms, which
  // also keeps the cast in range.
  if (!(seconds > 0)) return 1;
  return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

}  // namespace

HttpClient::HttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("http: the transfer engine could not start; requests will fail as network errors");
}

HttpClient::~HttpClient() {
  for (auto& [id, t] : transfers_)
    if (multi_ && t->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  // Clearing here, rather than leaving it to member destruction, cleans up the easy handles before
  // the multi handle goes.
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient* HttpClient::Install(Engine& engine) {
  if (auto* c = engine.GetSystem<HttpClient>()) return c;
  return engine.AddSystem<HttpClient>();
}

uint64_t HttpClient::Send(HttpRequest request, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->id = ++nextId_;
  t->done = std::move(done);
  t->requestBody = std::move(request.body);
  t->easy = curl_easy_init();
  const uint64_t id = t->id;
  Transfer* raw = t.get();
  transfers_[id] = std::move(t);
  if (!raw->easy || !multi_) {
    // Reported as a network error from the next poll, like any other failed transfer.
    std::snprintf(raw->errorBuffer, sizeof raw->errorBuffer, "the transfer could not be set up");
    return id;
  }
  CURL* e = raw->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, raw);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, raw->errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
  // Connecting gets at most 10 s of the total: the default 15 s request allows 10000 ms to
  // connect, a 5 s one 5000 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(Millis(request.timeoutSeconds), 10000L));
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteReply);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, raw);
  if (request.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    // CUSTOMREQUEST only replaces the method word; the body still goes out as a POST's would, for
    // a PUT for instance. A GET sends no body, whatever the request holds.
    if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, raw->requestBody.data());
    // The explicit size lets a body with zero bytes inside go out whole; without it curl would
    // measure it with strlen.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(raw->requestBody.size()));
  }
  // No "Expect: 100-continue" round trip for larger bodies.
  raw->headers = curl_slist_append(raw->headers, "Expect:");
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    // The append copies the line, but curl does not copy the list, so Transfer keeps it until the
    // easy handle is gone.
    raw->headers = curl_slist_append(raw->headers, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, raw->headers);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    // A null easy handle is what Poll looks for to fail a transfer that never started.
    raw->easy = nullptr;
    std::snprintf(raw->errorBuffer, sizeof raw->errorBuffer, "the transfer could not be started");
  }
  return id;
}

bool HttpClient::Cancel(uint64_t id) {
  auto it = transfers_.find(id);
  // A transfer that finished in the current Poll has already left the map, so canceling it from
  // another callback returns false and its own callback still runs.
  if (it == transfers_.end()) return false;
  if (multi_ && it->second->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
  transfers_.erase(it);
  return true;
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  // Transfers moved here stay alive until Poll returns, after the callbacks; results holds the
  // matching response at the same index.
  std::vector<std::unique_ptr<Transfer>> finished;
  std::vector<HttpResponse> results;
  auto finish = [&](uint64_t id, HttpResponse r) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (multi_ && it->second->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    finished.push_back(std::move(it->second));
    transfers_.erase(it);
    results.push_back(std::move(r));
  };
  // Transfers that never reached the engine fail at once.
  std::vector<uint64_t> broken;
  // Ids are gathered first because finish erases from the map, which would invalidate the loop's
  // iterator.
  for (auto& [id, t] : transfers_)
    if (!t->easy) broken.push_back(id);
  for (uint64_t id : broken) {
    HttpResponse r;
    r.networkError = true;
    r.error = transfers_[id]->errorBuffer;
    finish(id, std::move(r));
  }
  if (multi_) {
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      HttpResponse r;
      // Copied now because finish detaches the handle, after which msg is no longer valid.
      const CURLcode code = msg->data.result;
      // An HTTP error such as 404 still counts as CURLE_OK: it arrives as status 404 with
      // networkError false. A redirect likewise arrives with its 3xx status.
      if (code == CURLE_OK) {
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t->reply);
      } else {
        r.networkError = true;
        r.error = t->tooLarge ? std::string("the reply is larger than the limit")
                              : (t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code));
      }
      finish(t->id, std::move(r));
    }
  }
  // Callbacks last: they may send or cancel requests.
  for (size_t i = 0; i < finished.size(); ++i)
    if (finished[i]->done) finished[i]->done(results[i]);
}

}  // namespace platform
