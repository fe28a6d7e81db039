#include "shell/page_response.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/embedded_page.h"

namespace lorvane {
namespace {

std::string headerValue(std::string_view contentType, bool isPageDocument, std::string_view name) {
  std::string value;
  for (const HeaderField& field : pageResponseHeaders(contentType, isPageDocument)) {
    if (field.name == name) value = field.value;
  }
  return value;
}

// The content of the policy tag as the page writes it, http-equiv first, read as a browser
// would: any run of white space separates, none is kept at the ends.
std::string declaredPolicy(const std::string& html) {
  const size_t tag = html.find("http-equiv=\"Content-Security-Policy\"");
  const size_t start = html.find("content=\"", tag);
  if (tag == std::string::npos || start == std::string::npos) return {};
  const size_t end = html.find('"', start + 9);
  std::string policy;
  for (const char c : html.substr(start + 9, end - start - 9)) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (!space) {
      policy.push_back(c);
    } else if (!policy.empty() && policy.back() != ' ') {
      policy.push_back(' ');
    }
  }
  if (!policy.empty() && policy.back() == ' ') policy.pop_back();
  return policy;
}

TEST(PageResponseTest, TheEntryDocumentIsServedWithThePolicyOfItsOwnMetaTag) {
  const EmbeddedFile* entry = findEmbeddedFile("/");
  ASSERT_NE(entry, nullptr);
  const auto html = decompressEmbeddedFile(*entry);
  ASSERT_TRUE(html);
  const std::string declared = declaredPolicy(*html);
  ASSERT_NE(declared, "") << "the embedded index.html declares no policy";

  EXPECT_EQ(headerValue("text/html; charset=utf-8", true, "Content-Security-Policy"), declared);
  EXPECT_EQ(headerValue("text/javascript", false, "Content-Security-Policy"), "");
}

}  // namespace
}  // namespace lorvane
