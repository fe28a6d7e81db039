#include "core/pdf_export/pdf_export.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "core/command/opened_documents.h"
#include "core/pdf_export/pdf_export_messages.h"
#include "core/platform/export_files.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::ScratchTree;
using namespace std::chrono_literals;

// Helpers of the POSIX-only engine tests further down.
#ifndef _WIN32
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

#endif  // _WIN32

TEST(PdfExportPieces, BlankTextIsUnicodeWhiteSpaceOnly) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},           {" \t\r\n\v\f", true}, {"\u3000\u00A0\u2028\u205F\u0085", true},
      {" \u3000x ", false}, {"\u200B", false},    // a zero-width space is not white space
      {"<p></p>", false},   {"\xE3\x80", false},  // a cut-off sequence is content, not space
  };
  for (const auto& [text, blank] : cases) EXPECT_EQ(isBlankText(text), blank) << text;
}

TEST(PdfExportPieces, OnlyALowerCasePdfExtensionIsAccepted) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/out/report.pdf", true},  {"report.pdf", true},
      {"/a.b/c.pdf", true},       {"/out/report.PDF", false},
      {"/out/report.Pdf", false}, {"/out/report.pdf.txt", false},
      {"/out/report", false},     {"/out/.pdf", false},
      {"/out.pdf/report", false}, {"", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(hasPdfExtension(path), ok) << path;
}

TEST(PdfExportPieces, FileUrlsEscapeEverythingButTheUnreservedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/tmp/x.html", "file:///tmp/x.html"},
      {"/tmp/a b/x.html", "file:///tmp/a%20b/x.html"},
      {"/tmp/中文/x.html", "file:///tmp/%E4%B8%AD%E6%96%87/x.html"},
      {"/tmp/a#b?c%d&e+f/x~_-.html", "file:///tmp/a%23b%3Fc%25d%26e%2Bf/x~_-.html"},
      {"C:\\Users\\me\\AppData\\Local\\Temp\\x.html",
       "file:///C:/Users/me/AppData/Local/Temp/x.html"},
      {"\\\\?\\C:\\Temp\\x.html", "file:///C:/Temp/x.html"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(fileUrlForPath(path), url) << path;
}

TEST(PdfExportPieces, TheInertPolicyFollowsTheDocumentTypeAndOtherwiseLeads) {
  const std::string meta = withInertPolicy("");
  ASSERT_NE(meta.find("script-src 'none'"), std::string::npos);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<!DOCTYPE html>\n<html>", "<!DOCTYPE html>" + meta + "\n<html>"},
      {"\xEF\xBB\xBF  <!doctype HTML><p>", "\xEF\xBB\xBF  <!doctype HTML>" + meta + "<p>"},
      {"<p>no type</p>", meta + "<p>no type</p>"},
      {"<!-- c --><!DOCTYPE html>", meta + "<!-- c --><!DOCTYPE html>"},
      {"<!DOCTYPE", meta + "<!DOCTYPE"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(withInertPolicy(html), expected) << html;
}

TEST(PdfExportPieces, TheBrowserArgumentsAreFixedAndTheSandboxGoesOnlyForRoot) {
  const std::vector<std::string> common = {"--headless=new", "--disable-gpu",
                                           "--no-pdf-header-footer",
                                           "--run-all-compositor-stages-before-draw"};
  std::vector<std::string> user = common;
  user.insert(user.end(), {"--user-data-dir=/s/profile", "--print-to-pdf=/o/a b.pdf", "file:///x"});
  std::vector<std::string> root = common;
  root.insert(root.end(), {"--no-sandbox", "--user-data-dir=/s/profile",
                           "--print-to-pdf=/o/a b.pdf", "file:///x"});
  EXPECT_EQ(pdfBrowserArguments("/o/a b.pdf", "/s/profile", "file:///x", false), user);
  EXPECT_EQ(pdfBrowserArguments("/o/a b.pdf", "/s/profile", "file:///x", true), root);
}

#ifndef _WIN32
// POSIX only: the stand-in browsers are shell scripts found on PATH, and the kill at the bound
// is read back from /proc. The Windows run of a child process is tested in platform/windows.

// A scratch PATH and temporary folder; the stand-in browser is a shell script on that PATH,
// named like a browser that comes before Chromium, and stands in only for the failures a
// real browser cannot be made to show.
class PdfExportEngineTest : public testing::Test {
 protected:
  PdfExportEngineTest()
      : bin_(tree_.folder("bin")),
        tmp_(tree_.folder("tmp 临时")),
        // The stand-in's own tools stay reachable; it comes first by its browser name.
        path_("PATH", bin_ + ":/usr/bin:/bin"),
        tmpdir_("TMPDIR", tmp_) {}

  // Installs a stand-in: `$out` is the PDF path, `$profile` the profile folder; its arguments
  // go to args.log and the HTML it was handed to handed.html.
  void standIn(const std::string& body, const std::string& name = "google-chrome") {
    const std::string script =
        "#!/bin/sh\n"
        "for a in \"$@\"; do case \"$a\" in\n"
        "  --print-to-pdf=*) out=\"${a#--print-to-pdf=}\";;\n"
        "  --user-data-dir=*) profile=\"${a#--user-data-dir=}\";;\n"
        "esac; done\n"
        "printf '%s\\n' \"$@\" > '" +
        tree_.path("args.log") +
        "'\n"
        "printf '%s' \"$TMPDIR\" > '" +
        tree_.path("tmpdir.log") +
        "'\n"
        "cat \"$(dirname \"$profile\")\"/*.html > '" +
        tree_.path("handed.html") + "'\n" + body + "\n";
    const std::string file = tree_.file("bin/" + name, script);
    ::chmod(file.c_str(), 0755);
  }

  // What is left in the temporary folder (the scratch folder must be gone after every run).
  std::vector<std::string> leftInTemp() const { return testing_support::enumerationOrder(tmp_); }

  std::string out(const std::string& relative = "out/a.pdf") const { return tree_.path(relative); }

  ScratchTree tree_;
  std::string bin_;
  std::string tmp_;
  ScopedEnv path_;
  ScopedEnv tmpdir_;
};

TEST(PdfExportPieces, RefreshMetasAndLinksGoInEverySpellingAndOtherTagsStay) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<meta http-equiv=\"refresh\" content=\"0;url=http://x/\"><p>a</p>", "<p>a</p>"},
      {"<META HTTP-EQUIV='Refresh' CONTENT='0'>b", "b"},
      {"<meta content=0 http-equiv = refresh >c", "c"},
      {"<meta\nhttp-equiv=\" refresh\"/>d", "d"},
      {"<meta charset=\"utf-8\" title=\"a>b\" http-equiv=refresh>e", "e"},
      {"x<meta http-equiv=refresh", "x"},
      {"<meta charset=\"utf-8\"><p>keep</p>", "<meta charset=\"utf-8\"><p>keep</p>"},
      {"<meta http-equiv=\"content-type\" content=\"text/html\">",
       "<meta http-equiv=\"content-type\" content=\"text/html\">"},
      {"<metadata http-equiv=refresh>", "<metadata http-equiv=refresh>"},
      {"<link rel=prefetch href=\"http://x/\"><LINK REL='stylesheet' href=a.css/>f", "f"},
      {"<link>g<linked>", "g<linked>"},
      {"<p>&lt;meta http-equiv=refresh&gt;</p>", "<p>&lt;meta http-equiv=refresh&gt;</p>"},
  };
  for (const auto& [html, expected] : cases) {
    EXPECT_EQ(withoutRefreshAndLinks(html), expected) << html;
  }
}

TEST_F(PdfExportEngineTest, PrintsThroughTheBrowserWithItsArgumentsAndTheDocumentMadeInert) {
  standIn("head -c 64 /dev/zero > \"$out\"");
  const std::string html = "<!DOCTYPE html><p>中文</p>";
  const Outcome outcome = exportMarkdownPdf(html, out("new/folders/a b.pdf"), {});
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_TRUE(outcome.value().is_null());
  EXPECT_EQ(std::filesystem::file_size(out("new/folders/a b.pdf")), 64u);

  const std::vector<std::string> args = lines(readFile(tree_.path("args.log")));
  ASSERT_GE(args.size(), 7u);
  const std::string profileArg = args[args.size() - 3];
  const std::string scratch =
      profileArg.substr(std::string("--user-data-dir=").size(),
                        profileArg.size() - 16 - std::string("/profile").size());
  // The browser prints into the scratch folder; only the host writes the chosen file.
  EXPECT_EQ(args, pdfBrowserArguments(scratch + "/printed.pdf", scratch + "/profile", args.back(),
                                      ::geteuid() == 0));
  // The scratch folder sits in the temporary folder, whose space and CJK letters are escaped.
  const std::string tempUrl = fileUrlForPath(*resolvedPath(tmp_));
  EXPECT_EQ(args.back().rfind(tempUrl + "/lorvane-export-", 0), 0u) << args.back();
  EXPECT_NE(tempUrl.find("%20%E4%B8%B4%E6%97%B6"), std::string::npos) << tempUrl;
  EXPECT_EQ(args.back().substr(args.back().size() - 5), ".html");
  EXPECT_EQ(readFile(tree_.path("handed.html")), withInertPolicy(html));
  // The browser's own temporary files go where the scratch folder goes.
  EXPECT_EQ(readFile(tree_.path("tmpdir.log")), scratch);
  EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(PdfExportEngineTest, RefusesBadRequestsBeforeLookingForABrowser) {
  standIn("head -c 64 /dev/zero > \"$out\"");
  tree_.file("a file", "x");
  struct Case {
    std::string html;
    std::string output;
    std::string message;
  };
  const std::vector<Case> cases = {
      {" \t\r\n\u3000", out(), "导出内容为空"},
      {"", out(), "导出内容为空"},
      {"<p>x</p>", out("a.PDF"), "输出路径必须是 .pdf 文件"},
      {"<p>x</p>", out("a.pdf.txt"), "输出路径必须是 .pdf 文件"},
      {"<p>x</p>", out("a"), "输出路径必须是 .pdf 文件"},
      {"<p>x</p>", out("a file/sub/a.pdf"), "无法创建目录: Not a directory (os error 20)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exportMarkdownPdf(c.html, c.output, {}).error(), c.message) << c.output;
    EXPECT_FALSE(std::filesystem::exists(tree_.path("args.log"))) << "the browser ran";
  }
  // Each refusal let go of the engine.
  EXPECT_TRUE(exportMarkdownPdf("<p>x</p>", out(), {}).ok());
}

// The places an export must never write: each case leaves the document byte-identical, the
// chosen place as it was and nothing of the export behind, and names the writing.
TEST_F(PdfExportEngineTest, NeverWritesThroughALinkOntoAnOpenDocumentOrIntoAnythingButAFile) {
  standIn("printf '%%PDF-1.4 %064d' 0 > \"$out\"");
  const std::string document = tree_.file("docs/open.md", "# 原文\n");
  const std::string pdfNamedDocument = tree_.file("docs/read-as-text.pdf", "plain text\n");
  tree_.folder("docs/folder.pdf");
  std::filesystem::create_symlink(document, tree_.path("docs/open-link.pdf"));
  std::filesystem::create_symlink("missing.md", tree_.path("docs/dangling.pdf"));
  OpenedDocuments opened;
  opened.remember(document);
  opened.remember(pdfNamedDocument);
  const OpenDocumentTest isOpen = [&](const FileIdentity& id) { return opened.contains(id); };
  struct Case {
    std::string output;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"docs/open-link.pdf", "无法写入 PDF 文件: 该位置是一个符号链接，导出不会经由链接写入"},
      {"docs/dangling.pdf", "无法写入 PDF 文件: 该位置是一个符号链接，导出不会经由链接写入"},
      {"docs/read-as-text.pdf", "无法写入 PDF 文件: 该文件是已打开的文档"},
      {"docs/folder.pdf", "无法写入 PDF 文件: 该位置不是普通文件"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out(c.output), isOpen).error(), c.message) << c.output;
    EXPECT_FALSE(std::filesystem::exists(tree_.path("args.log"))) << "printed for " << c.output;
  }
  // A link put at the place while the browser prints is found when the file is placed.
  standIn("ln -s '" + document + "' '" + out("docs/late-link.pdf") +
          "'\nprintf '%%PDF-1.4 %064d' 0 > \"$out\"");
  EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out("docs/late-link.pdf"), isOpen).error(),
            "无法写入 PDF 文件: 该位置是一个符号链接，导出不会经由链接写入");
  EXPECT_EQ(readFile(document), "# 原文\n");
  EXPECT_EQ(readFile(pdfNamedDocument), "plain text\n");
  EXPECT_EQ(testing_support::enumerationOrder(tree_.path("docs")).size(), 6u)
      << "a scratch copy was left beside the target";
  EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(PdfExportEngineTest, AddsOrReplacesWholeFilesAndNamesAFailureToWrite) {
  standIn("printf '%%PDF-1.4 %064d' 0 > \"$out\"");
  const std::string expected = "%PDF-1.4 " + std::string(64, '0');
  tree_.file("out/a.pdf",
             "an older export, longer than the new one will be " + std::string(100, 'x'));
  const std::string hardLink = tree_.path("out/other-name.pdf");
  std::filesystem::create_hard_link(out(), hardLink);
  ASSERT_TRUE(exportMarkdownPdf("<p>x</p>", out(), {}).ok());
  EXPECT_EQ(readFile(out()), expected);
  // Replaced as a whole new file: another name of the old one keeps the old bytes.
  EXPECT_NE(readFile(hardLink), expected);
  ASSERT_TRUE(exportMarkdownPdf("<p>x</p>", out("out/b.pdf"), {}).ok());
  EXPECT_EQ(readFile(out("out/b.pdf")), expected);
  EXPECT_EQ(testing_support::enumerationOrder(tree_.path("out")).size(), 3u);

  if (::geteuid() != 0) {  // root writes anywhere
    const std::string locked = tree_.folder("locked");
    ::chmod(locked.c_str(), 0555);
    EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out("locked/a.pdf"), {}).error(),
              "无法写入 PDF 文件: Permission denied (os error 13)");
    ::chmod(locked.c_str(), 0755);
    EXPECT_TRUE(testing_support::enumerationOrder(locked).empty());
  }
  EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(PdfExportEngineTest, ReportsHowTheBrowserFailed) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"printf 'bad flag\\n' >&2; exit 21", "PDF 导出失败（退出码 21）：bad flag\n"},
      {"printf '\\377 oops' >&2; exit 3", "PDF 导出失败（退出码 3）：\uFFFD oops"},
      {"printf ' \\n\\t' >&2; exit 21", "PDF 导出失败（退出码 21）"},
      {"kill -9 $$", "PDF 导出失败（退出码 137）"},
      {"exit 0", "无法读取 PDF 文件: No such file or directory (os error 2)"},
      {"head -c 63 /dev/zero > \"$out\"", "生成的 PDF 文件无效"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(out());
    standIn(c.script);
    EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out(), {}).error(), c.message) << c.script;
    EXPECT_TRUE(leftInTemp().empty()) << c.script;
  }
  // Nothing but a whole PDF reaches the chosen place.
  EXPECT_FALSE(std::filesystem::exists(out()));
}

TEST_F(PdfExportEngineTest, ABrowserThatCannotStartIsReported) {
  const std::string file = tree_.file("bin/google-chrome", std::string("\x7f"
                                                                       "ELF garbage",
                                                                       12));
  ::chmod(file.c_str(), 0755);
  EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out(), {}).error(),
            "启动浏览器导出失败: Exec format error (os error 8)");
  EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(PdfExportEngineTest, ABrowserThatNeverEndsIsKilledWithItsHelpersAtTheBound) {
  // A bound of a few seconds lets even a loaded machine get through the stand-in's first lines.
  standIn("sleep 600 & echo $! > '" + tree_.path("helper.pid") + "'\nsleep 600");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(exportMarkdownPdf("<p>x</p>", out(), {}, 4000ms).error(),
            "PDF 导出超时：浏览器 4 秒内没有完成打印，已被终止");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
  EXPECT_TRUE(leftInTemp().empty());
  // The helper it left behind went with it (gone, or a zombie waiting for its new parent).
  const std::vector<std::string> pid = lines(readFile(tree_.path("helper.pid")));
  ASSERT_EQ(pid.size(), 1u) << "the stand-in did not get to start its helper";
  // A killed process runs until the kernel next schedules it; on a busy machine that can be
  // a moment after the kill, so give it a few seconds to die.
  std::string stat = readFile("/proc/" + pid[0] + "/stat");
  for (int i = 0; i < 100 && !stat.empty() && stat.find(") Z ") == std::string::npos; ++i) {
    std::this_thread::sleep_for(50ms);
    stat = readFile("/proc/" + pid[0] + "/stat");
  }
  if (!stat.empty()) {
    EXPECT_NE(stat.find(") Z "), std::string::npos) << stat;
  }
  // And the engine is free again.
  standIn("head -c 64 /dev/zero > \"$out\"");
  EXPECT_TRUE(exportMarkdownPdf("<p>x</p>", out(), {}).ok());
}

TEST_F(PdfExportEngineTest, OnlyOneExportRunsAtATime) {
  const std::string started = tree_.path("started");
  const std::string go = tree_.path("go");
  standIn("touch '" + started + "'\nwhile [ ! -e '" + go + "' ]; do sleep 0.02; done\n" +
          "head -c 64 /dev/zero > \"$out\"");
  std::optional<Outcome> first;
  std::thread running([&] { first = exportMarkdownPdf("<p>one</p>", out("one.pdf"), {}); });
  for (int i = 0; i < 3000 && !std::filesystem::exists(started); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  if (!std::filesystem::exists(started)) {
    tree_.file("go");
    running.join();
    FAIL() << "the stand-in never started: " << (first ? first->error() : "");
  }

  EXPECT_EQ(exportMarkdownPdf("<p>two</p>", out("two.pdf"), {}).error(), "已有 PDF 导出任务进行中");
  // A refused request must not free the engine the running one holds.
  EXPECT_EQ(exportMarkdownPdf("   ", out("two.pdf"), {}).error(), "已有 PDF 导出任务进行中");
  tree_.file("go");
  running.join();
  ASSERT_TRUE(first && first->ok()) << (first ? first->error() : "no answer");
  EXPECT_FALSE(std::filesystem::exists(out("two.pdf")));

  std::filesystem::remove(started);
  EXPECT_TRUE(exportMarkdownPdf("<p>three</p>", out("three.pdf"), {}).ok());
}

#if !defined(_WIN32)
TEST(PdfExportMessages, TheNoBrowserMessageTellsALinuxUserToInstallChromium) {
  const std::string message(kPdfNoBrowser);
  EXPECT_NE(message.find("Chromium"), std::string::npos);
  EXPECT_NE(message.find("apt install chromium"), std::string::npos);
  EXPECT_EQ(message.find("Windows"), std::string::npos);
}
#endif

TEST_F(PdfExportEngineTest, EdgeComesBeforeChromeAndChromeBeforeChromium) {
  const auto install = [&](const std::string& name, mode_t mode = 0755) {
    const std::string file = tree_.file("bin/" + name, "#!/bin/sh\n");
    ::chmod(file.c_str(), mode);
  };
  install("chromium");
  EXPECT_EQ(findPdfBrowser(), bin_ + "/chromium");
  install("google-chrome");
  EXPECT_EQ(findPdfBrowser(), bin_ + "/google-chrome");
  install("microsoft-edge");
  EXPECT_EQ(findPdfBrowser(), bin_ + "/microsoft-edge");
  install("microsoft-edge-stable", 0644);    // not runnable: passed over
  tree_.folder("bin/google-chrome-stable");  // a folder: passed over
  EXPECT_EQ(findPdfBrowser(), bin_ + "/microsoft-edge");

  // Each browser's install folder follows its names on PATH.
  const std::vector<std::string> candidates = pdfBrowserCandidates();
  const auto at = [&](const std::string& path) {
    return std::find(candidates.begin(), candidates.end(), path) - candidates.begin();
  };
  EXPECT_LT(at(bin_ + "/microsoft-edge"), at("/opt/microsoft/msedge/msedge"));
  EXPECT_LT(at("/opt/microsoft/msedge/msedge"), at(bin_ + "/google-chrome"));
  EXPECT_LT(at("/opt/google/chrome/chrome"), at(bin_ + "/chromium"));
  EXPECT_LT(at(bin_ + "/chromium"), at("/usr/lib/chromium/chromium"));
  EXPECT_EQ(candidates.back(), "/usr/lib/chromium/chromium");
}

#endif  // _WIN32

}  // namespace
}  // namespace lorvane
