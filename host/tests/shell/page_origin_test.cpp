#include "shell/page_origin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lorvane {
namespace {

TEST(PageOriginTest, OnlyTheExactOriginIsTheEmbeddedPage) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"lorvane://localhost/index.html", true},
      {"lorvane://localhost/", true},
      {"lorvane://localhost", true},
      {"lorvane://localhost?x=1", true},
      {"lorvane://localhost.evil/index.html", false},
      {"lorvane://localhost:8080/index.html", false},
      {"lorvane://localhostx/", false},
      {"LORVANE://localhost/", false},
      {"http://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, expected] : cases) EXPECT_EQ(isEmbeddedPageUri(uri), expected) << uri;
}

TEST(PageOriginTest, MainFrameNavigationStaysOnThePageOrGoesToTheBrowser) {
  const std::vector<std::pair<const char*, NavigationVerdict>> cases = {
      {"lorvane://localhost/index.html#intro", NavigationVerdict::Allow},
      {"https://example.org/", NavigationVerdict::OpenExternally},
      {"HTTP://example.org/", NavigationVerdict::OpenExternally},
      {"mailto:a@example.org", NavigationVerdict::Refuse},
      {"file:///etc/passwd", NavigationVerdict::Refuse},
      {"asset://localhost/%2Fetc%2Fpasswd", NavigationVerdict::Refuse},
      {"javascript:alert(1)", NavigationVerdict::Refuse},
      {"data:text/html,<p>", NavigationVerdict::Refuse},
      {"about:blank", NavigationVerdict::Refuse},
      {"other.md", NavigationVerdict::Refuse},
  };
  for (const auto& [uri, expected] : cases) {
    EXPECT_EQ(judgeMainFrameNavigation(uri), expected) << uri;
  }
}

TEST(PageOriginTest, TheOpenerTakesOnlyItsFourSchemes) {
  EXPECT_TRUE(isOpenableUrl("https://example.org"));
  EXPECT_TRUE(isOpenableUrl("Mailto:a@b"));
  EXPECT_TRUE(isOpenableUrl("tel:+86"));
  EXPECT_FALSE(isOpenableUrl("file:///bin/sh"));
  EXPECT_FALSE(isOpenableUrl("/usr/bin/xterm"));
  EXPECT_FALSE(isOpenableUrl("javascript:0"));
  EXPECT_FALSE(isOpenableUrl("-e:x"));
}

}  // namespace
}  // namespace lorvane
