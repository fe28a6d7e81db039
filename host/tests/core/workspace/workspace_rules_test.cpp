/*
 * Pins two name rules of the workspace as tables of inputs and answers: which folder names are
 * ignored, and when one path lies within another. Both are pure text checks, so no files are made.
 */
#include <gtest/gtest.h>

#include "core/platform/path_text.h"
#include "core/workspace/ignored_dir_name.h"
#include "core/workspace/within_folder.h"

namespace lorvane {
namespace {

TEST(IgnoredDirName, MatchesTheWholeNameWithAsciiFolded) {
  for (const char* name : {".git", ".svn", ".hg", "node_modules", "out", "__pycache__", ".pnpm",
                           ".pnpm-store", ".cursor", ".vscode", ".idea", "vendor", "build",
                           "target", "dist", "Node_Modules", "DIST", ".Git"}) {
    EXPECT_TRUE(isIgnoredDirName(name)) << name;
  }
  // Near misses: .github only starts with an ignored name, my_vendor only ends with one, and the
  // last entry uses full-width letters, which ASCII folding leaves alone.
  for (const char* name :
       {"", "dist2", "builds", ".github", "my_vendor", "outs", ".", "node_modules/", "ＤＩＳＴ"}) {
    EXPECT_FALSE(isIgnoredDirName(name)) << name;
  }
}

// Sharing leading text is not enough: "/ab" is outside "/a", while a folder lies within itself.
// Letter case counts.
TEST(WithinFolder, ComparesWholeComponentsIgnoringRepeatedSeparators) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  // On Windows "//a/b" is the share \\a\b and a backslash separates.
  for (const Case& c :
       {Case{"/a/b", "/a", true}, Case{"/a", "/a", true}, Case{"/a//b/", "/a/", true},
        Case{"//a/b", "/a", kPathSeparator == '/'}, Case{"/ab", "/a", false},
        Case{"/a", "/a/b", false}, Case{"/b/a", "/a", false}, Case{"/A/b", "/a", false},
        Case{"a/b", "/a", false}, Case{"/x", "/", true},
        Case{"/a\\b", "/a", kPathSeparator == '\\'}, Case{"rel/x", "rel", true}}) {
    EXPECT_EQ(isWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
  }
}

}  // namespace
}  // namespace lorvane
