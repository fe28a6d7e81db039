#include "core/pdf_export/pdf_export.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "core/pdf_export/pdf_export_messages.h"
#include "core/platform/child_process.h"
#include "core/platform/export_files.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"

namespace lorvane {

std::atomic<bool> PdfExportGuard::busy_{false};

bool PdfExportGuard::tryAcquire() {
  bool expected = false;
  return busy_.compare_exchange_strong(expected, true);
}

void PdfExportGuard::release() {
  busy_.store(false);
}

bool PdfExportGuard::waitUntilFree(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (busy_.load()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

namespace {

// The browser may reach the network and every local file, so the document it prints may
// load nothing but what printing it needs: its own inline styles, images (local, data: and,
// since the reader shows them too, remote ones, each only as an image) and data: fonts. No
// script, handler, plugin, frame, form, stylesheet or font from elsewhere, no media, no
// fetch, no prefetch, no base that would send its links elsewhere.
constexpr std::string_view kInertPolicyMeta =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "img-src file: data: http: https:; style-src 'unsafe-inline'; font-src data:; "
    "script-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; "
    "worker-src 'none'; connect-src 'none'; media-src 'none'; manifest-src 'none'; "
    "base-uri 'none'; form-action 'none'\">";

constexpr std::string_view kSelftestPage =
    "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
    "<title>Lorvane PDF Selftest</title>\n"
    "<style>body{font-family:\"Segoe UI\",\"Microsoft YaHei\",sans-serif;padding:24px;"
    "line-height:1.6}h1{color:#2563eb}</style></head>\n"
    "<body><h1>Lorvane PDF 自测</h1><p>导出引擎自检页面。</p></body></html>";

constexpr std::string_view kSelftestOutputName = "lorvane-selftest-export.pdf";
constexpr std::string_view kScratchPrefix = kPdfScratchPrefix;
constexpr uintmax_t kSmallestPdf = 64;

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool isUnreservedUrlByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsAsciiFolded(text.substr(0, prefix.size()), prefix);
}

bool isHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether a start tag named `name` (lower case) opens at `at`, in any case.
bool opensTag(std::string_view html, size_t at, std::string_view name) {
  if (html.size() - at <= name.size() + 1) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (asciiLower(html[at + 1 + i]) != name[i]) return false;
  }
  const char after = html[at + 1 + name.size()];
  return isHtmlSpace(after) || after == '/' || after == '>';
}

// Where the tag that opens at `open` ends (one past its '>'), quotes respected; npos when it
// never closes.
size_t tagEnd(std::string_view html, size_t open) {
  char quote = 0;
  for (size_t i = open + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Whether a <meta> tag's attributes hold http-equiv="refresh" in any case, quoting or spacing.
bool isRefreshMeta(std::string_view tag) {
  const std::string lowered = asciiFolded(tag);
  size_t at = 0;
  while ((at = lowered.find("http-equiv", at)) != std::string::npos) {
    at += 10;
    size_t i = at;
    while (i < lowered.size() && isHtmlSpace(lowered[i])) ++i;
    if (i >= lowered.size() || lowered[i] != '=') continue;
    ++i;
    while (i < lowered.size() && isHtmlSpace(lowered[i])) ++i;
    if (i < lowered.size() && (lowered[i] == '"' || lowered[i] == '\'')) ++i;
    while (i < lowered.size() && isHtmlSpace(lowered[i])) ++i;
    if (lowered.compare(i, 7, "refresh") == 0) return true;
  }
  return false;
}

long long millisSinceEpoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return millis < 0 ? 0 : millis;
}

// One printing: the scratch folder (temporary HTML, the browser's throwaway profile and the
// PDF it prints), the browser run, the checks on its output and the move of the finished
// file to `target`. The browser never writes the user's file: whatever the chosen path names,
// only the host puts the PDF there, by the rules of placeFinishedFile. The scratch folder is
// gone when this returns.
struct Printing {
  enum class Result { Printed, TempFileFailed, PrintFailed, WriteFailed };
  Result result = Result::Printed;
  // The system's error text for TempFileFailed; the whole message otherwise.
  std::string detail;
};

std::optional<std::string_view> refusalFor(Placement::Result result) {
  switch (result) {
    case Placement::Result::RefusedLink:
      return kPdfTargetIsLink;
    case Placement::Result::RefusedNotRegular:
      return kPdfTargetNotRegular;
    case Placement::Result::RefusedOpenDocument:
      return kPdfTargetIsOpenDocument;
    case Placement::Result::Placed:
    case Placement::Result::Failed:
      break;
  }
  return std::nullopt;
}

Printing printHtml(const std::string& browser, std::string_view html, const std::string& target,
                   const OpenDocumentTest& isOpenDocument, std::chrono::milliseconds timeLimit) {
  PrivateFolder scratch = makePrivateFolder(systemTempFolder(), kScratchPrefix);
  if (scratch.path.empty())
    return {Printing::Result::TempFileFailed, osErrorText(scratch.systemError)};
  struct RemoveScratch {
    PrivateFolder& folder;
    ~RemoveScratch() {
      // Let go first: on Windows the held lock file could not be removed.
      folder.lock = FolderLock();
      removeFolderTree(folder.path);
    }
  } removeScratch{scratch};

  const std::string htmlPath = joinPath(
      scratch.path, std::string(kScratchPrefix) + std::to_string(millisSinceEpoch()) + ".html");
  if (int error = writeNewFile(htmlPath, withInertPolicy(withoutRefreshAndLinks(html)));
      error != 0) {
    return {Printing::Result::TempFileFailed, osErrorText(error)};
  }
  const std::string url = fileUrlForPath(resolvedPath(htmlPath).value_or(htmlPath));
  const std::string profile = joinPath(scratch.path, "profile");
  const std::string printed = joinPath(scratch.path, "printed.pdf");

  // The browser's own temporary files go into the scratch folder too, so a browser killed at
  // the bound leaves nothing behind in the shared temporary folder.
  const ChildRun run =
      runChildProcess(browser, pdfBrowserArguments(printed, profile, url, runningAsAdministrator()),
                      timeLimit, {"TMPDIR=" + scratch.path});
  switch (run.end) {
    case ChildRun::End::StartFailed:
      return {Printing::Result::PrintFailed,
              std::string(kPdfBrowserStartFailedPrefix) + osErrorText(run.systemError)};
    case ChildRun::End::TimedOut: {
      const auto seconds = std::chrono::ceil<std::chrono::seconds>(timeLimit).count();
      return {Printing::Result::PrintFailed, pdfBrowserTimedOut(seconds)};
    }
    case ChildRun::End::Exited:
      break;
  }
  if (run.exitCode != 0) {
    const std::string said = toLossyUtf8(run.errorOutput);
    return {Printing::Result::PrintFailed,
            pdfBrowserFailed(run.exitCode, isBlankText(said) ? std::string_view() : said)};
  }
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(printed, error);
  if (error) {
    return {Printing::Result::PrintFailed,
            std::string(kPdfUnreadableOutputPrefix) + osErrorText(error.value())};
  }
  if (size < kSmallestPdf) return {Printing::Result::PrintFailed, std::string(kPdfInvalidOutput)};

  const Placement placement = placeFinishedFile(printed, target, isOpenDocument);
  if (const auto refusal = refusalFor(placement.result)) {
    return {Printing::Result::WriteFailed, std::string(*refusal)};
  }
  if (placement.result == Placement::Result::Failed) {
    return {Printing::Result::WriteFailed,
            std::string(kPdfWriteFailedPrefix) + osErrorText(placement.systemError)};
  }
  return {};
}

// Refuses, before anything is printed, a place the finished file could never go to.
std::optional<std::string> refusedTarget(const std::string& target,
                                         const OpenDocumentTest& isOpenDocument) {
  const TargetFacts facts = inspectTarget(target);
  if (facts.kind == TargetKind::Link) return std::string(kPdfTargetIsLink);
  if (facts.kind == TargetKind::Other) {
    if (facts.systemError != 0) {
      return std::string(kPdfWriteFailedPrefix) + osErrorText(facts.systemError);
    }
    return std::string(kPdfTargetNotRegular);
  }
  if (facts.kind == TargetKind::RegularFile && isOpenDocument && isOpenDocument(facts.identity)) {
    return std::string(kPdfTargetIsOpenDocument);
  }
  return std::nullopt;
}

}  // namespace

bool isBlankText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!isWhiteSpace(c)) return false;
    i += length;
  }
  return true;
}

bool hasPdfExtension(std::string_view path) {
  // The system would stop at the NUL, so the name checked would not be the file written.
  if (path.find('\0') != std::string_view::npos) return false;
  const std::string_view name = lastPathComponent(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return name.substr(dot + 1) == "pdf";
}

std::string fileUrlForPath(std::string_view absolutePath) {
  std::string path(absolutePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.rfind("//?/", 0) == 0) path.erase(0, 4);
  // A POSIX path brings its own leading slash; a drive path gets the URL's third one.
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file:///";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreservedUrlByte(byte)) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

std::string withoutRefreshAndLinks(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  size_t copied = 0;
  size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    const bool isMeta = opensTag(html, at, "meta");
    const bool isLink = opensTag(html, at, "link");
    if (!isMeta && !isLink) {
      ++at;
      continue;
    }
    const size_t end = tagEnd(html, at);
    // An unclosed tag takes the rest of the document with it, as the parser would.
    const size_t stop = end == std::string_view::npos ? html.size() : end;
    if (isLink || isRefreshMeta(html.substr(at, stop - at))) {
      out.append(html.substr(copied, at - copied));
      copied = stop;
    }
    at = stop;
  }
  out.append(html.substr(copied));
  return out;
}

std::string withInertPolicy(std::string_view html) {
  // After the document type, never before it: anything ahead of it would put the browser
  // into quirks mode and change the layout.
  size_t start = 0;
  if (html.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start < html.size() && (html[start] == ' ' || html[start] == '\t' || html[start] == '\n' ||
                                 html[start] == '\r' || html[start] == '\f')) {
    ++start;
  }
  size_t at = 0;
  if (startsWithNoCase(html.substr(start), "<!doctype")) {
    const size_t close = html.find('>', start);
    if (close != std::string_view::npos) at = close + 1;
  }
  std::string out;
  out.reserve(html.size() + kInertPolicyMeta.size());
  out.append(html.substr(0, at));
  out.append(kInertPolicyMeta);
  out.append(html.substr(at));
  return out;
}

std::vector<std::string> pdfBrowserArguments(const std::string& outputPath,
                                             const std::string& profileFolder,
                                             const std::string& fileUrl, bool asAdministrator) {
  std::vector<std::string> args = {"--headless=new", "--disable-gpu", "--no-pdf-header-footer",
                                   "--run-all-compositor-stages-before-draw"};
  // Chromium refuses to start its sandbox as root; for anyone else the sandbox stays on.
  if (asAdministrator) args.emplace_back("--no-sandbox");
  // A profile of its own, so a running browser of the user's is neither joined nor touched.
  args.push_back("--user-data-dir=" + profileFolder);
  args.push_back("--print-to-pdf=" + outputPath);
  args.push_back(fileUrl);
  return args;
}

Outcome exportMarkdownPdf(const std::string& html, const std::string& outputPath,
                          const OpenDocumentTest& isOpenDocument,
                          std::chrono::milliseconds timeLimit) {
  if (!PdfExportGuard::tryAcquire()) return Outcome::failure(std::string(kPdfExportBusy));
  struct Release {
    ~Release() { PdfExportGuard::release(); }
  } release;

  if (isBlankText(html)) return Outcome::failure(std::string(kPdfExportEmpty));
  // A .pdf name is never one of the Markdown extensions, so no document is taken by name.
  if (!hasPdfExtension(outputPath)) return Outcome::failure(std::string(kPdfOutputNotPdf));
  const std::filesystem::path parent = std::filesystem::path(outputPath).parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
      return Outcome::failure(std::string(kPdfCreateFolderFailedPrefix) +
                              osErrorText(error.value()));
    }
  }
  if (auto refusal = refusedTarget(outputPath, isOpenDocument)) {
    return Outcome::failure(std::move(*refusal));
  }
  const std::optional<std::string> browser = findPdfBrowser();
  if (!browser) return Outcome::failure(std::string(kPdfNoBrowser));

  const Printing printing = printHtml(*browser, html, outputPath, isOpenDocument, timeLimit);
  switch (printing.result) {
    case Printing::Result::Printed:
      return Outcome::success(nullptr);
    case Printing::Result::TempFileFailed:
      return Outcome::failure(std::string(kPdfWriteTempFailedPrefix) + printing.detail);
    case Printing::Result::PrintFailed:
    case Printing::Result::WriteFailed:
      break;
  }
  return Outcome::failure(printing.detail);
}

int runPdfSelftest(std::FILE* out, std::FILE* err) {
  const auto fail = [err](std::string_view what, std::string_view detail) {
    std::string line = "lorvane: --selftest-pdf: " + std::string(what);
    if (!detail.empty()) line += ": " + std::string(detail);
    line += '\n';
    std::fputs(line.c_str(), err);
    return 1;
  };
  const std::optional<std::string> browser = findPdfBrowser();
  if (!browser) return fail(kSelftestNoBrowser, {});
  const std::string output = joinPath(systemTempFolder(), kSelftestOutputName);
  // The temporary folder is shared: the browser writes into a file that is surely ours, never
  // through a link someone left under that name.
  if (int error = claimOwnFile(output); error != 0) {
    return fail(kSelftestOutputTaken, output + ": " + osErrorText(error));
  }
  const Printing printing = printHtml(*browser, kSelftestPage, output, {}, kPdfBrowserTimeLimit);
  switch (printing.result) {
    case Printing::Result::Printed:
      break;
    case Printing::Result::TempFileFailed:
      return fail(kSelftestWriteTemp, printing.detail);
    case Printing::Result::PrintFailed:
    case Printing::Result::WriteFailed:
      return fail(kSelftestPrintFailed, printing.detail);
  }
  std::fprintf(out, "OK: %s\n", output.c_str());
  std::fflush(out);
  return 0;
}

}  // namespace lorvane
