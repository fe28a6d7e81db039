#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "core/search/search_matcher.h"

namespace lorvane {

inline constexpr std::string_view kSearchResultsEvent = "workspace-search-results";

struct SearchLimits {
  size_t hitsPerFile = 1000;
  size_t hitsInAll = 20000;
  int entriesPerFolder;  // the workspace listing's bound, so the search sees what the tree can
  int depth;
  // Longest a found hit waits before it is sent; the page draws each batch in one go.
  std::chrono::milliseconds batchInterval{50};
  size_t threads = 0;  // 0: one per processor, within reason
};

SearchLimits defaultSearchLimits();

struct SearchRequest {
  std::vector<std::string> roots;
  SearchQuery query;
  std::string searchId;
};

struct SearchRun;

// The workspace searches of one window. Each runs on threads of its own (a walker, readers
// and one that sends the results), never the caller's; only one runs at a time, since the
// page has one search panel: starting one cancels any other. Results reach the page as
// `workspace-search-results` events through `events`, the last with `done` true, and nothing
// of that search after it. start() and cancel() are called from one thread at a time.
class WorkspaceSearches {
 public:
  explicit WorkspaceSearches(EventEmitter& events, SearchLimits limits = defaultSearchLimits());
  ~WorkspaceSearches();  // cancels what runs and waits for its threads
  WorkspaceSearches(const WorkspaceSearches&) = delete;
  WorkspaceSearches& operator=(const WorkspaceSearches&) = delete;

  // Starts a search and returns at once; the message when its query cannot be searched for
  // or no thread can be started.
  std::optional<std::string> start(SearchRequest request);
  // Ends the search with that id: its done event goes out at once, without waiting for its
  // readers. An unknown or finished id is no fault.
  void cancel(const std::string& searchId);

 private:
  void reapFinished();

  EventEmitter& events_;
  SearchLimits limits_;
  std::vector<std::shared_ptr<SearchRun>> runs_;
};

}  // namespace lorvane
