/*
 * Drives the text fetch and the file download against an in-process loopback server whose lambda
 * picks each reply by path, so a URL alone selects the failure to provoke. Text results are folded
 * into one string, so a single comparison covers body and error alike. Downloads go to a temporary
 * file, while listener callbacks tally what was reported, and both are then held against the body
 * served.
 */
#include "shell/update/http_fetch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>

#include "shell/update/loopback_server.h"
#include "shell/update/update_messages.h"

namespace lorvane::update {
namespace {

using testing::HttpReply;
using testing::LoopbackServer;

TransferLimits loopbackLimits(std::uint64_t maxBytes) {
  TransferLimits limits;
  limits.maxBytes = maxBytes;
  limits.allowPlainHttp = true;
  limits.stallSeconds = 1;
  limits.connectSeconds = 5;
  return limits;
}

// The "body:" prefix keeps a fetched body from passing for an error message of the same text.
std::string fetched(const std::string& url, const TransferLimits& limits) {
  auto result = fetchText(url, limits);
  return result.ok() ? "body:" + result.value() : result.error();
}

TEST(HttpFetch, FetchesTextWithinItsLimitsOrSaysWhy) {
  LoopbackServer server([](const std::string& path) {
    HttpReply reply;
    reply.body = std::string(100, 'm');
    if (path == "/missing") reply.status = 404;
    if (path == "/unlengthed") reply.sendLength = false;
    if (path == "/large") reply.body = std::string(2000, 'm');
    if (path == "/large-unlengthed") {
      reply.body = std::string(2000, 'm');
      // With no length in the header, the excess can only be noticed while the body arrives: 2000
      // bytes against a limit of 1000.
      reply.sendLength = false;
    }
    // Promises 500 bytes, sends 100 and closes, so the early close must count as an error and not
    // as the end of the body.
    if (path == "/short") reply.declaredLength = 500;
    // Sends 10 of the promised 100 bytes and keeps the connection open, so no close tells the
    // client that the rest is not coming.
    if (path == "/stall") reply.stallAfter = 10;
    return reply;
  });
  const TransferLimits limits = loopbackLimits(1000);
  EXPECT_EQ(fetched(server.url("/ok"), limits), "body:" + std::string(100, 'm'));
  EXPECT_EQ(fetched(server.url("/unlengthed"), limits), "body:" + std::string(100, 'm'));
  EXPECT_EQ(fetched(server.url("/missing"), limits), httpStatus(404));
  EXPECT_EQ(fetched(server.url("/large"), limits), tooLarge(kManifestWhat, 1000));
  EXPECT_EQ(fetched(server.url("/large-unlengthed"), limits), tooLarge(kManifestWhat, 1000));
  EXPECT_EQ(fetched(server.url("/short"), limits), kTruncated);
  EXPECT_EQ(fetched(server.url("/stall"), limits), kTimedOut);

  // Plain http only where the settings allow it (the tests' switch); never for the real thing.
  TransferLimits httpsOnly = limits;
  httpsOnly.allowPlainHttp = false;
  EXPECT_FALSE(fetchableUrl(server.url("/ok"), httpsOnly));
  EXPECT_TRUE(fetchableUrl("https://tessmoor.studio/x", httpsOnly));
  EXPECT_FALSE(fetchableUrl("file:///etc/passwd", limits));
  EXPECT_FALSE(fetchableUrl("https://", httpsOnly));
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(fetched(server.url("/ok"), httpsOnly).rfind(kNetworkFailedPrefix, 0), 0u);
}

TEST(HttpFetch, DownloadsToAFileAndReportsItsLengthAndPieces) {
  // Declared before the server, whose thread reads it by reference until the server's destructor
  // joins that thread.
  const std::string body(300000, 'p');
  LoopbackServer server([&](const std::string& path) {
    HttpReply reply;
    reply.body = body;
    reply.sendLength = path != "/unlengthed";
    if (path == "/stall") reply.stallAfter = 1000;
    return reply;
  });
  for (const char* path : {"/lengthed", "/unlengthed", "/stall"}) {
    // mkstemp overwrites the X's in place, so the name must be a writable array, made afresh for
    // each path.
    char name[] = "/tmp/lorvane-download-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    int starts = 0;
    std::optional<std::uint64_t> total;
    std::uint64_t received = 0;
    DownloadListener listener;
    listener.started = [&](std::optional<std::uint64_t> length) {
      ++starts;
      total = length;
    };
    listener.received = [&](std::uint64_t length) { received += length; };
    const auto failure = downloadToFile(server.url(path), fd, loopbackLimits(1 << 20), listener);
    // Seeking to the end gives the file's length wherever the download left the offset.
    const off_t size = lseek(fd, 0, SEEK_END);
    ::close(fd);
    std::remove(name);
    // Holds for the stalled download too, as its headers arrive before the body stops.
    EXPECT_EQ(starts, 1) << path;
    if (std::string(path) == "/stall") {
      EXPECT_EQ(failure, std::string(kTimedOut));
      // The bytes that came before the stall are still reported, exactly the 1000 the server sent.
      EXPECT_EQ(received, 1000u);
      continue;
    }
    EXPECT_FALSE(failure) << path << ": " << failure.value_or("");
    EXPECT_EQ(received, body.size()) << path;
    EXPECT_EQ(static_cast<std::uint64_t>(size), body.size()) << path;
    if (std::string(path) == "/lengthed") {
      EXPECT_EQ(total, body.size());
    } else {
      EXPECT_FALSE(total);
    }
  }
}

}  // namespace
}  // namespace lorvane::update
