/*
 * Runs one blocking HTTP transfer through libcurl, into a string or an open file descriptor.
 * fetchText and downloadToFile each set up a Sink on their own stack, configured ties it to a new
 * curl handle, and perform runs the transfer while onBody receives the pieces. onBody can only
 * tell curl to stop, so it records the reason in the Sink and perform turns that into a message
 * afterwards.
 */
#include "shell/update/http_fetch.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "shell/program_version.h"
#include "shell/update/update_messages.h"

namespace lorvane::update {
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlPtr = std::unique_ptr<CURL, CurlCleanup>;

// What the body callbacks share with the transfer that called them.
struct Sink {
  CURL* curl = nullptr;
  std::uint64_t maxBytes = 0;
  std::uint64_t written = 0;
  bool overLimit = false;
  bool startedCalled = false;
  // Set for a text fetch; when null, the body goes to fd instead.
  std::string* text = nullptr;
  int fd = -1;
  int writeErrno = 0;
  const DownloadListener* listener = nullptr;
};

// Called for each accepted piece and again after success, so the flag keeps the announcement to
// one. The last call covers an empty body, for which onBody does not store anything.
void announceStart(Sink& sink) {
  if (sink.startedCalled) return;
  sink.startedCalled = true;
  if (!sink.listener || !sink.listener->started) return;
  curl_off_t length = -1;
  curl_easy_getinfo(sink.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // curl reports -1 for an unknown length, which becomes nullopt; a length of 0 is known and
  // passed on as 0.
  sink.listener->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
}

// curl passes 1 as the second argument, so size alone is the byte count. Returning 0 for a
// non-empty piece makes curl end the transfer with a write error.
size_t onBody(char* data, size_t, size_t size, void* userData) {
  Sink& sink = *static_cast<Sink*>(userData);
  // Checked before anything is announced or stored, and needed when the server gives no length.
  // With maxBytes 100 and 90 written, a piece of 10 passes and one of 11 is refused whole.
  if (sink.written + size > sink.maxBytes) {
    sink.overLimit = true;
    return 0;
  }
  announceStart(sink);
  if (sink.text) {
    sink.text->append(data, size);
  } else {
    size_t done = 0;
    // One write may take only part of the piece, so the loop goes on from done; a call interrupted
    // by a signal is tried again.
    while (done < size) {
      const ssize_t put = ::write(sink.fd, data + done, size - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        sink.writeErrno = errno;
        return 0;
      }
      done += static_cast<size_t>(put);
    }
  }
  sink.written += size;
  if (sink.listener && sink.listener->received) sink.listener->received(size);
  return size;
}

std::string_view hostPart(const std::string& url) {
  const size_t scheme = url.find("://");
  return scheme == std::string::npos ? std::string_view()
                                     : std::string_view(url).substr(scheme + 3);
}

// The handle keeps the address of sink, so the sink must not move or go away before the transfer
// ends. Answers null when curl gives no handle.
CurlPtr configured(const std::string& url, const TransferLimits& limits, Sink& sink) {
  CurlPtr curl(curl_easy_init());
  if (!curl) return curl;
  CURL* c = curl.get();
  sink.curl = c;
  sink.maxBytes = limits.maxBytes;
  const char* protocols = limits.allowPlainHttp ? "http,https" : "https";
  static const std::string agent = "Lorvane/" + std::string(programVersion());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects get the same list, so an https address cannot lead to plain http unless
  // allowPlainHttp is set.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for timeouts, which is unsuited to transfers off the main
  // thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Without this, the page sent with a 404 would be taken as the body and the transfer would count
  // as a success.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.totalSeconds);
  // Lets curl stop early when the announced length is too great. For curl 0 means no limit, but
  // onBody then refuses the first byte.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  // The package is compared with its signature byte for byte; no transfer encoding on top.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  return curl;
}

std::optional<std::string> perform(CURL* curl, Sink& sink, std::string_view what) {
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    announceStart(sink);
    return std::nullopt;
  }
  // The Sink's reasons are looked at first, because curl reports a stop by onBody as the same
  // write error whether the limit or the disk caused it.
  if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) return tooLarge(what, sink.maxBytes);
  if (sink.writeErrno != 0) {
    return std::string(kDiskFailedPrefix) + std::strerror(sink.writeErrno);
  }
  if (code == CURLE_OPERATION_TIMEDOUT) return std::string(kTimedOut);
  if (code == CURLE_PARTIAL_FILE) return std::string(kTruncated);
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return httpStatus(status);
  }
  return std::string(kNetworkFailedPrefix) + curl_easy_strerror(code);
}

}  // namespace

bool fetchableUrl(const std::string& url, const TransferLimits& limits) {
  if (url.rfind("https://", 0) == 0) return !hostPart(url).empty();
  return limits.allowPlainHttp && url.rfind("http://", 0) == 0 && !hostPart(url).empty();
}

void initialiseHttp() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

Result<std::string> fetchText(const std::string& url, const TransferLimits& limits) {
  std::string body;
  Sink sink;
  sink.text = &body;
  CurlPtr curl = configured(url, limits, sink);
  if (!curl) return Result<std::string>::failure(std::string(kNetworkFailedPrefix));
  if (auto failure = perform(curl.get(), sink, kManifestWhat)) {
    return Result<std::string>::failure(std::move(*failure));
  }
  return Result<std::string>::success(std::move(body));
}

std::optional<std::string> downloadToFile(const std::string& url, int fd,
                                          const TransferLimits& limits,
                                          const DownloadListener& listener) {
  Sink sink;
  sink.fd = fd;
  sink.listener = &listener;
  CurlPtr curl = configured(url, limits, sink);
  if (!curl) return std::string(kNetworkFailedPrefix);
  return perform(curl.get(), sink, kPackageWhat);
}

}  // namespace lorvane::update
