#include "core/platform/export_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

// Only folders whose lock shows they were this program's and that no running process holds
// go; everything else with a similar name stays.
TEST(StaleFolders, OnlyScratchFoldersNoRunningProcessHoldsAreSwept) {
  testing_support::ScratchTree tree;
  const std::string temp = tree.folder("tmp");
  const std::string dead = tree.folder("tmp/lorvane-export-dead01");
  tree.file("tmp/lorvane-export-dead01/profile/big", "x");
  { const FolderLock gone = lockFolder(dead); }  // its holder has ended
  const std::string deadUpdate = tree.folder("tmp/lorvane-update-dead02");
  { const FolderLock gone = lockFolder(deadUpdate); }
  const PrivateFolder live = makePrivateFolder(temp, "lorvane-export-");
  ASSERT_TRUE(live.lock.held());
  tree.folder("tmp/lorvane-export-unlocked");  // not one of ours: no lock file
  tree.folder("tmp/other-dead03");
  { const FolderLock gone = lockFolder(tree.path("tmp/other-dead03")); }
  tree.file("tmp/lorvane-export-file", "a file, not a folder");
  const std::string elsewhere = tree.folder("elsewhere");
  { const FolderLock gone = lockFolder(elsewhere); }
  std::filesystem::create_directory_symlink(elsewhere, tree.path("tmp/lorvane-export-link"));

  sweepStaleFolders(temp, {"lorvane-export-", "lorvane-update-"});

  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_FALSE(std::filesystem::exists(deadUpdate));
  EXPECT_TRUE(std::filesystem::exists(live.path));
  EXPECT_TRUE(std::filesystem::exists(tree.path("tmp/lorvane-export-unlocked")));
  EXPECT_TRUE(std::filesystem::exists(tree.path("tmp/other-dead03")));
  EXPECT_TRUE(std::filesystem::exists(tree.path("tmp/lorvane-export-file")));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.path("tmp/lorvane-export-link")));
  EXPECT_TRUE(std::filesystem::exists(tree.path("elsewhere/.lock")));
}

}  // namespace
}  // namespace lorvane
