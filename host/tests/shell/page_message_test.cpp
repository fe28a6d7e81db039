/*
 * Checks the two stages that text from the page goes through: measureMessage judges the raw text
 * against limits on bytes, nesting and keys per object, and parseMessage turns text into Json or
 * into nothing. The first test runs a table against tiny limits, then tries the key bound with the
 * real constants. The second holds parseMessage to the result of Json::parse. Both draw larger
 * objects from objectWithKeys.
 */
#include "shell/page_message.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane {
namespace {

// Keys run k0, k1 and so on, so none repeats: a count of 2 gives {"k0":0,"k1":1} and 0 gives {}.
std::string objectWithKeys(size_t count) {
  std::string text = "{";
  for (size_t i = 0; i < count; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

TEST(PageMessage, MeasuresBytesDepthAndKeysOfEachObjectBeforeAnythingIsBuilt) {
  // 1000 bytes, 3 levels and 4 keys, all inclusive: 998 spaces in brackets make 1000 bytes and
  // pass, 999 make 1001 and do not.
  const MessageLimits limits{1000, 3, 4};
  struct Case {
    std::string json;
    MessageShape shape;
  };
  const Case cases[] = {
      {"{}", MessageShape::Within},
      {objectWithKeys(4), MessageShape::Within},
      {objectWithKeys(5), MessageShape::TooManyKeys},
      // Keys count per object, not across them, and colons in strings are text.
      {"[" + objectWithKeys(4) + "," + objectWithKeys(4) + "]", MessageShape::Within},
      {"{\"a\":{\"b\":1,\"c\":2,\"d\":3},\"e\":\"::::::\",\"f\":\"\\\":\\\":\"}",
       MessageShape::Within},
      {"{\"a\":1,\"b\":{\"x\":1},\"c\":3,\"d\":4,\"e\":5}", MessageShape::TooManyKeys},
      // Arrays have no item bound of their own: a folder can have thousands of entries.
      {"[1,2,3,4,5,6,7,8,9,10]", MessageShape::Within},
      {"[[[1]]]", MessageShape::Within},
      {"[[[[1]]]]", MessageShape::TooDeep},
      {"[\"[[[[\"]", MessageShape::Within},
      {"[" + std::string(998, ' ') + "]", MessageShape::Within},
      {"[" + std::string(999, ' ') + "]", MessageShape::TooLarge},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(measureMessage(c.json, limits), c.shape) << c.json.substr(0, 60);
  }
  EXPECT_EQ(measureMessage(objectWithKeys(100000), {kMaxPageMessageBytes, 64, kMaxKeysPerObject}),
            MessageShape::TooManyKeys);
  EXPECT_EQ(measureMessage(objectWithKeys(4096), {kMaxPageMessageBytes, 64, kMaxKeysPerObject}),
            MessageShape::Within);
}

TEST(PageMessage, ParsesAsTheLibraryDoesKeepingKeysInTheOrderTheyCame) {
  const std::string samples[] = {
      "null",
      "[1,-2,3.5,\"x\",true,false,null,18446744073709551615]",
      "{\"z\":1,\"a\":{\"m\":[{\"q\":\"\\u0000\\u4e2d\"}],\"b\":{}},\"k\":[]}",
      objectWithKeys(3000),
  };
  for (const std::string& text : samples) {
    const std::optional<Json> parsed = parseMessage(text);
    ASSERT_TRUE(parsed) << text.substr(0, 60);
    EXPECT_EQ(*parsed, Json::parse(text)) << text.substr(0, 60);
    // Comparing the text as well holds number forms and key order to what the library gives.
    EXPECT_EQ(parsed->dump(), Json::parse(text).dump());
  }
  // A repeated key keeps its first place and takes its last value.
  EXPECT_EQ(parseMessage("{\"a\":1,\"b\":2,\"a\":3}")->dump(), "{\"a\":3,\"b\":2}");
  // Cut-off text, a trailing comma, a key without a value and text after a complete value give
  // nothing, not a partial result.
  for (const char* bad : {"", "{", "[1,]", "{\"a\"}", "nul", "[1] x", "{\"a\":1,}"}) {
    EXPECT_FALSE(parseMessage(bad)) << bad;
  }
}

}  // namespace
}  // namespace lorvane
