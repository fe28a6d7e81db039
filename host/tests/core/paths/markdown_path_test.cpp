/*
 * Runs one check over a table of paths, comparing the Markdown verdict with the expected one.
 */
#include "core/paths/markdown_path.h"

#include <gtest/gtest.h>

namespace lorvane {
namespace {

struct Case {
  const char* path;
  bool markdown;
};

class MarkdownPathTest : public testing::TestWithParam<Case> {};

TEST_P(MarkdownPathTest, JudgesTheLastComponentsExtension) {
  EXPECT_EQ(isMarkdownPath(GetParam().path), GetParam().markdown) << GetParam().path;
}

// The extension ignores letter case and a trailing slash, so "dir.md/" counts. ".md" does not,
// being a bare dot name without an extension, nor does "a.md/..", whose last component is "..".
// Two cases put non-ASCII bytes in the extension, which must simply not match.
INSTANTIATE_TEST_SUITE_P(
    Names, MarkdownPathTest,
    testing::Values(Case{"notes.md", true}, Case{"x.MD", true}, Case{"x.Markdown", true},
                    Case{"README.MARKDOWN", true}, Case{".notes.md", true},
                    Case{"/docs/a b/笔记.md", true}, Case{"dir.md/", true}, Case{"docs/a.md", true},
                    Case{".md", false}, Case{"x.mdx", false}, Case{"x.txt", false},
                    Case{"x.md.bak", false}, Case{"notes.md.txt", false}, Case{"..", false},
                    Case{"a/..", false}, Case{"", false}, Case{"/", false}, Case{"md", false},
                    Case{"x.", false}, Case{"x.m\xC3\x84", false},
                    Case{"x.\xFF"
                         "md",
                         false},
                    Case{"a.md/..", false}));

}  // namespace
}  // namespace lorvane
