#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/result.h"

namespace lorvane::update {

// How one transfer is bounded. A server that sends nothing for `stallSeconds`, or takes
// longer than `totalSeconds` (0: no bound) in all, is given up on.
struct TransferLimits {
  std::uint64_t maxBytes = 0;
  long connectSeconds = 15;
  long stallSeconds = 30;
  long totalSeconds = 0;
  // Plain http is for the tests' loopback server only; the built-in endpoint is https.
  bool allowPlainHttp = false;
};

// Fetches a small text whole. Certificates are checked; redirects are followed, to https
// only. Answers the body or the message. Blocking; any thread except the main one.
Result<std::string> fetchText(const std::string& url, const TransferLimits& limits);

struct DownloadListener {
  // Once, when the body starts (or ends empty): its length when the server gave one.
  std::function<void(std::optional<std::uint64_t> total)> started;
  // For each piece written, with its length.
  std::function<void(std::uint64_t length)> received;
};

// Writes the body to the open file `fd`, calling `listener` as it goes. Nothing on success,
// else the message. Blocking; any thread except the main one.
std::optional<std::string> downloadToFile(const std::string& url, int fd,
                                          const TransferLimits& limits,
                                          const DownloadListener& listener);

// Whether `url` is one the updater may fetch under `limits`.
bool fetchableUrl(const std::string& url, const TransferLimits& limits);

// Once, on the main thread, before any transfer starts.
void initialiseHttp();

}  // namespace lorvane::update
