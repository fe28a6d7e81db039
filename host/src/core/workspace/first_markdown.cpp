/*
 * Searches a tree level by level through a queue: a folder either answers from its own Markdown
 * files or sends its sub-folders to the back, so shallower folders are opened first. The count of
 * examined entries is shared by the whole search, not kept per folder.
 */
#include "core/workspace/first_markdown.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "core/paths/markdown_path.h"
#include "core/platform/path_text.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/workspace/dir_reader.h"
#include "core/workspace/ignored_dir_name.h"
#include "core/workspace/workspace_limits.h"
#include "core/workspace/workspace_node.h"

namespace lorvane {
namespace {

// Two texts are kept because a name made lossy for display may no longer open the entry.
struct QueuedFolder {
  std::string systemPath;   // for opening it
  std::string displayPath;  // for the answer
  int level;
};

// `paths` must not be empty, or the index would point past its end.
const std::string& firstByFoldedPath(const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  keys.reserve(paths.size());
  for (const std::string& path : paths) keys.push_back(asciiFolded(path));
  // min_element keeps the first of equal keys.
  const auto first = std::min_element(keys.begin(), keys.end());
  return paths[static_cast<size_t>(first - keys.begin())];
}

}  // namespace

std::optional<std::string> findFirstMarkdownBelow(const std::string& rootText) {
  std::deque<QueuedFolder> queue;
  queue.push_back({rootText, rootText, 0});
  int examined = 0;
  while (!queue.empty()) {
    const QueuedFolder current = std::move(queue.front());
    queue.pop_front();
    // The root is level 0, so folders at level 12 are still read and those at 13 are dropped
    // unopened.
    if (current.level > FIND_MAX_DEPTH) continue;
    DirReader folder = DirReader::open(current.systemPath);
    if (!folder.isOpen()) continue;

    std::vector<std::string> candidates;
    std::vector<QueuedFolder> subfolders;
    // An enumeration error ends this folder's entries quietly.
    while (folder.next() == DirReader::Step::Entry) {
      // Meeting entry 5001 ends the whole search, even if this folder already has candidates.
      if (examined == FIND_MAX_ENTRIES) return std::nullopt;
      ++examined;
      const std::string_view name = folder.name();
      if (folder.entryIsFolder()) {
        if (isIgnoredDirName(name)) continue;
        subfolders.push_back({joinPath(current.systemPath, name),
                              joinPath(current.displayPath, toLossyUtf8(name)), current.level + 1});
      } else if (isMarkdownPath(name)) {
        candidates.push_back(joinPath(current.displayPath, toLossyUtf8(name)));
      }
    }
    // Decided only after the folder is read to its end, since entries do not arrive sorted.
    if (!candidates.empty()) return firstByFoldedPath(candidates);
    for (QueuedFolder& sub : subfolders) queue.push_back(std::move(sub));
  }
  return std::nullopt;
}

}  // namespace lorvane
