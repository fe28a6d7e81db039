#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "core/command/outcome.h"
#include "core/watch/fs_notifier.h"
#include "core/watch/quiet_emitter.h"
#include "core/watch/sync_thread.h"

namespace lorvane {

// How long a burst of changes must be quiet before the page hears of it, unless a state is
// given another delay (tests use short ones to run quickly).
inline constexpr std::chrono::milliseconds WORKSPACE_QUIET_DELAY{2500};
inline constexpr std::chrono::milliseconds DOCUMENT_QUIET_DELAY{800};

// The current workspace notifier, or nothing. Constructible empty; the shell keeps one for
// the life of the process. Its delayed emits outlive any one notifier, never the state.
class WorkspaceWatchState {
 public:
  explicit WorkspaceWatchState(std::chrono::milliseconds quietDelay = WORKSPACE_QUIET_DELAY);
  ~WorkspaceWatchState();
  WorkspaceWatchState(const WorkspaceWatchState&) = delete;
  WorkspaceWatchState& operator=(const WorkspaceWatchState&) = delete;

  // Replaces everything watched with the roots that are folders, all of them or none: the
  // old watches go once the new ones are in place, and a root that cannot be watched whole
  // leaves nothing watched.
  // Watching takes as long as the trees are large. `events` must outlive the state. Any
  // thread but a notifier's; syncs run one at a time.
  Outcome sync(const std::vector<std::string>& roots, EventEmitter& events);

  // Runs `job` on the state's own sync thread after every job handed over before it. The
  // window thread hands its syncs over this way, so that watching a large tree never holds
  // the window up and the syncs keep the page's order. When the state goes, a sync under way
  // is cancelled and jobs still waiting are dropped. Any thread; throws std::system_error
  // when the thread cannot be started.
  void runInOrder(std::function<void()> job);

  // Whether a notifier is watching: false also once its reader has failed. Any thread; waits
  // for a sync under way.
  bool isWatching() const;

 private:
  // Watches every folder with a new notifier, which replaces the current one; answers the
  // error text of the first that cannot be watched whole, leaving the current one. Caller
  // holds mutex_.
  std::string watchFolders(const std::vector<std::string>& folders, EventEmitter& events);

  mutable std::mutex mutex_;
  QuietEmitter quietEmitter_;  // declared first: outlives every notifier that schedules on it
  std::unique_ptr<FsNotifier> notifier_;  // guarded by mutex_
  std::stop_source closing_;              // stopped when the state goes
  SyncThread syncThread_;                 // last: ends before what its jobs use
};

// The current document notifier, or nothing.
class DocumentWatchState {
 public:
  explicit DocumentWatchState(std::chrono::milliseconds quietDelay = DOCUMENT_QUIET_DELAY);
  ~DocumentWatchState();
  DocumentWatchState(const DocumentWatchState&) = delete;
  DocumentWatchState& operator=(const DocumentWatchState&) = delete;

  // Replaces the watched document with the first of `paths` that is a regular file, or with
  // nothing. Cancels a "modified" still waiting from before. `events` must outlive the state.
  // Any thread; syncs run one at a time.
  Outcome sync(const std::vector<std::string>& paths, EventEmitter& events);
  // Whether a notifier is watching: false also once its reader has failed. Any thread.
  bool isWatching() const;

 private:
  mutable std::mutex mutex_;
  QuietEmitter quietEmitter_;
  std::unique_ptr<FsNotifier> notifier_;  // guarded by mutex_
};

}  // namespace lorvane
