#include "core/watch/watch_commands.h"

namespace lorvane {

Outcome syncWorkspaceWatch(WorkspaceWatchState&, const std::vector<std::string>&, EventEmitter&) {
  return Outcome::success(nullptr);
}

Outcome syncDocumentWatch(DocumentWatchState&, const std::vector<std::string>&, EventEmitter&) {
  return Outcome::success(nullptr);
}

}  // namespace lorvane
