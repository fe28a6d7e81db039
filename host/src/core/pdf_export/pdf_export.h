#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command/outcome.h"
#include "core/platform/file_identity.h"

namespace lorvane {

// One export at a time in the whole process, whichever window or call asks.
class PdfExportGuard {
 public:
  // Any thread. True when the caller now owns the engine and must call release().
  static bool tryAcquire();
  static void release();
  // Waits, up to `limit`, until no export runs; true when none does. For the host's exit,
  // once the browser has been killed, so that the export's scratch folder is gone.
  static bool waitUntilFree(std::chrono::milliseconds limit);

 private:
  static std::atomic<bool> busy_;
};

// Longest a browser may take to print one document before it is killed. Printing is slow on a
// loaded machine: a 1 MB document outlasted five minutes on two cores shared with several
// builds. The bound is there to free the engine from a browser that hangs, not to hurry one.
inline constexpr std::chrono::milliseconds kPdfBrowserTimeLimit = std::chrono::minutes(15);

// Whether a file is a document open in the reader, which an export must never replace.
// Called from the export's pool thread.
using OpenDocumentTest = std::function<bool(const FileIdentity&)>;

// `export_markdown_pdf`: prints `html` with a headless browser into a private folder and puts
// the finished PDF at `outputPath`: added where nothing is, replacing a regular file that is
// not an open document, never through a link. Runs on a pool thread (it blocks for the
// browser's whole run); answers null or one message.
Outcome exportMarkdownPdf(const std::string& html, const std::string& outputPath,
                          const OpenDocumentTest& isOpenDocument,
                          std::chrono::milliseconds timeLimit = kPdfBrowserTimeLimit);

// Scratch folders this program makes in the temporary folder, by the start of their names.
inline constexpr std::string_view kPdfScratchPrefix = "lorvane-export-";

// `--selftest-pdf`: prints a fixed page into the temporary folder without any window.
// Answers the process's exit status; writes its report to `out` or `err`.
int runPdfSelftest(std::FILE* out, std::FILE* err);

// The pieces, exposed for their tests.

// True when `text` holds nothing but Unicode White_Space characters.
bool isBlankText(std::string_view text);
// True when the last component's extension is exactly "pdf".
bool hasPdfExtension(std::string_view path);
// "file:///" and the absolute path, each byte outside A-Z a-z 0-9 - . / : _ ~ as %XX.
std::string fileUrlForPath(std::string_view absolutePath);
// The document without any <meta http-equiv="refresh">, which would send the browser to
// another page, and without <link> elements, some of which (prefetch, preconnect) the
// browser follows whatever the policy says. The printed document needs neither: its styles
// are inline.
std::string withoutRefreshAndLinks(std::string_view html);
// The document with a content policy that lets it load nothing but images put at its head.
std::string withInertPolicy(std::string_view html);
// The browser's arguments, in their order.
std::vector<std::string> pdfBrowserArguments(const std::string& outputPath,
                                             const std::string& profileFolder,
                                             const std::string& fileUrl, bool asAdministrator);

}  // namespace lorvane
