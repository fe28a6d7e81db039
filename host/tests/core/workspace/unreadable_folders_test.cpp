/*
 * Checks how the workspace commands answer when folders cannot be opened or vanish while being
 * read. The POSIX tests fill a ScratchTree, block access with an open-file ceiling or mode 0,
 * store the outcomes, and judge them after the block has ended. The last test also runs on Windows
 * and races the commands against a thread that makes and removes folders.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <thread>

#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"
#include "core/workspace/workspace_commands.h"
#include "core/workspace/workspace_test_support.h"

namespace lorvane {
namespace {

using testing_support::answerOf;
using testing_support::ScratchTree;

#ifndef _WIN32
// POSIX only: an open-file ceiling and permission bits make folders unopenable here; Windows
// has neither to lower.
using testing_support::OpenFileCeiling;

constexpr const char* kCannotOpen = "读取目录失败: Too many open files (os error 24)";

TEST(UnopenableFolders, FailTheListingsAndCountAsEmptyForProbesAndSearches) {
  ScratchTree tree;
  tree.file("sub/x.md");
  const std::string root = tree.root();
  // Declared outside the block and assigned inside it, so the outcomes outlive the ceiling object
  // and are compared after it is gone.
  Outcome scan = Outcome::success(nullptr), list = scan, files = scan, probe = scan, find = scan;
  {
    OpenFileCeiling ceiling(0);
    scan = scanWorkspaceRoot(root);
    list = listWorkspaceDir(root);
    files = listMarkdownFiles(root);
    probe = probeWorkspaceSubdirs(root, {root + "/sub"});
    find = findFirstMarkdown(root);
  }
  EXPECT_EQ(scan.error(), kCannotOpen);
  EXPECT_EQ(list.error(), kCannotOpen);
  EXPECT_EQ(files.error(), kCannotOpen);
  // The probe succeeds and says false although sub/x.md exists. The text comparison also fixes the
  // key order, and root must hold nothing that JSON escapes.
  EXPECT_EQ(answerOf(probe).dump(), R"([{"path":")" + root + R"(/sub","hasMarkdown":false}])");
  EXPECT_TRUE(answerOf(find).is_null());
}

TEST(UnopenableFolders, AnUnopenableSubfolderIsDroppedByAListingButFailsTheFileList) {
  ScratchTree tree;
  tree.file("sub/x.md");
  Outcome scan = Outcome::success(nullptr), files = scan;
  {
    // One descriptor is enough to open the root but not sub as well, so the failure lands on the
    // subfolder.
    OpenFileCeiling ceiling(1);
    scan = scanWorkspaceRoot(tree.root());
    files = listMarkdownFiles(tree.root());
  }
  EXPECT_EQ(answerOf(scan).at("children"), Json::array());
  EXPECT_EQ(files.error(), kCannotOpen);
}

TEST(UnopenableFolders, PermissionDeniedIsReportedWithTheSystemText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads folders whatever their mode";
  ScratchTree tree;
  const std::string locked = tree.folder("locked");
  tree.file("locked/x.md");
  ::chmod(locked.c_str(), 0);
  // Both scans need mode 0. The mode goes back before the expectations, so that the tree's
  // destructor can empty the folder.
  const Outcome scan = scanWorkspaceRoot(locked);
  const Json parent = answerOf(scanWorkspaceRoot(tree.root()));
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(scan.error(), "读取目录失败: Permission denied (os error 13)");
  EXPECT_EQ(parent.at("children"), Json::array());
}

#endif  // _WIN32

// Folders appear and vanish while every command reads the tree: each answer is a value that
// serialises or one of the reading messages.
TEST(VanishingFolders, GiveAnswersOrReadingMessagesNeverACrash) {
  ScratchTree tree;
  tree.file("stable/a.md");
  tree.folder("churn");
  std::atomic<bool> stop{false};
  // Reuses eight names, d0 to d7, so a folder being read may vanish and come back.
  std::thread churn([&] {
    for (int round = 0; !stop.load(); ++round) {
      const std::string name = "churn/d" + std::to_string(round % 8);
      tree.file(name + "/x.md");
      tree.file(name + "/sub/y.md");
      std::error_code ignored;
      std::filesystem::remove_all(tree.path(name), ignored);
    }
  });
  const std::string root = tree.root();
  const std::string churn_dir = tree.path("churn");
  for (int i = 0; i < 150; ++i) {
    for (const Outcome& outcome :
         {scanWorkspaceRoot(root), listWorkspaceDir(churn_dir), listMarkdownFiles(root),
          probeWorkspaceSubdirs(root, {churn_dir}), findFirstMarkdown(churn_dir)}) {
      if (outcome.ok()) {
        EXPECT_NO_THROW(outcome.value().dump());
      } else {
        EXPECT_TRUE(outcome.error().rfind("读取目录失败: ", 0) == 0 ||
                    outcome.error().rfind("读取目录项失败: ", 0) == 0)
            << outcome.error();
      }
    }
  }
  // The flag must be set before the join, or the loop never ends; the join must precede the
  // destruction of tree and stop, which the thread uses by reference.
  stop = true;
  churn.join();
}

}  // namespace
}  // namespace lorvane
