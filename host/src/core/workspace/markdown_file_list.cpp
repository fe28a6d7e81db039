#include "core/workspace/markdown_file_list.h"

#include <algorithm>

#include "core/paths/markdown_path.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/text/utf8.h"
#include "core/workspace/dir_reader.h"
#include "core/workspace/workspace_messages.h"

namespace lorvane {
namespace {

struct OpenFolder {
  DirReader reader;
  std::string displayPath;
  FolderIdentity identity;
};

std::string openFailure(const DirReader& reader) {
  return std::string(kOpenFolderFailedPrefix) + osErrorText(reader.openError());
}

bool isOnWalkPath(const std::vector<OpenFolder>& walkPath, const FolderIdentity& identity) {
  return std::any_of(walkPath.begin(), walkPath.end(),
                     [&identity](const OpenFolder& open) { return open.identity == identity; });
}

}  // namespace

std::optional<std::string> collectMarkdownFiles(const std::string& rootText,
                                                std::vector<std::string>& out) {
  out.clear();
  // Depth first with an explicit stack of open folders, so a deep tree costs heap rather than
  // call stack. The stack is also the walk path: a link to one of its folders (an ancestor or
  // the folder itself) would repeat the walk forever, so such a link is not entered. Only the
  // walk path is remembered, not every visited folder, so two links to one sibling tree are
  // both listed, as the tree's shape says.
  std::vector<OpenFolder> walkPath;
  {
    DirReader root = DirReader::open(rootText);
    if (!root.isOpen()) return openFailure(root);
    const FolderIdentity identity = root.identity();
    walkPath.push_back({std::move(root), rootText, identity});
  }
  while (!walkPath.empty()) {
    OpenFolder& current = walkPath.back();
    const DirReader::Step step = current.reader.next();
    if (step == DirReader::Step::End) {
      walkPath.pop_back();
      continue;
    }
    if (step == DirReader::Step::Failed) {
      return std::string(kReadEntryFailedPrefix) + osErrorText(current.reader.error());
    }
    const std::string_view name = current.reader.name();
    if (current.reader.entryIsFolder()) {
      DirReader child = DirReader::openChild(current.reader, name);
      if (!child.isOpen()) return openFailure(child);
      const FolderIdentity identity = child.identity();
      if (isOnWalkPath(walkPath, identity)) continue;
      std::string childPath = joinPath(current.displayPath, toLossyUtf8(name));
      walkPath.push_back({std::move(child), std::move(childPath), identity});
    } else if (isMarkdownPath(name)) {
      out.push_back(joinPath(current.displayPath, toLossyUtf8(name)));
    }
  }
  std::sort(out.begin(), out.end());
  return std::nullopt;
}

}  // namespace lorvane
