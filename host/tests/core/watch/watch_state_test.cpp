#include "core/watch/watch_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/watch/recorders.h"
#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using namespace std::chrono_literals;
using testing_support::Clock;
using testing_support::OpenFileCeiling;
using testing_support::RecordingEmitter;
using testing_support::ScratchTree;
namespace fs = std::filesystem;

void append(const std::string& path, const char* text) {
  std::ofstream(path, std::ios::app) << text;
}

// The waits below use the real quiet delays: 2.5 s for the workspace, 800 ms for the document.

TEST(WorkspaceWatch, OneEventAfterABurstQuietensNoneForContentSavesOneForANewFolder) {
  ScratchTree tree;
  const std::string existing = tree.file("existing.md", "v1");
  RecordingEmitter events;
  WorkspaceWatchState state;
  ASSERT_TRUE(state.sync({tree.path("missing"), tree.root()}, events).ok());
  ASSERT_TRUE(state.isWatching());

  // A burst longer than nothing, with pauses shorter than the quiet delay.
  const std::vector<std::function<void()>> burst{
      [&] { tree.file("a.md"); },
      [&] { tree.file("deep/er/b.markdown"); },
      [&] { fs::rename(tree.path("a.md"), tree.path("c.md")); },
      [&] { fs::remove(tree.path("c.md")); },
      [&] { tree.file("deep/er/c.MD"); },
  };
  Clock::time_point lastChange;
  for (const auto& change : burst) {
    change();
    lastChange = Clock::now();
    std::this_thread::sleep_for(400ms);
  }
  auto received = events.waitForCount(1, 6s);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, "workspace-fs-changed");
  EXPECT_TRUE(received[0].payload.is_null());
  EXPECT_GE(received[0].at - lastChange, WORKSPACE_QUIET_DELAY);
  EXPECT_EQ(events.after(500ms).size(), 1u);

  events.clear();
  append(existing, "v2");
  tree.file("existing.md", "v3");
  tree.file("notes.txt", "not markdown");
  EXPECT_TRUE(events.after(4s).empty());

  fs::create_directory(tree.path("new-folder"));
  EXPECT_EQ(events.waitForCount(1, 6s).size(), 1u);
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

TEST(DocumentWatch, CoalescesSavesReportsRemovalAtOnceAndResyncCancelsAWaitingModified) {
  ScratchTree tree;
  const std::string folder = tree.folder("folder");
  const std::string other = tree.file("other.md", "x");
  tree.file("doc.md", "v1");
  // The payload carries the path exactly as sent.
  const std::string doc = tree.root() + "//doc.md";
  const auto change = [&doc](const char* kind) {
    return Json::object({{"path", doc}, {"kind", kind}}).dump();
  };
  RecordingEmitter events;
  DocumentWatchState state;

  // Leading paths that are not regular files are passed over; later ones are not watched.
  ASSERT_TRUE(state.sync({folder, tree.path("missing.md"), doc, other}, events).ok());
  append(doc, "v2");
  append(other, "y");
  std::this_thread::sleep_for(300ms);
  append(doc, "v3");
  const Clock::time_point lastSave = Clock::now();
  auto received = events.waitForCount(1, 3s);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].name, "document-fs-changed");
  EXPECT_EQ(received[0].payload.dump(), change("modified"));
  EXPECT_GE(received[0].at - lastSave, DOCUMENT_QUIET_DELAY);
  EXPECT_EQ(events.after(300ms).size(), 1u);

  // A removal does not wait, nor cancel the "modified" already waiting.
  events.clear();
  append(doc, "v4");
  fs::remove(doc);
  received = events.waitForCount(2, 3s);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].payload.dump(), change("removed"));
  EXPECT_EQ(received[1].payload.dump(), change("modified"));

  // An editor's save by renaming a new file over the document is a removal.
  events.clear();
  tree.file("doc.md", "v5");
  ASSERT_TRUE(state.sync({doc}, events).ok());
  const std::string temp = tree.file("doc.md.tmp", "v6");
  fs::rename(temp, doc);
  received = events.after(1200ms);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].payload.dump(), change("removed"));

  // Syncing again within the quiet delay cancels the waiting "modified".
  events.clear();
  ASSERT_TRUE(state.sync({doc}, events).ok());
  append(doc, "v7");
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(state.sync({doc}, events).ok());
  EXPECT_TRUE(events.after(1500ms).empty());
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

}  // namespace
}  // namespace lorvane
