/*
 * Checks the last step of an export, putting the finished file at its target, and the clearing of
 * folders that earlier runs left behind. Both are judged by what is on disk afterwards, so each
 * refusal is paired with a look at what had to stay untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/fs/file_kind.h"
#include "core/platform/export_files.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::fsPath;
using testing_support::ScratchTree;

// Binary mode keeps the bytes as they are, without line end conversion.
std::string readFile(const std::string& path) {
  std::ifstream in(fsPath(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowsExportPlaces, TheFinishedFileIsAddedOrReplacesAFileAndNothingElse) {
  ScratchTree tree;
  const std::string finished = tree.file("printed.pdf", "%PDF-new");
  const std::string document = tree.file("out/read.pdf", "a document read as text");
  tree.folder("out/folder.pdf");
  tree.file("out/old.pdf", "%PDF-old");
  const auto identity = fileIdentity(document);
  ASSERT_TRUE(identity);
  // An open document is recognised by the identity of its file and not by the text of its path, so
  // another spelling of the path would not get round the refusal.
  const auto isOpen = [&](const FileIdentity& file) { return file == *identity; };

  // The same finished file serves all four calls, so placing must leave the source where it is.
  EXPECT_EQ(placeFinishedFile(finished, tree.path("out/new.pdf"), isOpen).result,
            Placement::Result::Placed);
  EXPECT_EQ(readFile(tree.path("out/new.pdf")), "%PDF-new");
  EXPECT_EQ(placeFinishedFile(finished, tree.path("out/old.pdf"), isOpen).result,
            Placement::Result::Placed);
  EXPECT_EQ(readFile(tree.path("out/old.pdf")), "%PDF-new");
  EXPECT_EQ(placeFinishedFile(finished, document, isOpen).result,
            Placement::Result::RefusedOpenDocument);
  EXPECT_EQ(readFile(document), "a document read as text");
  EXPECT_EQ(placeFinishedFile(finished, tree.path("out/folder.pdf"), isOpen).result,
            Placement::Result::RefusedNotRegular);
  EXPECT_EQ(inspectTarget(tree.path("out/missing.pdf")).kind, TargetKind::Nothing);
  // No copy is left beside the targets.
  EXPECT_FALSE(pathExists(tree.path("out/read.pdf.lorvane-part")));
  EXPECT_FALSE(pathExists(tree.path("out/folder.pdf.lorvane-part")));
}

TEST(WindowsExportPlaces, OnlyFoldersWhoseLockNoOneHoldsAreSwept) {
  ScratchTree tree;
  const std::string temp = tree.folder("tmp");
  // This folder gets a lock that is released at once, as if its owner had ended.
  const std::string dead = tree.folder("tmp/lorvane-export-dead01");
  { const FolderLock gone = lockFolder(dead); }
  const PrivateFolder live = makePrivateFolder(temp, "lorvane-export-");
  ASSERT_TRUE(live.lock.held());
  // This one has a matching prefix but was never locked. It must stay, because a missing lock does
  // not prove that the owner is gone.
  const std::string unlocked = tree.folder("tmp/lorvane-update-unlocked");

  sweepStaleFolders(temp, {"lorvane-export-", "lorvane-update-"});

  EXPECT_FALSE(pathExists(dead));
  EXPECT_TRUE(isFolder(live.path));
  EXPECT_TRUE(isFolder(unlocked));
}

}  // namespace
}  // namespace lorvane
