// Linux only: lowers the inotify watch limit inside a user namespace; Windows has no such limit.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/watch/recorders.h"
#include "core/watch/watch_state.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::RecordingEmitter;
using testing_support::ScratchTree;

bool writeProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// The inotify watch limit, like every per-user limit, belongs to a user namespace: a child
// process in a namespace of its own may lower it for itself without touching the machine.
struct ChildRun {
  bool ran;
  std::string output;  // what `body` answered, or why the child could not run it
};

ChildRun runWithWatchLimit(const std::function<std::string(void (*)(int))>& body) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {false, "pipe failed"};
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const auto finish = [&](const std::string& text, int status) {
      [[maybe_unused]] const ssize_t ignored = ::write(pipeFds[1], text.data(), text.size());
      ::_exit(status);
    };
    if (::unshare(CLONE_NEWUSER) != 0) finish(std::string("unshare: ") + std::strerror(errno), 2);
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      finish("cannot map the user in a new namespace", 2);
    }
    const auto setLimit = [](int watches) {
      if (!writeProcFile("/proc/sys/user/max_inotify_watches", std::to_string(watches))) {
        ::_exit(3);
      }
    };
    finish(body(setLimit), 0);
  }
  ::close(pipeFds[1]);
  std::string output;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return {false, "cannot set the limit"};
  return {WEXITSTATUS(status) == 0, output};
}

// One line: the sync's answer, then whether the state holds a notifier afterwards.
template <typename State>
std::string syncAndDescribe(State& state, const std::vector<std::string>& paths,
                            EventEmitter& events) {
  const Outcome outcome = state.sync(paths, events);
  return (outcome.ok() ? std::string("ok") : outcome.error()) +
         (state.isWatching() ? " [watching]\n" : " [idle]\n");
}

TEST(WatchFailures, AWatchRefusedByTheSystemFailsTheWholeSyncAndReleasesItsWatches) {
  ScratchTree small;
  ScratchTree big;
  for (const char* name : {"a", "b", "c", "d"}) big.folder(name);
  const std::string doc = small.file("doc.md");

  const ChildRun run = runWithWatchLimit([&](void (*setLimit)(int)) {
    RecordingEmitter events;
    WorkspaceWatchState workspace;
    DocumentWatchState document;
    std::string report;
    setLimit(3);  // the small root takes one, the big one would take five
    report += syncAndDescribe(workspace, {small.root(), big.root()}, events);
    // Had the failed sync kept any watch, the limit would refuse this one.
    report += syncAndDescribe(workspace, {small.root()}, events);
    setLimit(1);  // taken by the workspace
    report += syncAndDescribe(document, {doc}, events);
    return report;
  });
  if (!run.ran) GTEST_SKIP() << "no user namespace to lower the watch limit in: " << run.output;

  const std::string refused =
      "inotify watch limit reached (fs.inotify.max_user_watches): No space left on device (os "
      "error 28)";
  EXPECT_EQ(run.output, "监听失败 " + big.root() + ": " + refused + " [idle]\n" +
                            "ok [watching]\n" + "监听文件失败: " + refused + " [idle]\n");
}

TEST(WatchFailures, AWatchLimitReachedDeepInATreeFailsTheSyncRatherThanWatchingPartOfIt) {
  ScratchTree tree;
  tree.chain("top", 300, "level");
  const ChildRun run = runWithWatchLimit([&](void (*setLimit)(int)) {
    RecordingEmitter events;
    WorkspaceWatchState workspace;
    setLimit(100);
    return syncAndDescribe(workspace, {tree.root()}, events);
  });
  if (!run.ran) GTEST_SKIP() << "no user namespace to lower the watch limit in: " << run.output;
  EXPECT_EQ(run.output, "监听失败 " + tree.root() +
                            ": inotify watch limit reached (fs.inotify.max_user_watches): No "
                            "space left on device (os error 28) [idle]\n");
}

TEST(WatchFailures, NewFoldersThatCannotBeWatchedAreReportedOnceOnTheErrorOutput) {
  ScratchTree tree;
  const std::string log = tree.path("stderr.log");
  const ChildRun run = runWithWatchLimit([&](void (*setLimit)(int)) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    RecordingEmitter events;
    WorkspaceWatchState workspace;
    setLimit(1);  // the root alone
    std::string report = syncAndDescribe(workspace, {tree.root()}, events);
    ::mkdir(tree.path("first").c_str(), 0755);
    ::mkdir(tree.path("second").c_str(), 0755);
    // The change is still reported, once both folders have been met.
    report += std::to_string(events.waitForCount(1, std::chrono::seconds(10)).size()) + "\n";
    return report;
  });
  if (!run.ran) GTEST_SKIP() << "no user namespace to lower the watch limit in: " << run.output;
  EXPECT_EQ(run.output, "ok [watching]\n1\n");
  std::ifstream in(log);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "lorvane: 新建的文件夹无法监听（之后不再提示）: " + tree.path("first") +
                     ": inotify watch limit reached (fs.inotify.max_user_watches): No space left "
                     "on device (os error 28)\n");
}

}  // namespace
}  // namespace lorvane

#endif  // _WIN32
