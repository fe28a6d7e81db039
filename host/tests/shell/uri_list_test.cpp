/*
 * Feeds text in the text/uri-list form to localPathsFromUriList and compares the paths it returns,
 * in order. Lines that name no local file are left out without spoiling the rest of the list, so a
 * list with nothing usable gives an empty result.
 */
#include "shell/gtk/uri_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane::gtk {
namespace {

TEST(UriListTest, GivesTheLocalPathsOfADroppedList) {
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> paths;
  };
  // An escaped "/" is refused because decoding it would turn one file name into a folder and a
  // file. The bytes FF and a lone C3 are not UTF-8, and each becomes U+FFFD, written here as EF BF
  // BD.
  const Case cases[] = {
      {"spaces", "file:///home/u/my%20notes/a%20b.md\r\n", {"/home/u/my notes/a b.md"}},
      {"Chinese names percent-encoded",
       "file:///tmp/%E7%AC%94%E8%AE%B0/%E8%AF%BB%E6%88%91.md\r\n",
       {"/tmp/笔记/读我.md"}},
      {"Chinese names as they are", "file:///tmp/笔记.md\r\n", {"/tmp/笔记.md"}},
      {"several, CRLF, order kept, no final line end",
       "file:///b.md\r\nfile:///a%20folder\r\nfile:///c.md",
       {"/b.md", "/a folder", "/c.md"}},
      {"LF only", "file:///a.md\nfile:///b.md\n", {"/a.md", "/b.md"}},
      {"comments",
       "# dragged from a file manager\r\nfile:///a.md\r\n#file:///hidden.md\r\n",
       {"/a.md"}},
      {"blank lines and spaces around", "\r\n  file:///a.md  \r\n\r\n", {"/a.md"}},
      {"other schemes skipped",
       "https://example.org/a.md\r\nfile:///kept.md\r\ntrash:///x.md\r\nmailto:a@b.c\r\n"
       "sftp://host/x.md\r\n",
       {"/kept.md"}},
      {"this machine by name", "file://localhost/etc/hosts\r\n", {"/etc/hosts"}},
      {"another machine skipped", "file://far-away.example/etc/hosts\r\n", {}},
      {"escaped separator and NUL name nothing", "file:///a%2Fb.md\r\nfile:///a%00.md\r\n", {}},
      {"not valid UTF-8", "file:///tmp/%FFx%C3.md\r\n", {"/tmp/\xEF\xBF\xBDx\xEF\xBF\xBD.md"}},
      {"percent sign itself", "file:///tmp/100%25.md\r\n", {"/tmp/100%.md"}},
      {"a folder", "file:///home/u/docs/\r\n", {"/home/u/docs/"}},
      {"empty list", "", {}},
      {"only line ends", "\r\n\r\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localPathsFromUriList(c.list), c.paths) << c.name;
  }
}

TEST(UriListTest, ReadsOnlyTheGivenBytes) {
  const std::string data = "file:///a.md\r\nfile:///b.md\r\n";
  // The first line takes 12 characters plus CRLF, 14 bytes in all. The second URI follows directly
  // in memory with no NUL between, so reading past the view's end would show up as an extra path.
  EXPECT_EQ(localPathsFromUriList(std::string_view(data).substr(0, 14)),
            std::vector<std::string>{"/a.md"});
}

}  // namespace
}  // namespace lorvane::gtk
