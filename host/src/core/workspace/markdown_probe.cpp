#include "core/workspace/markdown_probe.h"

#include <vector>

#include "core/paths/markdown_path.h"
#include "core/workspace/ignored_dir_name.h"
#include "core/workspace/workspace_limits.h"

namespace lorvane {
namespace {

// `budget` is shared by the whole probe of one top-level folder, every level included.
MarkdownProbe probeOpenFolder(DirReader& folder, int depth, int& budget) {
  // A folder's own files are looked at before any of its sub-folders: a Markdown file near
  // the top ends the probe without descending.
  std::vector<std::string> subfolders;
  // An enumeration error ends this folder's entries quietly; what was read still counts.
  while (folder.next() == DirReader::Step::Entry) {
    if (budget == 0) return MarkdownProbe::Undetermined;
    --budget;
    const std::string_view name = folder.name();
    if (folder.entryIsFolder()) {
      if (!isIgnoredDirName(name)) subfolders.emplace_back(name);
    } else if (isMarkdownPath(name)) {
      return MarkdownProbe::Found;
    }
  }
  if (depth + 1 > PROBE_MAX_DEPTH) return MarkdownProbe::None;
  for (const std::string& name : subfolders) {
    DirReader child = DirReader::openChild(folder, name);
    if (!child.isOpen()) continue;
    const MarkdownProbe answer = probeOpenFolder(child, depth + 1, budget);
    if (answer != MarkdownProbe::None) return answer;
  }
  return MarkdownProbe::None;
}

MarkdownProbe probeWithFreshBudget(DirReader folder) {
  if (!folder.isOpen()) return MarkdownProbe::None;
  int budget = PROBE_ENTRY_BUDGET;
  return probeOpenFolder(folder, 0, budget);
}

}  // namespace

MarkdownProbe probeForMarkdown(const std::string& folderPath) {
  return probeWithFreshBudget(DirReader::open(folderPath));
}

MarkdownProbe probeChildForMarkdown(const DirReader& parent, std::string_view name) {
  return probeWithFreshBudget(DirReader::openChild(parent, name));
}

}  // namespace lorvane
