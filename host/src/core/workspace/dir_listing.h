#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/workspace/dir_reader.h"
#include "core/workspace/workspace_node.h"

namespace lorvane {

// One level of a workspace folder: the sub-folders known to lead to Markdown, then the
// Markdown files, each group sorted; the sub-folders whose worth is still open; and whether
// the folder had more entries than one listing examines.
struct DirChildren {
  std::vector<WorkspaceNode> children;
  std::vector<std::string> pendingDirPaths;
  bool truncated = false;
};

// Lists the folder at `folderText` (the caller's text, also used to build every listed
// path). Returns the page's message when the folder cannot be read; `out` is then
// meaningless. Safe from any thread.
std::optional<std::string> listDirChildren(const std::string& folderText, DirChildren& out);

// The same for a folder already open as `folder`.
std::optional<std::string> listOpenDirChildren(DirReader& folder, const std::string& folderText,
                                               DirChildren& out);

}  // namespace lorvane
