#include <fnmatch.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dialog_requests.h"

namespace lorvane {
namespace {

// The patterns are read by shell-style matchers (GTK's file filters); fnmatch reads them the
// same way, so what a pattern admits is checked rather than how it is spelled.
bool admits(const std::string& pattern, const char* name) {
  return fnmatch(pattern.c_str(), name, FNM_PERIOD) == 0;
}

TEST(ExtensionPatternTest, AdmitsTheExtensionInAnyLetterCaseAndNothingElse) {
  struct Case {
    const char* extension;
    std::vector<const char*> admitted;
    std::vector<const char*> refused;
  };
  const Case cases[] = {
      {"md",
       {"a.md", "A.MD", "notes.Md", "说明.mD", "x.y.md"},
       {"a.mdx", "a.txt", "amd", "a.md.bak", "md"}},
      {"MD", {"a.md", "A.MD"}, {"a.m"}},
      {"markdown", {"a.markdown", "A.MarkDown"}, {"a.markdow", "a.md"}},
      {"tar.gz", {"a.tar.gz", "A.TAR.GZ"}, {"a.gz", "a.tar"}},
      {"7z", {"a.7z", "a.7Z"}, {"a.z"}},
      {"笔记", {"a.笔记"}, {"a.笔"}},
      {"*", {"a.md", "README", "a b.TXT"}, {}},
  };
  for (const Case& c : cases) {
    const std::string pattern = caseInsensitiveExtensionPattern(c.extension);
    for (const char* name : c.admitted) {
      EXPECT_TRUE(admits(pattern, name)) << c.extension << " -> " << pattern << " on " << name;
    }
    for (const char* name : c.refused) {
      EXPECT_FALSE(admits(pattern, name)) << c.extension << " -> " << pattern << " on " << name;
    }
  }
}

}  // namespace
}  // namespace lorvane
