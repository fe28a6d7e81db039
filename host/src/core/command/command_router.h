#pragma once

#include <functional>
#include <string_view>

#include "core/command/host_services.h"
#include "core/command/launch_file_state.h"
#include "core/command/opened_documents.h"
#include "core/command/outcome.h"
#include "core/json.h"
#include "core/watch/watch_state.h"

namespace lorvane {

class WorkspaceSearches;

// Everything a command body may touch. The shell owns each piece for the life of the process.
struct CommandServices {
  LaunchFileState& launchFile;
  WorkspaceWatchState& workspaceWatch;
  DocumentWatchState& documentWatch;
  Opener& opener;
  EventEmitter& events;
  BlockingPool& pool;
  OpenedDocuments& openedDocuments;
  // Null where the workspace search is not built.
  WorkspaceSearches* searches = nullptr;
};

// Receives the one answer of a request. Task commands call it from a pool thread and
// `sync_workspace_watch` from the workspace watch's sync thread: the shell's reply function
// must hand the answer to the main thread itself.
using ReplyFn = std::function<void(Outcome)>;

// The page's commands. Main thread only.
class CommandRouter {
 public:
  explicit CommandRouter(CommandServices services) : services_(services) {}

  // Answers through `reply` exactly once: before returning for window commands and for the
  // router's own rejections, later (from another thread) for task commands and for
  // `sync_workspace_watch`. Never throws.
  void dispatch(std::string_view name, const Json& args, ReplyFn reply);

 private:
  CommandServices services_;
};

}  // namespace lorvane
