#pragma once

#include <string>

#include "core/command/call_args.h"
#include "core/command/outcome.h"
#include "core/search/workspace_search.h"

namespace lorvane {

// The request of `search_workspace`, read from its arguments (throws ArgumentError).
SearchRequest searchRequestFrom(const CallArgs& args);

// `search_workspace`: starts the search and answers null at once, or the message of a query
// that cannot be searched for. The results come as events. Without `searches` (a shell that
// keeps none) it says the search is not available. Main thread.
Outcome searchWorkspace(WorkspaceSearches* searches, SearchRequest request);

// `cancel_workspace_search`: answers null. Main thread.
Outcome cancelWorkspaceSearch(WorkspaceSearches* searches, const std::string& searchId);

}  // namespace lorvane
