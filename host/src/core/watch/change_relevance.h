#pragma once

#include <string_view>

#include "core/watch/fs_notifier.h"

namespace lorvane {

// Whether a change under a workspace root may change what the workspace panel shows: a
// folder or a Markdown file appeared, went or was renamed, or a folder's entries changed. A
// file's content alone never is. Reads each path's metadata at most once. Any thread.
bool isWorkspaceChangeRelevant(const FsChange& change);

enum class DocumentReaction { Ignore, ReportRemovedNow, ReportModifiedWhenQuiet };

// What a change means for the watched document at `watchedPath`. Any thread.
DocumentReaction documentReaction(const FsChange& change, std::string_view watchedPath);

// Whether a reported path is the watched one: the same components, or the same text with
// ASCII letters folded. Any thread.
bool isSameDocumentPath(std::string_view reported, std::string_view watched);

}  // namespace lorvane
