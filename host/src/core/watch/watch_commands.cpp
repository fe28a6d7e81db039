/*
 * Forwards each command to its watch state, whose sync does the locking and replacing, and returns
 * that outcome unchanged.
 */
#include "core/watch/watch_commands.h"

namespace lorvane {

Outcome syncWorkspaceWatch(WorkspaceWatchState& state, const std::vector<std::string>& roots,
                           EventEmitter& events) {
  return state.sync(roots, events);
}

Outcome syncDocumentWatch(DocumentWatchState& state, const std::vector<std::string>& paths,
                          EventEmitter& events) {
  return state.sync(paths, events);
}

}  // namespace lorvane
