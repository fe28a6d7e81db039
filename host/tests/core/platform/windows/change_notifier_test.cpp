#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "core/platform/os_error.h"
#include "core/platform/windows/wide_text.h"
#include "core/watch/fs_notifier.h"
#include "core/watch/recorders.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::ChangeRecorder;
using testing_support::fsPath;
using testing_support::ScratchTree;
namespace fs = std::filesystem;

std::unique_ptr<FsNotifier> startWith(ChangeRecorder& recorder) {
  FsNotifierStart start = startFsNotifier(recorder.handler());
  EXPECT_TRUE(start.notifier) << start.error;
  return std::move(start.notifier);
}

void append(const std::string& path, const char* text) {
  std::ofstream(fsPath(path), std::ios::app) << text;
}

// Wine reports itself through an export of its ntdll that Windows does not have.
bool runningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(WindowsNotifier, ARecursiveWatchReportsEverythingBelowUnderTheRootsOwnText) {
  ScratchTree tree;
  ScratchTree outside;
  tree.folder("root");
  outside.file("incoming/sub/old.txt");
  // The root as the page may send it, with forward slashes; what the system reports below it
  // is joined on with backslashes.
  const std::string root = tree.root() + "/root";
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(root, WatchScope::Recursive), std::nullopt);
  EXPECT_EQ(notifier->systemWatchCount(), 1u);

  tree.file("root/a/x.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "\\a"));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "\\a\\x.md"));
  fs::remove(fsPath(tree.path("root/a/x.md")));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Removed, root + "\\a\\x.md"));

  fs::rename(fsPath(tree.path("root/a")), fsPath(tree.path("root/b")));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedName, root + "\\a"));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedName, root + "\\b"));

  // Moved in from outside the tree, a folder is new to the watch: the system says "added".
  fs::rename(fsPath(outside.path("incoming")), fsPath(tree.path("root/c")));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "\\c"));
  EXPECT_EQ(notifier->systemWatchCount(), 1u);
}

TEST(WindowsNotifier, FoldersRenamedOrMovedInAreWatchedUnderTheirNewPlace) {
  // Wine 8 keeps watching a renamed sub-folder under its old name (a file removed from
  // root\b after the rename a -> b is reported as root\a\x.md) and does not watch inside a
  // folder moved in from outside (nothing is reported for root\c\sub\z.md). Windows watches
  // the subtree itself, so both are reported where they are.
  if (runningUnderWine()) {
    GTEST_SKIP() << "known to differ under Wine: its recursive watch follows sub-folders by "
                    "their old paths";
  }
  ScratchTree tree;
  ScratchTree outside;
  tree.file("root/a/x.md");
  outside.file("incoming/sub/old.txt");
  const std::string root = tree.path("root");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(root, WatchScope::Recursive), std::nullopt);
  fs::rename(fsPath(tree.path("root/a")), fsPath(tree.path("root/b")));
  fs::remove(fsPath(tree.path("root/b/x.md")));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Removed, root + "\\b\\x.md"));
  fs::rename(fsPath(outside.path("incoming")), fsPath(tree.path("root/c")));
  tree.file("root/c/sub/z.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "\\c\\sub\\z.md"));
}

TEST(WindowsNotifier, AFileWatchFollowsTheFileAndIgnoresItsNeighbours) {
  ScratchTree tree;
  const std::string doc = tree.file("doc.md", "v1");
  const std::string other = tree.file("other.md", "v1");
  const std::string next = tree.file("next.md", "v1");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(doc, WatchScope::PathOnly), std::nullopt);
  // A second file of the same folder has its own watch and reports only itself.
  ASSERT_EQ(notifier->watch(next, WatchScope::PathOnly), std::nullopt);
  EXPECT_EQ(notifier->systemWatchCount(), 2u);

  append(other, "neighbour");
  append(doc, "v2");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedUnspecified, doc));
  append(next, "v2");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedUnspecified, next));
  EXPECT_FALSE(recorder.anyPath([&](const std::string& path) { return path == other; }));

  // An editor's save: a new file renamed over the document. The watch followed the old file,
  // which is gone; what now has its name is another file.
  const std::string saved = tree.file("doc.md.tmp", "v3");
  ASSERT_TRUE(::MoveFileExW(fsPath(saved).c_str(), fsPath(doc).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Removed, doc) ||
              recorder.waitFor(FsChangeKind::ModifiedName, doc));
  EXPECT_FALSE(recorder.anyPath([&](const std::string& path) { return path == saved; }));
}

TEST(WindowsNotifier, WatchingWhatIsMissingFailsWithTheSystemText) {
  ScratchTree tree;
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  const std::optional<std::string> error =
      notifier->watch(tree.path("missing/doc.md"), WatchScope::PathOnly);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, osErrorText(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(notifier->watch(tree.path("gone.md"), WatchScope::PathOnly),
            osErrorText(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(notifier->systemWatchCount(), 0u);
  EXPECT_TRUE(notifier->isRunning());
}

}  // namespace
}  // namespace lorvane
