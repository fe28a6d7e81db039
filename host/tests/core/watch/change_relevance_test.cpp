/*
 * Checks two decisions made from a reported file change: whether it matters to the workspace, and
 * how the watcher of a single document should react. The first test needs real files and folders,
 * because the same kind of change is judged differently for a folder that exists and one that is
 * gone. The second names paths that are never created and passes the folder flag instead. The
 * third compares path text against one watched document and creates nothing on disk.
 */
#include "core/watch/change_relevance.h"

#include <gtest/gtest.h>

#include "core/platform/path_text.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::ScratchTree;
using Kind = FsChangeKind;

TEST(WorkspaceChangeRelevance, FoldersAndMarkdownNamesCountButFileContentDoesNot) {
  ScratchTree tree;
  const std::string folder = tree.folder("docs");
  const std::string ignoredFolder = tree.folder("node_modules");
  const std::string markdown = tree.file("x.md");
  const std::string text = tree.file("notes.txt");
  // These two are only named, never created. A removed "gone.md" still counts by its name, but
  // nothing tells that a removed "gone" was a folder, so it does not.
  const std::string goneMarkdown = tree.path("gone.md");
  const std::string goneFolder = tree.path("gone");
  struct Case {
    Kind kind;
    std::vector<std::string> paths;
    bool relevant;
  };
  // One relevant path is enough: the rename from notes.txt to gone.md counts through its second
  // path. A Markdown name helps only when an entry is created, removed or renamed; for changed
  // data or metadata the path must be a folder.
  const std::vector<Case> cases{
      {Kind::Created, {markdown}, true},
      {Kind::Created, {text}, false},
      {Kind::Created, {folder}, true},
      {Kind::Created, {ignoredFolder}, true},
      {Kind::Removed, {goneMarkdown}, true},
      {Kind::Removed, {goneFolder}, false},
      {Kind::ModifiedName, {text, goneFolder}, false},
      {Kind::ModifiedName, {text, goneMarkdown}, true},
      {Kind::ModifiedData, {markdown}, false},
      {Kind::ModifiedData, {folder}, true},
      {Kind::ModifiedMetadata, {markdown}, false},
      {Kind::ModifiedMetadata, {folder}, true},
      {Kind::ModifiedUnspecified, {folder}, true},
      {Kind::ModifiedUnspecified, {goneMarkdown}, false},
      {Kind::ModifiedOther, {folder}, false},
      {Kind::Access, {folder}, false},
      {Kind::Unspecified, {markdown}, false},
      {Kind::Other, {folder}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWorkspaceChangeRelevant({c.kind, c.paths}), c.relevant)
        << static_cast<int>(c.kind) << " " << c.paths.back();
  }
}

TEST(WorkspaceChangeRelevance, APathThePlatformCallsAFolderCountsWhenItComesOrGoes) {
  ScratchTree tree;
  // Neither path exists, so looking at the disk cannot show a folder. The rows with gone differ by
  // the flag alone: removed with true counts, removed with false does not.
  const std::string goneFolder = tree.path("gone");
  const std::string goneText = tree.path("gone.txt");
  struct Case {
    Kind kind;
    std::string path;
    bool folder;
    bool relevant;
  };
  const Case cases[] = {
      {Kind::Removed, goneFolder, true, true},
      {Kind::Removed, goneFolder, false, false},
      {Kind::ModifiedName, goneFolder, true, true},
      {Kind::Created, goneFolder, true, true},
      {Kind::Removed, goneText, false, false},
      {Kind::ModifiedName, goneText, false, false},
      // Only a change of the folder's name or presence alters the panel.
      {Kind::ModifiedOther, goneFolder, true, false},
      {Kind::Access, goneFolder, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWorkspaceChangeRelevant({c.kind, {c.path}, c.folder}), c.relevant)
        << static_cast<int>(c.kind) << " " << c.path << " folder " << c.folder;
  }
}

// A path matches if its components are equal or if its whole text is equal apart from case.
// "/docs//Note.md/" passes the first way and "/docs/note.md" the second; "//docs//note.md" fails
// both, since its case spoils the components and its extra slashes spoil the text.
TEST(DocumentReaction, ConcernsTheDocumentByComponentsOrFoldedTextAndReactsByKind) {
  const std::string watched = "/docs/Note.md";
  struct Case {
    Kind kind;
    std::vector<std::string> paths;
    DocumentReaction reaction;
  };
  const auto now = DocumentReaction::ReportRemovedNow;
  const auto later = DocumentReaction::ReportModifiedWhenQuiet;
  const auto ignore = DocumentReaction::Ignore;
  // A rename is answered at once like a removal, while changed data waits for quiet. The watched
  // document may stand anywhere in the list, as in the row where Other.md comes first. A matching
  // path is not enough by itself: creation, access and metadata changes of the document are
  // ignored.
  const std::vector<Case> cases{
      {Kind::Removed, {watched}, now},
      {Kind::ModifiedName, {"/docs/note.md"}, now},
      {Kind::ModifiedData, {"/docs//Note.md/"}, later},
      {Kind::ModifiedUnspecified, {watched}, later},
      {Kind::ModifiedData, {"//docs//note.md"}, ignore},  // differs in case and separators
      // A backslash is a name character on POSIX and a separator on Windows.
      {Kind::ModifiedData, {"\\docs\\Note.md"}, kPathSeparator == '\\' ? later : ignore},
      {Kind::Removed, {"/docs/Other.md"}, ignore},
      {Kind::Removed, {"/docs/Other.md", watched}, now},
      {Kind::ModifiedMetadata, {watched}, ignore},
      {Kind::ModifiedOther, {watched}, ignore},
      {Kind::Created, {watched}, ignore},
      {Kind::Access, {watched}, ignore},
      {Kind::Unspecified, {watched}, ignore},
      {Kind::Other, {watched}, ignore},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(documentReaction({c.kind, c.paths}, watched), c.reaction)
        << static_cast<int>(c.kind) << " " << c.paths.back();
  }
}

}  // namespace
}  // namespace lorvane
