#include "core/watch/watch_state.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/watch/recorders.h"
#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::Clock;
#ifndef _WIN32
using testing_support::OpenFileCeiling;
#endif
using testing_support::RecordingEmitter;
using testing_support::ScratchTree;
namespace fs = std::filesystem;

void append(const std::string& path, const char* text) {
  std::ofstream(testing_support::fsPath(path), std::ios::app) << text;
}

// Quiet delays far shorter than the program's keep these tests quick. Pauses inside a burst
// stay well below them, so that a busy machine does not split a burst in two.
constexpr std::chrono::milliseconds kQuiet{200};
constexpr std::chrono::milliseconds kWithinBurst{40};
// Changes a test expects no event from come this long before a sentinel change, so that an
// event they wrongly caused goes out on its own, ahead of the sentinel's.
constexpr std::chrono::milliseconds kBeforeSentinel = 2 * kQuiet;
constexpr std::chrono::milliseconds kPatience{5000};

TEST(WorkspaceWatch, OneEventAfterABurstQuietensNoneForContentSavesOneForANewFolder) {
  ScratchTree tree;
  const std::string existing = tree.file("existing.md", "v1");
  RecordingEmitter events;
  WorkspaceWatchState state(kQuiet);
  ASSERT_TRUE(state.sync({tree.path("missing"), tree.root()}, events).ok());
  ASSERT_TRUE(state.isWatching());

  // A burst lasting longer than the quiet delay, with pauses shorter than it.
  const std::vector<std::function<void()>> burst{
      [&] { tree.file("a.md"); },
      [&] { tree.file("deep/er/b.markdown"); },
      [&] { fs::rename(tree.path("a.md"), tree.path("c.md")); },
      [&] { fs::remove(tree.path("c.md")); },
      [&] { tree.file("deep/er/c.MD"); },
      [&] { tree.file("deep/d.md"); },
      [&] { fs::remove(tree.path("deep/d.md")); },
  };
  Clock::time_point lastChange;
  for (size_t i = 0; i < burst.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(kWithinBurst);
    // Taken before the change: the notifier may see it before this thread runs again.
    lastChange = Clock::now();
    burst[i]();
  }
  auto received = events.waitForCount(1, kPatience);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, "workspace-fs-changed");
  EXPECT_TRUE(received[0].payload.is_null());
  EXPECT_GE(received[0].at - lastChange, kQuiet);

  append(existing, "v2");
  tree.file("existing.md", "v3");
  tree.file("notes.txt", "not markdown");
  std::this_thread::sleep_for(kBeforeSentinel);
  const Clock::time_point sentinel = Clock::now();
  fs::create_directory(tree.path("new-folder"));
  received = events.waitUntil(
      [sentinel](const auto& all) { return !all.empty() && all.back().at >= sentinel; }, kPatience);
  // The burst's event and the new folder's, nothing for the saves or a second for the burst.
  EXPECT_EQ(received.size(), 2u);
}

#ifndef _WIN32
// Linux only: inotify says that a removed entry was a folder. ReadDirectoryChangesW does not,
// and a folder removed from the root itself changes no folder below the root, so on Windows
// the removal counts by its name alone, as the watch's rules have it.
TEST(WorkspaceWatch, AFolderRemovedOrMovedAwayRaisesAnEventWhateverItHeld) {
  ScratchTree tree;
  ScratchTree outside;
  tree.folder("empty");
  tree.file("away/notes.txt");
  tree.file("deep/inner/notes.txt");
  const std::string otherRoot = outside.folder("other-root");
  RecordingEmitter events;
  WorkspaceWatchState state(kQuiet);
  ASSERT_TRUE(state.sync({tree.root(), otherRoot}, events).ok());

  const std::vector<std::function<void()>> changes{
      [&] { fs::remove(tree.path("empty")); },
      [&] { fs::rename(tree.path("away"), outside.path("away")); },
      [&] { fs::remove_all(tree.path("deep")); },
      [&] { fs::remove(otherRoot); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    const auto received = events.waitForCount(i + 1, kPatience);
    ASSERT_EQ(received.size(), i + 1) << "change " << i;
    EXPECT_EQ(received.back().name, "workspace-fs-changed");
  }
}

#endif  // _WIN32

// The page syncs after every rescan, with the same roots; a change made while the trees are
// walked anew must still be heard. The large root comes first, so its walk is the window in
// which the small root would be unwatched if the old watches went first.
TEST(WorkspaceWatch, AChangeMadeWhileASyncWalksTheTreesAnewIsReported) {
  ScratchTree large;
  for (int i = 0; i < 60; ++i) {
    for (int j = 0; j < 40; ++j) large.folder("f" + std::to_string(i) + "/g" + std::to_string(j));
  }
  ScratchTree small;
  const std::string doomed = small.file("doomed.md");
  RecordingEmitter events;
  WorkspaceWatchState state(kQuiet);
  const std::vector<std::string> roots{large.root(), small.root()};
  ASSERT_TRUE(state.sync(roots, events).ok());

  std::thread resync([&] { EXPECT_TRUE(state.sync(roots, events).ok()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  fs::remove(doomed);
  resync.join();
  EXPECT_EQ(events.waitForCount(1, kPatience).size(), 1u);
}

TEST(WorkspaceWatch, SyncReplacesTheWatchOrStopsItWhenNoRootIsAFolder) {
  ScratchTree tree;
  const std::string file = tree.file("x.md");
  RecordingEmitter events;
  WorkspaceWatchState state;
  for (const std::vector<std::string>& roots :
       {std::vector<std::string>{}, {tree.path("missing")}, {file, ""}}) {
    ASSERT_TRUE(state.sync({tree.root()}, events).ok());
    ASSERT_TRUE(state.isWatching());
    const Outcome outcome = state.sync(roots, events);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.value().is_null());
    EXPECT_FALSE(state.isWatching());
  }
}

// A document beside others, watched by the path text the page sends, which every event
// carries exactly as sent.
struct WatchedDocument {
  WatchedDocument() { tree.file("doc.md", "v1"); }

  ScratchTree tree;
  const std::string doc = tree.root() + "//doc.md";
  RecordingEmitter events;
  DocumentWatchState state{kQuiet};

  std::string change(const char* kind) const {
    return Json::object({{"path", doc}, {"kind", kind}}).dump();
  }
  // The payloads of every event so far, once there are `count` of them.
  std::vector<std::string> payloads(size_t count) {
    std::vector<std::string> dumped;
    for (const auto& event : events.waitForCount(count, kPatience)) {
      EXPECT_EQ(event.name, "document-fs-changed");
      dumped.push_back(event.payload.dump());
    }
    return dumped;
  }
};

TEST(DocumentWatch, CoalescesSavesAndReportsARemovalAtOnceWithoutCancellingAWaitingModified) {
  WatchedDocument w;
  const std::string folder = w.tree.folder("folder");
  const std::string other = w.tree.file("other.md", "x");

  // Leading paths that are not regular files are passed over; later ones are not watched.
  ASSERT_TRUE(w.state.sync({folder, w.tree.path("missing.md"), w.doc, other}, w.events).ok());
  append(w.doc, "v2");
  append(other, "y");
  std::this_thread::sleep_for(kWithinBurst);
  const Clock::time_point lastSave = Clock::now();
  append(w.doc, "v3");
  const auto received = w.events.waitForCount(1, kPatience);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].payload.dump(), w.change("modified"));
  EXPECT_GE(received[0].at - lastSave, kQuiet);

  append(w.doc, "v4");
  fs::remove(w.doc);
  EXPECT_EQ(w.payloads(3), (std::vector<std::string>{w.change("modified"), w.change("removed"),
                                                     w.change("modified")}));
}

// Each case leaves the document in place, watched, with no event expected; a removal made
// once any wrongly caused "modified" would have gone out is the only event that may follow.
TEST(DocumentWatch, NoModifiedAfterAReplacingSaveOrAResyncWithinTheQuietDelay) {
  struct Case {
    const char* description;
    std::function<void(WatchedDocument&)> act;
    std::vector<const char*> kinds;
  };
  const std::vector<Case> cases{
      {"an editor's save by renaming a new file over the document is a removal",
       [](WatchedDocument& w) {
         fs::rename(w.tree.file("doc.md.tmp", "v2"), w.doc);
         ASSERT_EQ(w.payloads(1), std::vector<std::string>{w.change("removed")});
         std::this_thread::sleep_for(kBeforeSentinel);
         ASSERT_TRUE(w.state.sync({w.doc}, w.events).ok());
       },
       {"removed", "removed"}},
      {"syncing again cancels the waiting modified",
       [](WatchedDocument& w) {
         append(w.doc, "v2");
         std::this_thread::sleep_for(kWithinBurst);
         ASSERT_TRUE(w.state.sync({w.doc}, w.events).ok());
         std::this_thread::sleep_for(kBeforeSentinel);
       },
       {"removed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    WatchedDocument w;
    ASSERT_TRUE(w.state.sync({w.doc}, w.events).ok());
    c.act(w);
    fs::remove(w.doc);
    std::vector<std::string> expected;
    for (const char* kind : c.kinds) expected.push_back(w.change(kind));
    EXPECT_EQ(w.payloads(expected.size()), expected);
  }
}

TEST(DocumentWatch, WatchesNothingForFoldersOrMissingFiles) {
  ScratchTree tree;
  RecordingEmitter events;
  DocumentWatchState state;
  for (const std::vector<std::string>& paths :
       {std::vector<std::string>{}, {tree.root()}, {tree.path("missing.md"), ""}}) {
    ASSERT_TRUE(state.sync({tree.file("doc.md")}, events).ok());
    ASSERT_TRUE(state.isWatching());
    const Outcome outcome = state.sync(paths, events);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.value().is_null());
    EXPECT_FALSE(state.isWatching());
  }
}

#ifndef _WIN32
// Linux only: these reach into the notifier's inotify descriptor and the open-file ceiling,
// neither of which Windows has.

// Left out of the sanitizer presets' runs: with no descriptor to spare, UBSan cannot open the
// pipe it probes memory through, and reports the old notifier's valid vtable as invalid.
TEST(WatchFailures, ANotifierThatCannotStartLeavesNothingWatched) {
  ScratchTree tree;
  const std::string doc = tree.file("doc.md");
  RecordingEmitter events;
  WorkspaceWatchState workspace;
  DocumentWatchState document;
  ASSERT_TRUE(workspace.sync({tree.root()}, events).ok());
  ASSERT_TRUE(document.sync({doc}, events).ok());
  Outcome workspaceOutcome = Outcome::success(nullptr), documentOutcome = workspaceOutcome;
  {
    OpenFileCeiling ceiling(0);
    workspaceOutcome = workspace.sync({tree.root()}, events);
    documentOutcome = document.sync({doc}, events);
  }
  EXPECT_EQ(workspaceOutcome.error(), "无法启动目录监听: Too many open files (os error 24)");
  EXPECT_EQ(documentOutcome.error(), "无法启动文件监听: Too many open files (os error 24)");
  EXPECT_FALSE(workspace.isWatching());
  EXPECT_FALSE(document.isWatching());
}

// The descriptor of the process's one inotify instance, or -1.
int onlyInotifyDescriptor() {
  int found = -1;
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) == "anon_inode:inotify") {
      found = std::stoi(entry.path().filename().string());
      ++count;
    }
  }
  return count == 1 ? found : -1;
}

bool waitUntil(const std::function<bool()>& done) {
  for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(WatchFailures, AReaderThatFailsIsReportedOnceAndTheNextSyncWatchesAfresh) {
  ScratchTree tree;
  const std::string doc = tree.file("doc.md", "v1");
  RecordingEmitter events;
  WorkspaceWatchState workspace(kQuiet);
  DocumentWatchState document(kQuiet);
  struct Case {
    const char* logged;
    std::function<Outcome(const std::vector<std::string>&)> sync;
    std::function<bool()> watching;
    std::vector<std::string> paths;
    std::function<void()> change;
    const char* event;
  };
  const std::vector<Case> cases{
      {"lorvane: 目录监听已停止: read: Is a directory (os error 21)\n",
       [&](const auto& roots) { return workspace.sync(roots, events); },
       [&] { return workspace.isWatching(); },
       {tree.root()},
       [&] { tree.file("new" + std::to_string(Clock::now().time_since_epoch().count()) + ".md"); },
       "workspace-fs-changed"},
      {"lorvane: 文件监听已停止: read: Is a directory (os error 21)\n",
       [&](const auto& paths) { return document.sync(paths, events); },
       [&] { return document.isWatching(); },
       {doc},
       [&] { append(doc, "more"); },
       "document-fs-changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    ASSERT_TRUE(c.sync(c.paths).ok());
    // The reader's descriptor comes to name a folder, whose read fails.
    const int inotifyFd = onlyInotifyDescriptor();
    ASSERT_GE(inotifyFd, 0);
    const int folder = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    testing::internal::CaptureStderr();
    ASSERT_EQ(::dup2(folder, inotifyFd), inotifyFd);
    ::close(folder);
    c.change();  // wakes the reader
    EXPECT_TRUE(waitUntil([&] { return !c.watching(); }));
    c.change();
    std::this_thread::sleep_for(kBeforeSentinel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);

    const size_t before = events.waitForCount(0, kPatience).size();
    ASSERT_TRUE(c.sync(c.paths).ok());
    EXPECT_TRUE(c.watching());
    c.change();
    const auto received = events.waitForCount(before + 1, kPatience);
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back().name, c.event);
    ASSERT_TRUE(c.sync({}).ok());  // leaves the next case the only inotify instance
  }
}

#endif  // _WIN32

}  // namespace
}  // namespace lorvane
