/*
 * Checks the file system notifier against real folders: a test builds a ScratchTree, starts a
 * notifier that feeds a ChangeRecorder, sets a watch, changes the disk and waits for the notice
 * that should follow. Notices arrive from a reader thread, so expected ones are waited for, and
 * the absence of others is checked only after a later change has been seen. The recorder is
 * declared before its notifier, so it is destroyed after it. Where the number of kernel watches
 * matters, systemWatchCount shows watches leaked or placed twice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "core/watch/fs_notifier.h"
#include "core/watch/recorders.h"
#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::ChangeRecorder;
using testing_support::OpenFileCeiling;
using testing_support::ScratchTree;
using Made = ScratchTree::Made;
namespace fs = std::filesystem;

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. On failure the start error is printed and the pointer returned is null.
std::unique_ptr<FsNotifier> startWith(ChangeRecorder& recorder) {
  FsNotifierStart start = startFsNotifier(recorder.handler());
  EXPECT_TRUE(start.notifier) << start.error;
  return std::move(start.notifier);
}

// Takes one recursive watch through a folder's whole life, in order: each step relies on the paths
// the one before it left. The renames between the two trees need both on one file system, since
// rename cannot cross from one to another.
TEST(InotifyNotifier, RecursiveWatchFollowsFoldersCreatedMovedInMovedOutAndRemoved) {
  ScratchTree tree;
  ScratchTree outside;
  const std::string root = tree.folder("root");
  // Made before the watch exists, so no creation notice ever tells of "sub"; only walking the tree
  // when it is moved in can find it.
  outside.file("incoming/sub/old.txt");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(root, WatchScope::Recursive), std::nullopt);

  // A new folder is watched at once: a file made in it right away is seen.
  fs::create_directory(root + "/a");
  tree.file("root/a/x.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/a"));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/a/x.md"));

  // A renamed folder reports under its new name.
  fs::rename(root + "/a", root + "/b");
  // A rename is reported twice, once for the old path and once for the new one, both as
  // ModifiedName.
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedName, root + "/a"));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedName, root + "/b"));
  // An inotify watch stays with the folder through a rename, so the path kept for it has to change
  // too; otherwise this file would be reported under root/a.
  tree.file("root/b/y.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/b/y.md"));

  // A tree moved in is watched all the way down.
  fs::rename(outside.path("incoming"), root + "/c");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedName, root + "/c"));
  tree.file("root/c/sub/z.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/c/sub/z.md"));

  // A tree moved out is no longer watched; a later change inside the root flushes the queue.
  fs::rename(root + "/c", outside.path("gone"));
  // The moved folders still exist, and so would their kernel watches unless they were taken away;
  // a watch left on gone/sub would report this file under its old path.
  outside.file("gone/sub/q.md");
  tree.file("root/marker.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/marker.md"));
  EXPECT_FALSE(recorder.anyPath([](const std::string& p) { return p.find("q.md") != p.npos; }));

  fs::remove_all(root + "/b");
  // The file's path carries the folder's new name, so the rename also holds for what was in the
  // folder before it was deleted.
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Removed, root + "/b/y.md"));
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Removed, root + "/b"));
  // Seeing this later file means that the removals before it have been handled, so the count below
  // is settled.
  tree.file("root/marker2.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, root + "/marker2.md"));
  EXPECT_EQ(notifier->systemWatchCount(), 1u);  // the root alone is left
}

// By the time a notice is handled the path may be gone and can no longer be examined, so whether
// it was a folder has to come with the notice or be remembered.
TEST(InotifyNotifier, SaysWhichRemovedOrMovedAwayPathsWereFolders) {
  ScratchTree tree;
  ScratchTree outside;
  const std::string root = tree.folder("root");
  tree.folder("root/empty");
  tree.file("root/full/notes.txt");
  tree.file("root/away/notes.txt");
  tree.file("root/gone.txt");
  tree.file("root/left.md");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(root, WatchScope::Recursive), std::nullopt);

  struct Case {
    std::function<void()> change;
    FsChangeKind kind;
    std::string path;
    bool folder;
  };
  // The cases share one tree and run in order. The third finds nothing left to delete, which
  // remove_all accepts without an error, so its check rests on the notices caused by the second.
  // Moving out of the root counts as ModifiedName, not Removed.
  const Case cases[] = {
      {[&] { fs::remove(root + "/empty"); }, FsChangeKind::Removed, root + "/empty", true},
      {[&] { fs::remove_all(root + "/full"); }, FsChangeKind::Removed, root + "/full", true},
      {[&] { fs::remove_all(root + "/full"); }, FsChangeKind::Removed, root + "/full/notes.txt",
       false},
      {[&] { fs::rename(root + "/away", outside.path("away")); }, FsChangeKind::ModifiedName,
       root + "/away", true},
      {[&] { fs::remove(root + "/gone.txt"); }, FsChangeKind::Removed, root + "/gone.txt", false},
      {[&] { fs::rename(root + "/left.md", outside.path("left.md")); }, FsChangeKind::ModifiedName,
       root + "/left.md", false},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(recorder.waitFor(c.kind, c.path, c.folder)) << c.path;
  }
}

TEST(InotifyNotifier, ContentAndMetadataChangesAreToldApart) {
  ScratchTree tree;
  const std::string root = tree.root();
  const std::string file = tree.file("x.md");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(root, WatchScope::Recursive), std::nullopt);
  tree.file("x.md", "new content");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedData, file));
  // Comes after the write, because it takes write permission from the file. Only the mode changes
  // here, so a content notice would be the wrong kind.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedMetadata, file));
}

// A PathOnly watch is tied to the file that had the name when the watch was set. Replacing that
// file by a rename therefore reads as Removed, even though the name still leads to a file.
TEST(InotifyNotifier, SingleFileWatchFollowsTheFileNotItsName) {
  ScratchTree tree;
  struct Case {
    const char* description;
    std::function<void(const std::string& watched)> act;
    FsChangeKind reported;
  };
  const std::vector<Case> cases{
      {"deleted", [](const std::string& w) { fs::remove(w); }, FsChangeKind::Removed},
      {"another file renamed over it",
       [&](const std::string& w) {
         // The temporary file lies in the same folder, as when an editor saves, so it also serves
         // as a neighbour whose changes must not be reported.
         const std::string temp = w + ".tmp";
         std::ofstream(temp) << "saved by an editor";
         fs::rename(temp, w);
       },
       FsChangeKind::Removed},
      {"renamed away", [](const std::string& w) { fs::rename(w, w + ".bak"); },
       FsChangeKind::ModifiedName},
      {"written", [](const std::string& w) { std::ofstream(w, std::ios::app) << "more"; },
       FsChangeKind::ModifiedData},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].description);
    // A fresh name for each case, since the earlier ones delete, replace or rename their file.
    const std::string name = "doc" + std::to_string(i) + ".md";
    tree.file(name, "text");
    // The reported path is the text as given, never a cleaned-up one.
    const std::string watched = tree.root() + "//" + name;
    // A new recorder and notifier for each case keep notices of the previous file from satisfying
    // or spoiling the checks.
    ChangeRecorder recorder;
    auto notifier = startWith(recorder);
    ASSERT_EQ(notifier->watch(watched, WatchScope::PathOnly), std::nullopt);
    cases[i].act(watched);
    EXPECT_TRUE(recorder.waitFor(cases[i].reported, watched));
    // A file watch never reports its neighbours.
    EXPECT_FALSE(recorder.anyPath([&](const std::string& p) { return p != watched; }));
  }
}

// When the queue is full the kernel drops events, so the single changes are lost. The notifier
// answers with ModifiedUnspecified on the root, which tells the receiver that anything below it
// may have changed.
TEST(InotifyNotifier, AnOverflowingQueueIsReportedAsAChangeOfTheRoot) {
  ScratchTree tree;
  const std::string root = tree.root();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ChangeRecorder recorder;
  auto recordingHandler = recorder.handler();
  // The handler holds up the reader thread until the kernel's queue has overflowed.
  FsNotifierStart start = startFsNotifier([&, released](const FsNotice& notice) {
    // Blocks from the first notice until release is set; after that the wait returns at once and
    // the notices flow on to the recorder.
    released.wait();
    recordingHandler(notice);
  });
  ASSERT_TRUE(start.notifier) << start.error;
  ASSERT_EQ(start.notifier->watch(root, WatchScope::Recursive), std::nullopt);
  std::ifstream queueLimit("/proc/sys/fs/inotify/max_queued_events");
  // Stands if the limit cannot be opened for reading. With 16384 the test makes 20384 files; even
  // after about 2000 events are taken by the reader, some 18384 remain, more than the queue holds.
  int limit = 16384;
  queueLimit >> limit;
  // The reader took up to one buffer of events (about 2000 of these) before it stopped.
  tree.files("", limit + 4000, "txt");
  // Must follow the creation of the files: a reader let go earlier could empty the queue while it
  // fills.
  release.set_value();
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::ModifiedUnspecified, root));
}

TEST(InotifyNotifier, WatchingWhatIsMissingFailsWithTheSystemText) {
  ScratchTree tree;
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  EXPECT_EQ(notifier->watch(tree.path("missing"), WatchScope::Recursive),
            "No such file or directory (os error 2)");
  EXPECT_EQ(notifier->watch(tree.path("missing.md"), WatchScope::PathOnly),
            "No such file or directory (os error 2)");
  // A failed watch leaves nothing behind in the kernel.
  EXPECT_EQ(notifier->systemWatchCount(), 0u);
}

// "up" leads from a/b to the root and "self" leads to a itself, so a walk that followed them would
// find ever longer paths to the same three folders.
TEST(InotifyNotifier, LinksBackIntoTheTreeDoNotMultiplyWatches) {
  ScratchTree tree;
  tree.folder("a/b");
  tree.link("a/b/up", "../..");
  tree.link("a/self", ".");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(tree.root(), WatchScope::Recursive), std::nullopt);
  EXPECT_EQ(notifier->systemWatchCount(), 3u);  // root, a, a/b
}

TEST(InotifyNotifier, RecursiveWatchNeverFollowsLinksToFolders) {
  ScratchTree tree;
  ScratchTree outside;
  tree.folder("inside/sub");
  outside.folder("big/a");
  outside.folder("big/b");
  tree.link("out", outside.path("big"));
  tree.link("inside/up", "..");
  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(tree.root(), WatchScope::Recursive), std::nullopt);
  EXPECT_EQ(notifier->systemWatchCount(), 3u);  // the root, inside, inside/sub

  // Reported in order: had the link been followed, x.md would come before the marker.
  outside.file("big/a/x.md");
  tree.file("inside/sub/marker.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, tree.path("inside/sub/marker.md")));
  // A link made later is reported, but not followed either.
  tree.link("inside/later", outside.path("big"));
  // The last argument asks for a notice that does not call the path a folder: the link counts as
  // itself, not as the folder it points to.
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, tree.path("inside/later"), false));
  outside.file("big/b/y.md");
  tree.file("inside/marker2.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, tree.path("inside/marker2.md")));
  EXPECT_FALSE(recorder.anyPath(
      [](const std::string& p) { return p.ends_with("/x.md") || p.ends_with("/y.md"); }));
  // The same count as before the later link was made, so that link added no watch.
  EXPECT_EQ(notifier->systemWatchCount(), 3u);

  // A root that is itself a link is the folder it leads to.
  ChangeRecorder linkedRecorder;
  auto linked = startWith(linkedRecorder);
  ASSERT_EQ(linked->watch(tree.path("out"), WatchScope::Recursive), std::nullopt);
  EXPECT_EQ(linked->systemWatchCount(), 3u);  // big, a, b
}

// Far deeper than the open-file ceiling below, and each path far longer than the system takes
// in one call.
constexpr int kChainDepth = 1500;
// Each level adds 41 bytes, the name and a slash, so 1500 levels come to 61500 bytes, well over
// the 40960 the test asks for.
const std::string kLongName(40, 'n');

// The walk may not hold a descriptor open for each level, nor hand a full path to the system. With
// four spare descriptors it must reach the bottom; with one it must fail as a whole and not leave
// a half-watched tree.
TEST(InotifyNotifier, WatchesAChainOfAnyDepthOrFailsWhenNoFolderCanBeOpened) {
  ScratchTree tree;
  const std::string bottom = tree.chain("top", kChainDepth, kLongName);
  ASSERT_GT(bottom.size(), 10u * 4096u);
  struct Case {
    rlim_t spareFiles;
    std::optional<std::string> answer;
    size_t watches;
  };
  const std::vector<Case> cases{
      {4, std::nullopt, kChainDepth + 2},  // the root, top and the chain
      {1, "Too many open files (os error 24)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spareFiles);
    ChangeRecorder recorder;
    // Started before the ceiling is set, so the notifier's own descriptors do not use up the few
    // spare ones.
    auto notifier = startWith(recorder);
    std::optional<std::string> answer;
    {
      // Holds for the watch call alone; the checks that follow run outside its block.
      OpenFileCeiling ceiling(c.spareFiles);
      answer = notifier->watch(tree.root(), WatchScope::Recursive);
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(notifier->systemWatchCount(), c.watches);
  }

  ChangeRecorder recorder;
  auto notifier = startWith(recorder);
  ASSERT_EQ(notifier->watch(tree.root(), WatchScope::Recursive), std::nullopt);
  // An ordinary call with this path would fail as too long, so the helper for deep paths makes the
  // file.
  tree.makeDeep(bottom + "/bottom.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, bottom + "/bottom.md"));
  // A folder made down there is watched in turn.
  tree.makeDeep(bottom + "/new", Made::Folder);
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, bottom + "/new", true));
  tree.makeDeep(bottom + "/new/inner.md");
  EXPECT_TRUE(recorder.waitFor(FsChangeKind::Created, bottom + "/new/inner.md"));
  // The 1502 folders from before, plus "new".
  EXPECT_EQ(notifier->systemWatchCount(), kChainDepth + 3u);
}

}  // namespace
}  // namespace lorvane
