/*
 * Checks how an asset address becomes a file path and how a path's extension selects the content
 * type, each through a table or list of inputs with exact results.
 */
#include "shell/asset_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/content_type.h"

namespace lorvane {
namespace {

TEST(AssetRequestTest, DecodesThePathOrRefuses) {
  // The slash after the host is not part of the path: %2Fa.png gives /a.png, while docs%2Fimg
  // stays relative. A query is cut off before decoding, so an encoded %3F survives as a question
  // mark in the name. An empty path, an encoded NUL and an incomplete or non-hexadecimal escape
  // give no path.
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"asset://localhost/%2Fhome%2Fu%2Fimg%2Fa.png", "/home/u/img/a.png"},
      {"asset://localhost/%2Fdocs%2F%E5%9B%BE%20%E7%89%87%2Fa%20b.png", "/docs/图 片/a b.png"},
      {"asset://localhost/%2Fa.png?v=2#x", "/a.png"},
      {"asset://localhost/%2Fa%3Fb.png", "/a?b.png"},
      {"asset://localhost/docs%2Fimg%2Fa.png", "docs/img/a.png"},
      {"asset://localhost/", std::nullopt},
      {"asset://evil/%2Fetc%2Fpasswd", std::nullopt},
      {"asset://localhost/%2Fa%00.png", std::nullopt},
      {"asset://localhost/%2Fa%2", std::nullopt},
      {"asset://localhost/%2Fa%zz", std::nullopt},
      {"lorvane://localhost/%2Fa.png", std::nullopt},
  };
  for (const auto& [uri, expected] : cases) EXPECT_EQ(assetPathFromUri(uri), expected) << uri;
}

TEST(ContentTypeTest, FollowsTheExtensionWhateverItsCase) {
  EXPECT_EQ(contentTypeForPath("/a/b.PNG"), "image/png");
  EXPECT_EQ(contentTypeForPath("/a/b.jpeg"), "image/jpeg");
  EXPECT_EQ(contentTypeForPath("/assets/index.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(contentTypeForPath("/index.html"), "text/html; charset=utf-8");
  // A name that starts with its only dot has no extension.
  EXPECT_EQ(contentTypeForPath("/a/.png"), "application/octet-stream");
  EXPECT_EQ(contentTypeForPath("/a/noext"), "application/octet-stream");
  EXPECT_EQ(contentTypeForPath("/a.svg/x"), "application/octet-stream");
}

}  // namespace
}  // namespace lorvane
