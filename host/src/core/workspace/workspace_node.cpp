#include "core/workspace/workspace_node.h"

#include <algorithm>
#include <numeric>

#include "core/text/ascii_case.h"

namespace lorvane {

Json listedNodeJson(const WorkspaceNode& node) {
  Json json = Json::object();
  const bool folder = node.kind == WorkspaceNode::Kind::Folder;
  json["kind"] = folder ? "dir" : "file";
  json["name"] = node.name;
  json["path"] = node.path;
  if (folder) {
    json["expandable"] = true;
  } else {
    json["childrenLoaded"] = true;
  }
  return json;
}

Json listedNodesJson(const std::vector<WorkspaceNode>& nodes) {
  Json array = Json::array();
  for (const WorkspaceNode& node : nodes) array.push_back(listedNodeJson(node));
  return array;
}

void sortByFoldedName(std::vector<WorkspaceNode>& nodes) {
  // Fold each name once rather than on every comparison. std::string compares its bytes as
  // unsigned values, so UTF-8 text orders by code point and a prefix sorts first.
  std::vector<std::string> keys;
  keys.reserve(nodes.size());
  for (const WorkspaceNode& node : nodes) keys.push_back(asciiFolded(node.name));
  std::vector<size_t> order(nodes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<WorkspaceNode> sorted;
  sorted.reserve(nodes.size());
  for (size_t index : order) sorted.push_back(std::move(nodes[index]));
  nodes = std::move(sorted);
}

}  // namespace lorvane
