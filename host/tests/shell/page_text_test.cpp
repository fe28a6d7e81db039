/*
 * Checks that each NUL in a text is replaced by a visible backslash and zero, while text without
 * one stays unchanged.
 */
#include "shell/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane {
namespace {

using namespace std::string_literals;

TEST(PageTextTest, ShowsEveryNulSoTheTextIsNotCutShort) {
  struct Case {
    std::string given;
    std::string shown;
  };
  // The s suffix keeps the NULs inside the strings; a plain literal would end at the first one.
  const Case cases[] = {
      {"", ""},
      {"不是有效文件: /w/a.md", "不是有效文件: /w/a.md"},
      {"不是有效文件: /w/a.md\0.txt"s, "不是有效文件: /w/a.md\\0.txt"},
      {"\0a\0\0b"s, "\\0a\\0\\0b"},
      {"/w/a.md\0"s, "/w/a.md\\0"},
      {"\0"s, "\\0"},
  };
  for (const Case& c : cases) {
    const std::string shown = withVisibleNuls(c.given);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(shown.find('\0'), std::string::npos);
  }
}

}  // namespace
}  // namespace lorvane
