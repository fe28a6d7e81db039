/*
 * Gives HTML snippets to findPagePolicy and checks the policy it extracts from the meta tag, or
 * that it finds none and explains why. The accepted snippets vary quoting, letter case, attribute
 * order and white space; the rejected ones lack a single, usable policy.
 */
#include "page_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lorvane::tools {
namespace {

TEST(PagePolicyTest, ReadsTheOnePolicyTagAsOneHeaderLine) {
  struct Case {
    const char* html;
    std::optional<std::string> policy;
  };
  // Line breaks and runs of spaces become one space and the ends are trimmed, so the result fits
  // on a header line. Known character references are decoded, while an unknown one is an error.
  // Tags inside comments or scripts do not count. Two policy tags give no result instead of the
  // first one, and a blank, missing or non-ASCII content gives none either.
  const Case cases[] = {
      {R"(<meta charset="UTF-8" /><meta http-equiv="Content-Security-Policy" content="default-src 'self'" />)",
       "default-src 'self'"},
      {"<head>\n    <meta\n      http-equiv=\"Content-Security-Policy\"\n      "
       "content=\"default-src "
       "'self';\n        img-src data:\"\n    />",
       "default-src 'self'; img-src data:"},
      {R"(<META CONTENT="script-src 'none'" HTTP-EQUIV="content-security-policy">)",
       "script-src 'none'"},
      {R"(<meta http-equiv='Content-Security-Policy' content='img-src "x"'>)", R"(img-src "x")"},
      {R"(<meta http-equiv=Content-Security-Policy content=default-src>)", "default-src"},
      {R"(<meta http-equiv="Content-Security-Policy" content="  a &amp;&#39;b&#x27;  ">)",
       "a &'b'"},
      {R"(<meta name="viewport" content="width=device-width"><meta http-equiv="refresh" content="5">)",
       std::nullopt},
      {R"(<!-- <meta http-equiv="Content-Security-Policy" content="a"> --><p>)", std::nullopt},
      {R"(<script>"<meta http-equiv='Content-Security-Policy' content='a'>"</script>)",
       std::nullopt},
      {R"(<meta http-equiv="Content-Security-Policy" content="a"><meta http-equiv="Content-Security-Policy" content="b">)",
       std::nullopt},
      {R"(<meta http-equiv="Content-Security-Policy" content="   ">)", std::nullopt},
      {R"(<meta http-equiv="Content-Security-Policy">)", std::nullopt},
      {R"(<meta http-equiv="Content-Security-Policy" content="img-src &unknown; x">)",
       std::nullopt},
      {"<meta http-equiv=\"Content-Security-Policy\" content=\"img-src \xE5\x9B\xBE\">",
       std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const PagePolicy found = findPagePolicy(c.html);
    EXPECT_EQ(found.policy, c.policy) << c.html;
    // A missing policy must come with an explanation, even for an empty page.
    if (!found.policy) {
      EXPECT_FALSE(found.error.empty()) << c.html;
    }
  }
}

}  // namespace
}  // namespace lorvane::tools
