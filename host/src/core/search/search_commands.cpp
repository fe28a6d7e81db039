/*
 * Connects the page's search calls to WorkspaceSearches. searchRequestFrom builds the request that
 * searchWorkspace then moves into start, and the searchId it carries is what cancelWorkspaceSearch
 * takes.
 */
#include "core/search/search_commands.h"

#include <utility>

#include "core/search/search_messages.h"

namespace lorvane {

SearchRequest searchRequestFrom(const CallArgs& args) {
  SearchRequest request;
  request.roots = args.pathList("roots");
  request.query.text = args.string("query");
  request.query.letterCase =
      args.boolean("caseSensitive") ? LetterCase::kMatched : LetterCase::kIgnored;
  request.query.words = args.boolean("wholeWord") ? WordRule::kWholeWord : WordRule::kAnywhere;
  request.query.kind = args.boolean("regex") ? QueryKind::kRegex : QueryKind::kLiteral;
  request.searchId = args.string("searchId");
  return request;
}

Outcome searchWorkspace(WorkspaceSearches* searches, SearchRequest request) {
  if (searches == nullptr) return Outcome::failure(std::string(kSearchUnavailable));
  // start returns a message only when it refuses the request; an empty optional leads to the null
  // answer.
  if (std::optional<std::string> message = searches->start(std::move(request))) {
    return Outcome::failure(std::move(*message));
  }
  return Outcome::success(nullptr);
}

Outcome cancelWorkspaceSearch(WorkspaceSearches* searches, const std::string& searchId) {
  // Without searches there is nothing to cancel, so this still succeeds.
  if (searches != nullptr) searches->cancel(searchId);
  return Outcome::success(nullptr);
}

}  // namespace lorvane
