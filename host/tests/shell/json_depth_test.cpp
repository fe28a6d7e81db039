#include "shell/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane {
namespace {

std::string nested(size_t levels, const std::string& inner = "1") {
  std::string text;
  for (size_t i = 0; i < levels; ++i) text += i % 2 ? "{\"k\":" : "[";
  text += inner;
  for (size_t i = levels; i-- > 0;) text += i % 2 ? "}" : "]";
  return text;
}

TEST(JsonDepthTest, CountsOnlyTheBracketsOutsideStrings) {
  struct Case {
    std::string json;
    size_t limit;
    bool deeper;
  };
  const Case cases[] = {
      {"1", 0, false},
      {"\"[[[[\"", 0, false},
      {"[]", 0, true},
      {"[]", 1, false},
      {nested(64), 64, false},
      {nested(65), 64, true},
      {"[[],[],[[]]]", 3, false},
      {"[[],[],[[]]]", 2, true},
      // Brackets and escaped quotes inside strings are text, not nesting.
      {"{\"a\":\"[[{{\",\"b\":[\"]]}}\"]}", 2, false},
      {"[\"\\\"[[[\",[1]]", 2, false},
      {"[\"\\\\\",[[1]]]", 2, true},
      {"[\"\\\\\",[[1]]]", 3, false},
      // Closing brackets with nothing open do not buy depth for what follows.
      {"]]]][[", 1, true},
      {nested(20000), 64, true},
      {nested(20000, "\"x\""), 20000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nestsDeeperThan(c.json, c.limit), c.deeper)
        << c.json.substr(0, 40) << " limit " << c.limit;
  }
}

}  // namespace
}  // namespace lorvane
