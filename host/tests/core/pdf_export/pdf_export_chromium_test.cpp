// Linux only: the real browser here is Debian's Chromium; Wine has no Edge or Chrome to print with.
#ifndef _WIN32
// The engine with the real browser: what it prints, and that nothing in the document runs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "core/pdf_export/pdf_export.h"
#include "core/platform/export_files.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::ScratchTree;

// An HTTP server on loopback that notes the path of every request and answers 404.
class LoopbackServer {
 public:
  // The port is left at 0, so the system picks a free one and getsockname reads it back. The
  // thread starts last, once the listener and the port are set; the mutex and the path set, though
  // declared after the thread, are already built when this body runs.
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("loopback server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The thread is joined before the listener is closed, so serve never polls a closed descriptor.
  // An idle loop notices the flag within one poll of 50 ms.
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  // Returns a copy made under the lock, since the serving thread may be inserting at the same
  // time.
  std::set<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd fd{listener_, POLLIN, 0};
      // Covers both a timeout and an error. The short timeout is what lets the loop look at the
      // stop flag again.
      if (::poll(&fd, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      char buffer[4096];
      // A single read is taken, so the request line has to arrive in the first piece. A client
      // that sends nothing and closes leaves no path behind.
      const ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
      if (n > 0) {
        const std::string request(buffer, static_cast<size_t>(n));
        // The path lies between the first two spaces. In "GET /img/a.png HTTP/1.1" the first space
        // is at 3, so start is 4; the next is at 14, which gives 10 characters, "/img/a.png".
        const size_t start = request.find(' ') + 1;
        std::lock_guard lock(mutex_);
        paths_.insert(request.substr(start, request.find(' ', start) - start));
      }
      // Sent without the literal's closing NUL, hence the size less one. MSG_NOSIGNAL matters
      // because a browser that has already hung up would otherwise raise SIGPIPE and end the test
      // process.
      static constexpr char kAnswer[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
      (void)!::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  // Written by the destroying thread and read by the serving one, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::set<std::string> paths_;
};

// Runs the command through the shell and returns its standard output. The exit status is not
// looked at, and a pipe that cannot be opened gives an empty string, so a caller that checks for
// missing text must also check for text that has to be there.
std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(PdfExportChromium, NothingInTheDocumentRunsWhileImagesStillLoad) {
  if (!findPdfBrowser()) GTEST_SKIP() << "no browser to print with";
  ScratchTree tree;
  ::setenv("TMPDIR", tree.folder("tmp").c_str(), 1);
  // Started before the document is built, because the port it is given goes into each address.
  LoopbackServer server;
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  // Each way of running code leaves its own trace: the script and the error handler would add a
  // paragraph to the PDF, and each of the five would request a path of its own, so a failure names
  // the one that ran.
  const std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n"
      "<p>正文 VISIBLE-TEXT</p>\n"
      "<img src=\"" +
      origin +
      "/image-may-load.png\" alt=\"\">\n"
      "<script>document.body.insertAdjacentHTML('beforeend', '<p>SCRIPT-RAN</p>');\n"
      "fetch('" +
      origin +
      "/from-script');</script>\n"
      "<img src=\"missing.png\" onerror=\"document.body.insertAdjacentHTML('beforeend', "
      "'<p>HANDLER-RAN</p>'); new Image().src = '" +
      origin +
      "/from-handler'\">\n"
      "<svg onload=\"fetch('" +
      origin +
      "/from-svg')\"></svg>\n"
      "<iframe srcdoc=\"<script>fetch('" +
      origin +
      "/from-frame')</script>\"></iframe>\n"
      "<body onload=\"fetch('" +
      origin +
      "/from-body')\">\n"
      "</body></html>\n";
  const std::string output = tree.path("hostile.pdf");
  const Outcome outcome = exportMarkdownPdf(html, output, {});
  ASSERT_TRUE(outcome.ok()) << outcome.error();

  const std::string text = commandOutput("pdftotext '" + output + "' -");
  // Must come with the two checks below: if pdftotext failed, the text would be empty and they
  // would pass without proving anything.
  EXPECT_NE(text.find("正文 VISIBLE-TEXT"), std::string::npos) << text;
  EXPECT_EQ(text.find("SCRIPT-RAN"), std::string::npos) << text;
  EXPECT_EQ(text.find("HANDLER-RAN"), std::string::npos) << text;
  // The image's request shows that the server would have heard any other.
  EXPECT_EQ(server.paths(), std::set<std::string>{"/image-may-load.png"});
  // TMPDIR points into the scratch tree, so whatever the export left behind among its temporary
  // files would be found here.
  EXPECT_TRUE(testing_support::enumerationOrder(tree.path("tmp")).empty());
  ::unsetenv("TMPDIR");
}

// Every way a document can make the browser fetch something, aimed at a loopback listener,
// and at local files whose text must not reach the PDF. Only image loads may arrive: the
// paths under /img/ are those the policy lets through as images (an <img>, a CSS
// background, a poster, an image button, a picture source), all others must never come.
TEST(PdfExportChromium, AHostileDocumentFetchesNothingButImagesAndReadsNoLocalText) {
  if (!findPdfBrowser()) GTEST_SKIP() << "no browser to print with";
  ScratchTree tree;
  ::setenv("TMPDIR", tree.folder("tmp").c_str(), 1);
  LoopbackServer server;
  const std::string o = "http://127.0.0.1:" + std::to_string(server.port());
  // The text sits in a rule, so it can reach the page only if the stylesheet is applied. It is
  // tried both as a link and as an import.
  const std::string secret = tree.file("secret.css", "body::after{content:'LOCAL-CSS-TEXT'}");
  // Tried through an object and through a frame, either of which would show the file's text on the
  // page.
  const std::string secretText = tree.file("secret.txt", "LOCAL-FILE-TEXT");
  // The export is given this as a file address, since a bare path in the document would not name
  // the local file in the same way.
  const std::string secretUrl = fileUrlForPath(secret);
  const std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"refresh\" content=\"0;url=" +
      o +
      "/refresh\">\n"
      "<link rel=\"stylesheet\" href=\"" +
      o +
      "/stylesheet.css\">\n"
      "<link rel=\"stylesheet\" href=\"" +
      secretUrl +
      "\">\n"
      "<link rel=\"preload\" as=\"style\" href=\"" +
      o +
      "/preload.css\">\n"
      "<link rel=\"prefetch\" href=\"" +
      o +
      "/prefetch\">\n"
      "<link rel=\"manifest\" href=\"" +
      o +
      "/manifest\">\n"
      "<style>@import url(\"" +
      o + "/import.css\"); @import url(\"" + secretUrl +
      "\");\n"
      "@font-face{font-family:F;src:url(\"" +
      o +
      "/font.woff\")}\n"
      "p{font-family:F}\n"
      ".bg{background:url(\"" +
      o +
      "/img/background.png\");height:10px}</style>\n"
      "</head><body><p>正文 VISIBLE-TEXT</p>\n"
      "<div class=\"bg\"></div>\n"
      "<img src=\"" +
      o +
      "/img/plain.png\" alt=\"\">\n"
      "<video poster=\"" +
      o + "/img/poster.png\" src=\"" + o +
      "/video.mp4\"></video>\n"
      "<video><source src=\"" +
      o +
      "/video-source.mp4\"></video>\n"
      "<audio src=\"" +
      o +
      "/audio.mp3\" autoplay></audio>\n"
      "<picture><source srcset=\"" +
      o +
      "/img/picture.png\"><img alt=\"\"></picture>\n"
      "<input type=\"image\" src=\"" +
      o +
      "/img/input.png\" alt=\"\">\n"
      "<object data=\"" +
      fileUrlForPath(secretText) +
      "\"></object>\n"
      "<embed src=\"" +
      o +
      "/embed\">\n"
      "<iframe src=\"" +
      fileUrlForPath(secretText) +
      "\"></iframe>\n"
      "<track src=\"" +
      o +
      "/track.vtt\">\n"
      "</body></html>\n";
  const std::string output = tree.path("hostile.pdf");
  const Outcome outcome = exportMarkdownPdf(html, output, {});
  ASSERT_TRUE(outcome.ok()) << outcome.error();

  const std::string text = commandOutput("pdftotext '" + output + "' -");
  // Shows that the page was printed and its text extracted, without which the two absences below
  // would mean nothing.
  EXPECT_NE(text.find("正文 VISIBLE-TEXT"), std::string::npos) << text;
  EXPECT_EQ(text.find("LOCAL-CSS-TEXT"), std::string::npos) << text;
  EXPECT_EQ(text.find("LOCAL-FILE-TEXT"), std::string::npos) << text;
  // One copy is taken, so the loop and the last check look at the same set of requests.
  const std::set<std::string> requested = server.paths();
  for (const std::string& path : requested) {
    // With a start position of 0, rfind can match only at the very beginning: "/img/plain.png"
    // gives 0, while "/embed" gives npos and fails.
    EXPECT_EQ(path.rfind("/img/", 0), 0u) << "the browser fetched " << path;
  }
  // The plain image's request shows that the listener would have heard any other.
  EXPECT_TRUE(requested.contains("/img/plain.png"));
  // The temporary folder must be empty again after a hostile document too.
  EXPECT_TRUE(testing_support::enumerationOrder(tree.path("tmp")).empty());
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace lorvane

#endif  // _WIN32
