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

// One folder of the walk path. Its entries are read whole when the walk enters it, so the
// folder itself need not stay open while the walk is below it: a chain of any depth keeps
// at most three folders open, and no path text longer than one name ever reaches the system.
struct Level {
  std::string displayPath;
  FolderIdentity identity;
  std::string name;                     // its entry name in the level above; empty for the root
  std::vector<std::string> subfolders;  // in enumeration order
  size_t next = 0;                      // the first of `subfolders` not walked yet
};

std::string openFailure(int error) {
  return std::string(kOpenFolderFailedPrefix) + osErrorText(error);
}

bool isOnWalkPath(const std::vector<Level>& walkPath, const FolderIdentity& identity) {
  return std::any_of(walkPath.begin(), walkPath.end(),
                     [&identity](const Level& level) { return level.identity == identity; });
}

// Reads every entry of `reader` into `level` and `out`.
std::optional<std::string> readLevel(DirReader& reader, Level& level,
                                     std::vector<std::string>& out) {
  for (;;) {
    switch (reader.next()) {
      case DirReader::Step::End:
        return std::nullopt;
      case DirReader::Step::Failed:
        return std::string(kReadEntryFailedPrefix) + osErrorText(reader.error());
      case DirReader::Step::Entry:
        break;
    }
    const std::string_view name = reader.name();
    if (reader.entryIsFolder()) {
      level.subfolders.emplace_back(name);
    } else if (isMarkdownPath(name)) {
      out.push_back(joinPath(level.displayPath, toLossyUtf8(name)));
    }
  }
}

// The walk's open folders: the root for good, and the one folder below it the walk is at.
class OpenFolders {
 public:
  explicit OpenFolders(DirReader root) : root_(std::move(root)) {}

  // The open folder of the deepest level.
  const DirReader& current() const { return below_.isOpen() ? below_ : root_; }
  const DirReader& root() const { return root_; }
  // The walk went one level down into `folder`; the folder above it closes.
  void descend(DirReader folder) { below_ = std::move(folder); }
  // The walk is back at the root.
  void backAtRoot() { below_ = DirReader(); }

 private:
  DirReader root_;
  DirReader below_;
};

// Opens `levels[index]` again (index > 0) once the walk has come back up to it from the level
// below, which `open` holds. One step up is right unless a link led down or the tree moved;
// then the names from the root lead back down, each checked to be the folder it was.
std::optional<std::string> reopen(const std::vector<Level>& levels, size_t index,
                                  OpenFolders& open) {
  DirReader up = DirReader::openParent(open.current());
  if (up.isOpen() && up.identity() == levels[index].identity) {
    open.descend(std::move(up));
    return std::nullopt;
  }
  open.backAtRoot();
  for (size_t i = 1; i <= index; ++i) {
    DirReader next = DirReader::openChild(open.current(), levels[i].name);
    if (!next.isOpen()) return openFailure(next.openError());
    // The folder was moved away or replaced while the walk was below it.
    if (next.identity() != levels[i].identity) return openFailure(kNotFoundError);
    open.descend(std::move(next));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> collectMarkdownFiles(const std::string& rootText,
                                                std::vector<std::string>& out) {
  out.clear();
  // Depth first with an explicit stack, so a deep tree costs heap rather than call stack or
  // open files. The stack is also the walk path: a link to one of its folders (an ancestor or
  // the folder itself) would repeat the walk forever, so such a link is not entered. Only the
  // walk path is remembered, not every visited folder, so two links to one sibling tree are
  // both listed, as the tree's shape says.
  std::vector<Level> levels;
  DirReader rootReader = DirReader::open(rootText);
  if (!rootReader.isOpen()) return openFailure(rootReader.openError());
  levels.push_back({rootText, rootReader.identity(), {}, {}, 0});
  if (auto failure = readLevel(rootReader, levels.back(), out)) return failure;
  OpenFolders open(std::move(rootReader));

  while (!levels.empty()) {
    Level& top = levels.back();
    if (top.next == top.subfolders.size()) {
      levels.pop_back();
      if (levels.size() == 1) {
        open.backAtRoot();
      } else if (levels.size() > 1) {
        if (auto failure = reopen(levels, levels.size() - 1, open)) return failure;
      }
      continue;
    }
    const std::string name = top.subfolders[top.next++];
    DirReader child = DirReader::openChild(open.current(), name);
    if (!child.isOpen()) return openFailure(child.openError());
    const FolderIdentity identity = child.identity();
    if (isOnWalkPath(levels, identity)) continue;
    Level level{joinPath(top.displayPath, toLossyUtf8(name)), identity, name, {}, 0};
    if (auto failure = readLevel(child, level, out)) return failure;
    open.descend(std::move(child));
    levels.push_back(std::move(level));
  }
  std::sort(out.begin(), out.end());
  return std::nullopt;
}

}  // namespace lorvane
