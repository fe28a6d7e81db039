#include "core/watch/watch_state.h"

#include <cstdio>

#include "core/fs/file_kind.h"
#include "core/watch/change_generations.h"
#include "core/watch/change_relevance.h"
#include "core/watch/watch_messages.h"

namespace lorvane {
namespace {

// A notifier reports an error once, as it stops; the page has no event for it, so it goes to
// the program's error output. Runs on the notifier's thread.
void logStopped(std::string_view prefix, const FsNotice& notice) {
  if (const auto* error = std::get_if<FsNotifierError>(&notice)) {
    std::fprintf(stderr, "lorvane: %.*s%s\n", static_cast<int>(prefix.size()), prefix.data(),
                 error->message.c_str());
  }
}

// Runs on the notifier's thread. Touches only the counter, the quiet emitter and `events`.
FsNoticeHandler workspaceHandler(QuietEmitter& quietEmitter, EventEmitter& events) {
  return [&quietEmitter, &events](const FsNotice& notice) {
    logStopped(kWorkspaceWatchStoppedPrefix, notice);
    const FsChange* change = std::get_if<FsChange>(&notice);
    if (change == nullptr || !isWorkspaceChangeRelevant(*change)) return;
    const std::uint64_t generation = ++workspaceChangeGeneration;
    quietEmitter.schedule(generation,
                          [&events] { events.emit(kWorkspaceChangedEvent, Json(nullptr)); });
  };
}

Json documentChange(const std::string& path, const char* kind) {
  Json change = Json::object();
  change["path"] = path;
  change["kind"] = kind;
  return change;
}

// Runs on the notifier's thread. `watchedPath` is the text the page sent, which every event
// names whatever path the system reported.
FsNoticeHandler documentHandler(QuietEmitter& quietEmitter, EventEmitter& events,
                                std::string watchedPath) {
  return [&quietEmitter, &events, watchedPath = std::move(watchedPath)](const FsNotice& notice) {
    logStopped(kDocumentWatchStoppedPrefix, notice);
    const FsChange* change = std::get_if<FsChange>(&notice);
    if (change == nullptr) return;
    switch (documentReaction(*change, watchedPath)) {
      case DocumentReaction::ReportRemovedNow:
        // A removal neither waits nor cancels a waiting "modified".
        events.emit(kDocumentChangedEvent, documentChange(watchedPath, "removed"));
        break;
      case DocumentReaction::ReportModifiedWhenQuiet: {
        const std::uint64_t generation = ++documentChangeGeneration;
        quietEmitter.schedule(generation, [&events, watchedPath] {
          events.emit(kDocumentChangedEvent, documentChange(watchedPath, "modified"));
        });
        break;
      }
      case DocumentReaction::Ignore:
        break;
    }
  };
}

}  // namespace

WorkspaceWatchState::WorkspaceWatchState(std::chrono::milliseconds quietDelay)
    : quietEmitter_(workspaceChangeGeneration, quietDelay) {}

WorkspaceWatchState::~WorkspaceWatchState() {
  // The sync thread ends first (it is the last member); a walk under way stops at this.
  closing_.request_stop();
}

Outcome WorkspaceWatchState::sync(const std::vector<std::string>& roots, EventEmitter& events) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> folders;
  for (const std::string& root : roots) {
    if (isFolder(root)) folders.push_back(root);
  }
  if (folders.empty()) {
    notifier_.reset();
    return Outcome::success(nullptr);
  }
  // The old watches keep reporting while the new ones are laid: a page rescans and syncs
  // after every change, and a change made during the walk would otherwise go unreported.
  std::string error = watchFolders(folders, events);
  if (!error.empty() && notifier_) {
    // Both sets at once may be what passed a limit of the system; one alone may not.
    notifier_.reset();
    error = watchFolders(folders, events);
  }
  if (!error.empty()) {
    notifier_.reset();
    return Outcome::failure(std::move(error));
  }
  return Outcome::success(nullptr);
}

std::string WorkspaceWatchState::watchFolders(const std::vector<std::string>& folders,
                                              EventEmitter& events) {
  FsNotifierStart start = startFsNotifier(workspaceHandler(quietEmitter_, events));
  if (!start.notifier) return std::string(kWorkspaceNotifierFailedPrefix) + start.error;
  for (const std::string& root : folders) {
    if (auto error = start.notifier->watch(root, WatchScope::Recursive, closing_.get_token())) {
      // Dropping the new notifier leaves no root of this call watched.
      return std::string(kWorkspaceRootWatchFailedPrefix) + root + ": " + *error;
    }
  }
  notifier_ = std::move(start.notifier);
  return {};
}

void WorkspaceWatchState::runInOrder(std::function<void()> job) {
  syncThread_.post(std::move(job));
}

bool WorkspaceWatchState::isWatching() const {
  std::lock_guard lock(mutex_);
  return notifier_ != nullptr && notifier_->isRunning();
}

DocumentWatchState::DocumentWatchState(std::chrono::milliseconds quietDelay)
    : quietEmitter_(documentChangeGeneration, quietDelay) {}

DocumentWatchState::~DocumentWatchState() = default;

Outcome DocumentWatchState::sync(const std::vector<std::string>& paths, EventEmitter& events) {
  std::lock_guard lock(mutex_);
  notifier_.reset();
  // Cancels a "modified" still waiting from the earlier watch, even if none follows.
  ++documentChangeGeneration;
  const std::string* document = nullptr;
  for (const std::string& path : paths) {
    if (isRegularFile(path)) {
      document = &path;
      break;
    }
  }
  if (document == nullptr) return Outcome::success(nullptr);

  FsNotifierStart start = startFsNotifier(documentHandler(quietEmitter_, events, *document));
  if (!start.notifier) {
    return Outcome::failure(std::string(kDocumentNotifierFailedPrefix) + start.error);
  }
  if (auto error = start.notifier->watch(*document, WatchScope::PathOnly)) {
    return Outcome::failure(std::string(kDocumentWatchFailedPrefix) + *error);
  }
  notifier_ = std::move(start.notifier);
  return Outcome::success(nullptr);
}

bool DocumentWatchState::isWatching() const {
  std::lock_guard lock(mutex_);
  return notifier_ != nullptr && notifier_->isRunning();
}

}  // namespace lorvane
