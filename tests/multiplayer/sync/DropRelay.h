#pragma once
// A lossy link for tests: a UDP relay on 127.0.0.1 between one client and the match server
// that drops the first datagram from the client carrying a chosen text (an event key such as
// "e26:"), once, and passes every other datagram both ways. It runs on a thread of its own,
// so it forwards on the real clock whatever the frames do.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace game::fixture {

class DropRelay {
 public:
  DropRelay(int serverPort, std::string dropFirst) : drop_(std::move(dropFirst)) {
    front_ = Bound(0);
    back_ = Bound(0);
    server_ = Loopback(serverPort);
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(front_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~DropRelay() {
    stop_ = true;
    thread_.join();
    close(front_);
    close(back_);
  }
  DropRelay(const DropRelay&) = delete;
  DropRelay& operator=(const DropRelay&) = delete;

  int port() const { return port_; }  // where the client connects
  int dropped() const { return dropped_; }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
  }
  static int Bound(int port) {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Loopback(port);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return s;
  }

  void Run() {
    char buf[65536];
    sockaddr_in client{};
    bool haveClient = false;
    while (!stop_) {
      pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
      if (poll(fds, 2, 10) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        socklen_t n = sizeof client;
        const ssize_t got = recvfrom(front_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&client), &n);
        haveClient = got >= 0;
        if (got > 0 && dropped_ == 0 &&
            std::string_view(buf, static_cast<size_t>(got)).find(drop_) != std::string_view::npos) {
          dropped_ = 1;
        } else if (got >= 0) {
          sendto(back_, buf, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&server_),
                 sizeof server_);
        }
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t got = recv(back_, buf, sizeof buf, 0);
        if (got >= 0 && haveClient)
          sendto(front_, buf, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&client),
                 sizeof client);
      }
    }
  }

  std::string drop_;
  int front_ = -1, back_ = -1, port_ = 0;
  sockaddr_in server_{};
  std::atomic<bool> stop_{false};
  std::atomic<int> dropped_{0};
  std::thread thread_;
};

}  // namespace game::fixture
