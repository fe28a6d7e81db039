/*
 * Lists one folder level as workspace nodes: Markdown files directly, subfolders only where a
 * probe finds Markdown. One pass over the entries gathers the candidates, then the subfolders are
 * probed in turn, and those left unsettled go into pendingDirPaths. A failure to open or read the
 * folder comes back as error text, and nullopt means success, even for a listing that was cut.
 */
#include "core/workspace/dir_listing.h"

#include "core/paths/markdown_path.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/text/utf8.h"
#include "core/workspace/ignored_dir_name.h"
#include "core/workspace/markdown_probe.h"
#include "core/workspace/workspace_limits.h"
#include "core/workspace/workspace_messages.h"

namespace lorvane {
namespace {

// Both names are kept because the lossy conversion may replace bytes, after which the display text
// no longer opens the folder.
struct Subfolder {
  std::string systemName;  // for opening it
  std::string displayName;
};

}  // namespace

std::optional<std::string> listDirChildren(const std::string& folderText, DirChildren& out) {
  DirReader folder = DirReader::open(folderText);
  // A failed open leaves `out` untouched, whereas a failed read leaves it empty.
  if (!folder.isOpen()) {
    return std::string(kOpenFolderFailedPrefix) + osErrorText(folder.openError());
  }
  return listOpenDirChildren(folder, folderText, out);
}

std::optional<std::string> listOpenDirChildren(DirReader& folder, const std::string& folderText,
                                               DirChildren& out) {
  out = DirChildren{};
  std::vector<Subfolder> subfolders;
  std::vector<WorkspaceNode> files;
  int examined = 0;
  for (;;) {
    const DirReader::Step step = folder.next();
    if (step == DirReader::Step::End) break;
    // Whatever comes after the last examined entry, an error included, only marks the
    // listing as cut.
    if (examined == MAX_LIST_ENTRIES) {
      // A folder with exactly MAX_LIST_ENTRIES entries reaches End first and is not marked as cut.
      out.truncated = true;
      break;
    }
    if (step == DirReader::Step::Failed) {
      return std::string(kReadEntryFailedPrefix) + osErrorText(folder.error());
    }
    // Ignored folders and other files count too, so the limit bounds the entries read, not the
    // nodes returned.
    ++examined;
    const std::string_view name = folder.name();
    if (folder.entryIsFolder()) {
      if (!isIgnoredDirName(name)) subfolders.push_back({std::string(name), toLossyUtf8(name)});
    } else if (isMarkdownPath(name)) {
      std::string displayName = toLossyUtf8(name);
      std::string path = joinPath(folderText, displayName);
      files.push_back({WorkspaceNode::Kind::MarkdownFile, std::move(displayName), std::move(path)});
    }
  }
  sortByFoldedName(files);

  // Probes follow the enumeration order, not the sorted one, so the same 32 are probed
  // whatever the names.
  std::vector<WorkspaceNode> folders;
  std::vector<std::string> unprobed;
  for (size_t i = 0; i < subfolders.size(); ++i) {
    Subfolder& sub = subfolders[i];
    std::string path = joinPath(folderText, sub.displayName);
    // With 40 subfolders, indexes 0 to 31 are probed and the last 8 become pending without being
    // opened.
    if (i >= static_cast<size_t>(MAX_PROBED_SUBDIRS)) {
      unprobed.push_back(std::move(path));
      continue;
    }
    switch (probeChildForMarkdown(folder, sub.systemName)) {
      case MarkdownProbe::Found:
        folders.push_back(
            {WorkspaceNode::Kind::Folder, std::move(sub.displayName), std::move(path)});
        break;
      case MarkdownProbe::Undetermined:
        out.pendingDirPaths.push_back(std::move(path));
        break;
      // A folder settled as having no Markdown appears neither among the children nor as pending.
      case MarkdownProbe::None:
        break;
    }
  }
  for (std::string& path : unprobed) out.pendingDirPaths.push_back(std::move(path));
  sortByFoldedName(folders);

  // Folders come before files, each group sorted on its own; pending paths stay in enumeration
  // order.
  out.children = std::move(folders);
  out.children.insert(out.children.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
  return std::nullopt;
}

}  // namespace lorvane
