// The HTTP client against a loopback server: requests and replies, statuses, and the ways
// an exchange fails (refused, silent, dropped, another scheme), all reported from the frame.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "support/NetPump.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;

class HttpClientTest : public ::testing::Test {
 protected:
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::unique_ptr<platform::Engine> engine;
  HttpClient* http = nullptr;

  void SetUp() override {
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Seen-Auth", req.get_header_value("Authorization"));
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"successful\": false}", "application/json");
    });
    server.Post("/silent", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server.Post("/drop", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
    });
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    engine = std::make_unique<platform::Engine>();
    http = HttpClient::Install(*engine);
  }

  void TearDown() override {
    engine.reset();
    server.stop();
    if (thread.joinable()) thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Sends and pumps frames until the answer; the answer never comes inside Send.
  HttpResponse Exchange(HttpRequest req) {
    std::optional<HttpResponse> got;
    http->Send(std::move(req), [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got.has_value()) << "called back inside Send";
    EXPECT_TRUE(testsupport::PumpUntil(*engine, [&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  }
};

TEST_F(HttpClientTest, PostCarriesBodyAndHeadersAndTheReplyComesFromTheFrame) {
  HttpRequest req;
  req.url = Url("/echo");
  req.body = "{\"a\": \"1\"}";
  req.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer xyz"}};
  HttpResponse r = Exchange(req);
  EXPECT_FALSE(r.networkError) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "application/json|{\"a\": \"1\"}");
  EXPECT_EQ(http->pending(), 0u);

  // An error status is an answer, body and all.
  req.url = Url("/fail");
  r = Exchange(req);
  EXPECT_FALSE(r.networkError);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, "{\"successful\": false}");
}

TEST_F(HttpClientTest, ExchangesWithoutAnAnswerAreNetworkErrors) {
  // A port nobody listens on: bound for a moment, never listened on, closed again.
  int closedPort = 0;
  {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    closedPort = ntohs(addr.sin_port);
    close(fd);
  }
  // Whether the time limit ended an exchange is read from curl's reason, not from how long the
  // exchange took: on a loaded machine a refusal can take longer than an idle time limit.
  struct Case {
    const char* what;
    std::string url;
    double timeout;
    bool timedOut;
  };
  const Case cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", 30.0, false},
      {"silent server past the time limit", Url("/silent"), 0.3, true},
      {"connection dropped half-way", Url("/drop"), 30.0, false},
      {"scheme other than http", "file:///etc/hostname", 30.0, false},
      {"not a URL", "http://", 30.0, false},
  };
  for (const Case& c : cases) {
    HttpRequest req;
    req.url = c.url;
    req.timeoutSeconds = c.timeout;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse r = Exchange(req);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.networkError) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    const bool timedOut =
        r.error.find("timed out") != std::string::npos || r.error.find("Timeout") != std::string::npos;
    EXPECT_EQ(timedOut, c.timedOut) << c.what << ": " << r.error;
    if (c.timedOut) {
      EXPECT_GE(took, c.timeout - 0.05) << c.what << ": the time limit holds";
    }
  }
}

TEST_F(HttpClientTest, CancelledRequestsAreNeverCalledBack) {
  bool called = false;
  HttpRequest req;
  req.url = Url("/echo");
  const uint64_t id = http->Send(req, [&](const HttpResponse&) { called = true; });
  EXPECT_TRUE(http->Cancel(id));
  EXPECT_FALSE(http->Cancel(id));
  // A second request goes through while the first stays silent.
  bool second = false;
  http->Send(req, [&](const HttpResponse& r) { second = !r.networkError; });
  EXPECT_TRUE(testsupport::PumpUntil(*engine, [&] { return second; }));
  testsupport::PumpFrames(*engine, 5);
  EXPECT_FALSE(called);
}

}  // namespace
