/*
 * Decides which file system changes deserve an event, separately for the workspace and for the
 * watched document. The workspace test goes by the kind of change first, then by what the paths
 * are on disk or by name. The document test matches paths by text alone and only then looks at the
 * kind. Nothing here keeps state between calls.
 */
#include "core/watch/change_relevance.h"

#include <algorithm>
#include <string>

#include "core/fs/file_kind.h"
#include "core/paths/markdown_path.h"
#include "core/platform/path_text.h"
#include "core/text/ascii_case.h"

namespace lorvane {
namespace {

bool anyFolder(const FsChange& change) {
  return std::any_of(change.paths.begin(), change.paths.end(),
                     [](const std::string& path) { return isFolder(path); });
}

}  // namespace

bool isWorkspaceChangeRelevant(const FsChange& change) {
  switch (change.kind) {
    case FsChangeKind::Created:
    case FsChangeKind::Removed:
    case FsChangeKind::ModifiedName:
      // A removed path has no metadata left, so only its name or the platform's word that
      // it was a folder can make it count.
      if (change.folder) return true;
      // One matching path is enough. A removed Markdown file no longer exists on disk, so its name
      // alone makes it count.
      return std::any_of(change.paths.begin(), change.paths.end(), [](const std::string& path) {
        return isFolder(path) || isMarkdownPath(path);
      });
    case FsChangeKind::ModifiedUnspecified:
    case FsChangeKind::ModifiedData:
    case FsChangeKind::ModifiedMetadata:
      // Saving a Markdown file in place ends here as irrelevant, since its path is not a folder.
      return anyFolder(change);
    case FsChangeKind::ModifiedOther:
    case FsChangeKind::Access:
    case FsChangeKind::Unspecified:
    case FsChangeKind::Other:
      break;
  }
  return false;
}

bool isSameDocumentPath(std::string_view reported, std::string_view watched) {
  // Either test suffices: "/w/Note.md" matches "/w/note.md" by the folded text, which also spares
  // building the two component keys.
  return equalsAsciiFolded(reported, watched) ||
         pathComponentsKey(reported) == pathComponentsKey(watched);
}

DocumentReaction documentReaction(const FsChange& change, std::string_view watchedPath) {
  const bool concernsDocument = std::any_of(
      change.paths.begin(), change.paths.end(),
      [watchedPath](const std::string& path) { return isSameDocumentPath(path, watchedPath); });
  if (!concernsDocument) return DocumentReaction::Ignore;
  switch (change.kind) {
    case FsChangeKind::Removed:
    case FsChangeKind::ModifiedName:  // renamed away, or another file renamed onto its name
      return DocumentReaction::ReportRemovedNow;
    case FsChangeKind::ModifiedUnspecified:
    case FsChangeKind::ModifiedData:
      return DocumentReaction::ReportModifiedWhenQuiet;
    // A file created at the watched path sends nothing by itself; a later content change does.
    case FsChangeKind::ModifiedMetadata:
    case FsChangeKind::ModifiedOther:
    case FsChangeKind::Created:
    case FsChangeKind::Access:
    case FsChangeKind::Unspecified:
    case FsChangeKind::Other:
      break;
  }
  return DocumentReaction::Ignore;
}

}  // namespace lorvane
