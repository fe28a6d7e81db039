#pragma once

// A small HTTP server on 127.0.0.1 for the updater's tests: one connection at a time, each
// answered as `respond` says, including the ways a server can go wrong.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace lorvane::update::testing {

struct HttpReply {
  int status = 200;
  std::string body;
  // Without a length the body ends when the connection closes.
  bool sendLength = true;
  // A length other than the body's, for a server that promises more than it sends.
  std::optional<size_t> declaredLength;
  // Sends nothing more after this many bytes of the body, holding the connection open.
  std::optional<size_t> stallAfter;
};

class LoopbackServer {
 public:
  explicit LoopbackServer(std::function<HttpReply(const std::string& path)> respond)
      : respond_(std::move(respond)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve() {
    while (!stop_) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      answer(client);
      ::close(client);
    }
  }

  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ') + 1;
    const HttpReply reply = respond_(request.substr(start, request.find(' ', start) - start));
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
    if (reply.sendLength) {
      head +=
          "Content-Length: " + std::to_string(reply.declaredLength.value_or(reply.body.size())) +
          "\r\n";
    }
    head += "\r\n";
    sendAll(client, head);
    const size_t sent = reply.stallAfter.value_or(reply.body.size());
    sendAll(client, reply.body.substr(0, sent));
    if (reply.stallAfter) {
      while (!stop_) {
        // Until the client gives up (its read sees the close) or the server stops.
        char probe;
        const ssize_t got = ::recv(client, &probe, 1, MSG_DONTWAIT);
        if (got == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }

  static void sendAll(int client, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t put = ::send(client, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (put <= 0) return;
      done += static_cast<size_t>(put);
    }
  }

  std::function<HttpReply(const std::string&)> respond_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace lorvane::update::testing
