#pragma once

#include "core/command/hand_overs.h"
#include "core/command/host_calls.h"
#include "core/command/host_services.h"
#include "core/command/launch_file_state.h"
#include "core/command/opened_documents.h"
#include "core/watch/watch_state.h"

namespace lorvane {

class WorkspaceSearches;

// Everything a command body may touch. The shell owns each piece for the life of the process.
struct CommandServices {
  LaunchFileState& launchFile;
  HandOvers& handOvers;
  WorkspaceWatchState& workspaceWatch;
  DocumentWatchState& documentWatch;
  Opener& opener;
  EventEmitter& events;
  OpenedDocuments& openedDocuments;
  // Null where the workspace search is not built.
  WorkspaceSearches* searches = nullptr;
};

// Lists the page's commands in the host's table.
void addCommandCalls(HostCalls& calls, CommandServices services);

}  // namespace lorvane
