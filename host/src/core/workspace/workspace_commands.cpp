/*
 * Runs the workspace commands by checking the folder argument, calling the matching listing, probe
 * or search helper, and shaping what it returns as JSON. Every command tests its folder with
 * isFolder first and answers a failure naming that path before any helper runs. A message handed
 * back by a helper becomes the failure outcome, and whatever was gathered up to then is dropped.
 * The two listing commands share the same helpers but answer with different records.
 */
#include "core/workspace/workspace_commands.h"

#include <vector>

#include "core/fs/file_kind.h"
#include "core/platform/path_text.h"
#include "core/workspace/dir_listing.h"
#include "core/workspace/first_markdown.h"
#include "core/workspace/ignored_dir_name.h"
#include "core/workspace/markdown_file_list.h"
#include "core/workspace/markdown_probe.h"
#include "core/workspace/within_folder.h"
#include "core/workspace/workspace_messages.h"

namespace lorvane {
namespace {

Outcome notAFolder(const std::string& path) {
  return Outcome::failure(std::string(kNotAFolderPrefix) + path);
}

// The root node's name: its last normal component, or the whole text when it has none (the
// file system root, a path ending in "..", "."). A "." component names nothing of its own.
std::string rootNodeName(const std::string& root) {
  // Each accepted component overwrites the one before, so the final one wins: "/home/notes/./"
  // gives "notes", while "/home/.." gives back the whole text.
  std::string_view last;
  size_t i = pathPrefixLength(root);
  while (i < root.size()) {
    while (i < root.size() && isPathSeparator(root[i])) ++i;
    const size_t start = i;
    while (i < root.size() && !isPathSeparator(root[i])) ++i;
    const std::string_view component = std::string_view(root).substr(start, i - start);
    // A trailing separator produces one empty component at the end, which must not replace the
    // name already found.
    if (!component.empty() && component != ".") last = component;
  }
  if (last.empty() || last == "..") return root;
  return std::string(last);
}

Json pathList(const std::vector<std::string>& paths) {
  Json array = Json::array();
  for (const std::string& path : paths) array.push_back(path);
  return array;
}

Json probeAnswer(MarkdownProbe probe) {
  switch (probe) {
    case MarkdownProbe::Found:
      return true;
    case MarkdownProbe::None:
      return false;
    case MarkdownProbe::Undetermined:
      break;
  }
  // Null keeps an exhausted entry budget apart from a settled false.
  return nullptr;
}

}  // namespace

Outcome scanWorkspaceRoot(const std::string& root) {
  if (!isFolder(root)) return notAFolder(root);
  DirChildren listing;
  if (auto error = listDirChildren(root, listing)) return Outcome::failure(std::move(*error));
  Json node = Json::object();
  node["kind"] = "dir";
  node["name"] = rootNodeName(root);
  node["path"] = root;
  node["children"] = listedNodesJson(listing.children);
  // Also true for a cut-off listing; `truncated` below carries that difference.
  node["childrenLoaded"] = true;
  node["expandable"] = true;
  if (listing.truncated) node["truncated"] = true;
  if (!listing.pendingDirPaths.empty()) node["pendingDirPaths"] = pathList(listing.pendingDirPaths);
  return Outcome::success(std::move(node));
}

Outcome listWorkspaceDir(const std::string& path) {
  if (!isFolder(path)) return notAFolder(path);
  DirChildren listing;
  if (auto error = listDirChildren(path, listing)) return Outcome::failure(std::move(*error));
  Json answer = Json::object();
  answer["children"] = listedNodesJson(listing.children);
  // Written even when false, whereas scanWorkspaceRoot adds the flag only when it is true.
  answer["truncated"] = listing.truncated;
  if (!listing.pendingDirPaths.empty()) {
    answer["pendingDirPaths"] = pathList(listing.pendingDirPaths);
  }
  return Outcome::success(std::move(answer));
}

Outcome probeWorkspaceSubdirs(const std::string& parent, const std::vector<std::string>& subdirs) {
  if (!isFolder(parent)) return notAFolder(parent);
  Json answer = Json::array();
  // Paths are judged one by one, so an unsuitable one does not fail the call. The answer may
  // therefore be shorter than `subdirs`, and each record repeats its path so that it can be
  // matched without relying on position.
  for (const std::string& subdir : subdirs) {
    // Paths the page cannot have had from a listing of `parent` are left out silently.
    if (!isFolder(subdir) || !isWithinFolder(subdir, parent) ||
        isIgnoredDirName(lastPathComponent(subdir))) {
      continue;
    }
    Json result = Json::object();
    result["path"] = subdir;
    // The budget is fresh for each sub-folder, so a huge one that ends as null takes nothing from
    // those after it.
    result["hasMarkdown"] = probeAnswer(probeForMarkdown(subdir));
    answer.push_back(std::move(result));
  }
  return Outcome::success(std::move(answer));
}

Outcome findFirstMarkdown(const std::string& root) {
  if (!isFolder(root)) return notAFolder(root);
  const std::optional<std::string> found = findFirstMarkdownBelow(root);
  // Null covers both a tree without a Markdown file and a search that its limits ended first.
  return Outcome::success(found ? Json(*found) : Json(nullptr));
}

Outcome listMarkdownFiles(const std::string& root) {
  if (!isFolder(root)) return notAFolder(root);
  std::vector<std::string> files;
  // A failed walk leaves `files` half filled, so this returns before the list can be turned into
  // an answer.
  if (auto error = collectMarkdownFiles(root, files)) return Outcome::failure(std::move(*error));
  return Outcome::success(pathList(files));
}

}  // namespace lorvane
