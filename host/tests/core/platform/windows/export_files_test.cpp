/*
 * Exercises the file side of a PDF export on real files in a scratch tree: making and removing a
 * private folder, writing and claiming files, turning a path into a URL, and finding a browser.
 * Calls that fail answer with a system error code, where 0 means success. Folder and file names
 * hold spaces and Chinese characters, so the conversion between narrow and wide text is tested
 * along the way.
 */
#include "core/platform/export_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "core/fs/file_kind.h"
#include "core/pdf_export/pdf_export.h"
#include "core/platform/os_error.h"
#include "core/platform/windows/wide_text.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::fsPath;
using testing_support::ScratchTree;

// An environment variable set for one test and put back afterwards.
class ScopedEnvironment {
 public:
  // On success the call returns the length without the terminator, and 0 is taken as "not set".
  // The old value must be read before the new one replaces it.
  ScopedEnvironment(const wchar_t* name, const std::string& value) : name_(name) {
    wchar_t old[32768];
    const DWORD length = ::GetEnvironmentVariableW(name, old, 32768);
    if (length > 0 && length < 32768) old_ = std::wstring(old, length);
    had_ = length > 0;
    ::SetEnvironmentVariableW(name, widened(value).c_str());
  }
  // A null value removes the variable, which differs from leaving it set to an empty text.
  ~ScopedEnvironment() { ::SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const wchar_t* name_;
  std::wstring old_;
  bool had_ = false;
};

TEST(WindowsExportFiles, APrivateFolderTakesExclusiveFilesAndGoesWithEverythingInIt) {
  ScratchTree tree;
  const PrivateFolder folder = makePrivateFolder(tree.path("临时 folder"), "lorvane-export-");
  // The parent must exist: nothing is made on the way.
  EXPECT_TRUE(folder.path.empty());
  EXPECT_NE(folder.systemError, 0);

  tree.folder("临时 folder");
  PrivateFolder made = makePrivateFolder(tree.path("临时 folder"), "lorvane-export-");
  ASSERT_FALSE(made.path.empty()) << osErrorText(made.systemError);
  // Only the start of the name is fixed. The rest is chosen by the call, and the same arguments
  // give another folder the next time.
  EXPECT_EQ(made.path.rfind(tree.path("临时 folder") + "\\lorvane-export-", 0), 0u) << made.path;
  EXPECT_TRUE(isFolder(made.path));
  EXPECT_NE(makePrivateFolder(tree.path("临时 folder"), "lorvane-export-").path, made.path);

  const std::string html = made.path + "\\页面.html";
  EXPECT_EQ(writeNewFile(html, "<p>一</p>"), 0);
  // An existing name is refused, never overwritten.
  EXPECT_EQ(writeNewFile(html, "<p>二</p>"), ERROR_FILE_EXISTS);
  std::ifstream in(fsPath(html), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<p>一</p>");
  // Windows can refuse to delete a file that is still open, so the stream is closed before the
  // folder is removed.
  in.close();

  tree.file("临时 folder/keep.txt", "outside the private folder");
  // A file one level further down shows that the removal goes through sub-folders, while keep.txt,
  // beside the private folder, shows that it stays inside.
  tree.file(std::string("临时 folder/") + testing_support::pathText(fsPath(made.path).filename()) +
                "/sub/deep.txt",
            "x");
  // Its lock is let go first, as the export does: a held lock file cannot be removed here.
  made.lock = FolderLock();
  removeFolderTree(made.path);
  EXPECT_FALSE(pathExists(made.path));
  EXPECT_TRUE(isRegularFile(tree.path("临时 folder/keep.txt")));
}

TEST(WindowsExportFiles, AnOwnFileIsClaimedAfreshAndAFolderInItsPlaceIsRefused) {
  ScratchTree tree;
  const std::string output = tree.file("selftest.pdf", "left from an earlier run");
  // Unlike writeNewFile, this accepts an existing file and leaves it empty.
  EXPECT_EQ(claimOwnFile(output), 0);
  EXPECT_EQ(std::filesystem::file_size(fsPath(output)), 0u);
  const std::string folder = tree.folder("taken.pdf");
  EXPECT_EQ(claimOwnFile(folder), ERROR_FILE_EXISTS);
  EXPECT_TRUE(isFolder(folder));
}

TEST(WindowsExportFiles, AResolvedPathIsAbsoluteAndItsUrlLosesTheExtendedPrefix) {
  ScratchTree tree;
  const std::string file = tree.file("a b/中.html", "x");
  // The mixed slashes and the `..` must be gone from the result, which then carries the extended
  // prefix.
  const std::optional<std::string> resolved = resolvedPath(tree.root() + "/a b/../a b/中.html");
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->rfind("\\\\?\\", 0), 0u) << *resolved;
  const std::string url = fileUrlForPath(*resolved);
  EXPECT_EQ(url.rfind("file:///C:/", 0), 0u) << url;
  // The space becomes %20 and 中 its three UTF-8 bytes, each percent-encoded.
  EXPECT_NE(url.find("/a%20b/%E4%B8%AD.html"), std::string::npos) << url;
  EXPECT_FALSE(resolvedPath(tree.path("missing.html")).has_value());
}

TEST(WindowsExportFiles, ChromeUnderLocalAppDataIsFoundWhenNoEdgeIsInstalled) {
  // An installed browser could be found before the one planted below, so the test only means
  // something on a machine without any.
  if (findPdfBrowser().has_value())
    GTEST_SKIP() << "a browser is installed here: " << *findPdfBrowser();
  ScratchTree tree;
  // This has to precede pdfBrowserCandidates, whose last entry is built from the variable.
  const ScopedEnvironment local(L"LOCALAPPDATA", tree.root());
  const std::vector<std::string> candidates = pdfBrowserCandidates();
  ASSERT_EQ(candidates.size(), 7u);
  EXPECT_EQ(candidates.back(), tree.root() + "\\Google/Chrome/Application/chrome.exe");
  // Two bytes are enough: the file is found by its path, without being run.
  tree.file("Google/Chrome/Application/chrome.exe", "MZ");
  EXPECT_EQ(findPdfBrowser(), candidates.back());
}

}  // namespace
}  // namespace lorvane
