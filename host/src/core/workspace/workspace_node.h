#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace lorvane {

// One listed entry of a workspace tree: a folder worth showing or a Markdown file.
struct WorkspaceNode {
  enum class Kind { Folder, MarkdownFile };

  Kind kind;
  std::string name;  // display text of the entry's name
  std::string path;  // the listed folder's text joined with `name`
};

// The record the page receives for a listed entry: a folder carries `expandable`, a file
// `childrenLoaded`; a false flag is left out.
Json listedNodeJson(const WorkspaceNode& node);
Json listedNodesJson(const std::vector<WorkspaceNode>& nodes);

// Orders nodes by their folded names, byte by byte, keeping the enumeration order of equal
// keys.
void sortByFoldedName(std::vector<WorkspaceNode>& nodes);

}  // namespace lorvane
