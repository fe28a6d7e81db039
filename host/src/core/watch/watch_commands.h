#pragma once

#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "core/command/outcome.h"
#include "core/watch/watch_state.h"

namespace lorvane {

// Replace the watched workspace roots / the watched document. The router calls the first on
// the workspace watch's sync thread (WorkspaceWatchState::runInOrder), the second on the
// window thread; `events` must outlive every watch and delayed emitter started here.
Outcome syncWorkspaceWatch(WorkspaceWatchState& state, const std::vector<std::string>& roots,
                           EventEmitter& events);
Outcome syncDocumentWatch(DocumentWatchState& state, const std::vector<std::string>& paths,
                          EventEmitter& events);

}  // namespace lorvane
