/*
 * Checks two decisions about addresses: whether one belongs to the embedded page, and what happens
 * to a link, which can be opened by the opener service, navigated to in the main frame, handed
 * outside or refused. The tables put near misses beside the accepted forms, because a loose prefix
 * comparison would let them through.
 */
#include "shell/page_origin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lorvane {
namespace {

TEST(PageOriginTest, OnlyTheExactOriginIsTheEmbeddedPage) {
  // After the host name the address may end or go on with a slash or a question mark. A port, a
  // longer host name or a scheme in capitals makes it a different origin.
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

TEST(PageOriginTest, ALinkLeavesOnlyByItsScheme) {
  struct Case {
    const char* uri;
    // This answer and the navigation verdict are independent: mailto and tel may be opened by the
    // service, yet the main frame refuses to navigate to them.
    bool openable;                 // by the opener service
    NavigationVerdict navigation;  // of the main frame
  };
  // For links the scheme is matched whatever its case, but it must be whole and start the text:
  // httpx, telnet, a leading space and a bare "https" without a colon all fail. Only the embedded
  // page itself is allowed to load in the frame.
  const Case cases[] = {
      {"https://example.org/", true, NavigationVerdict::OpenExternally},
      {"http://localhost:5173/", true, NavigationVerdict::OpenExternally},
      {"HTTP://example.org/", true, NavigationVerdict::OpenExternally},
      {"mailto:a@example.org", true, NavigationVerdict::Refuse},
      {"Mailto:a@b", true, NavigationVerdict::Refuse},
      {"tel:+86", true, NavigationVerdict::Refuse},
      {"lorvane://localhost/index.html#intro", false, NavigationVerdict::Allow},
      {"lorvane://localhost.evil/", false, NavigationVerdict::Refuse},
      {"file:///etc/passwd", false, NavigationVerdict::Refuse},
      {"asset://localhost/%2Fetc%2Fpasswd", false, NavigationVerdict::Refuse},
      {"javascript:alert(1)", false, NavigationVerdict::Refuse},
      {"data:text/html,<p>", false, NavigationVerdict::Refuse},
      {"about:blank", false, NavigationVerdict::Refuse},
      {"ftp://example.org/", false, NavigationVerdict::Refuse},
      {"httpx://example.org/", false, NavigationVerdict::Refuse},
      {"telnet://example.org/", false, NavigationVerdict::Refuse},
      {" https://example.org/", false, NavigationVerdict::Refuse},
      {"https", false, NavigationVerdict::Refuse},
      {"other.md", false, NavigationVerdict::Refuse},
      {"/usr/bin/xterm", false, NavigationVerdict::Refuse},
      {"-e:x", false, NavigationVerdict::Refuse},
      {"", false, NavigationVerdict::Refuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isOpenableUrl(c.uri), c.openable) << c.uri;
    EXPECT_EQ(judgeMainFrameNavigation(c.uri), c.navigation) << c.uri;
  }
}

}  // namespace
}  // namespace lorvane
