/*
 * Compiles queries into matchers and compares the text they find, in order, with what is expected.
 * Compiling answers either a shared matcher or a message for the user, and the tests cover both
 * outcomes. Literal and regex queries pass through the same helper, so the rules for letter case,
 * whole words and the match limit are checked alike for both kinds.
 */
#include "core/search/search_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane {
namespace {

// One row of the table: the query, the text it runs over and the matches it must give. The first
// field is printed on failure, to tell the rows apart.
struct MatchCase {
  const char* what;
  SearchQuery query;
  std::string text;
  std::vector<std::string> found;  // the matched text, in order
};

// The defaults are the loosest rules, so a row names only the rule it tightens.
SearchQuery literal(const char* text, LetterCase letterCase = LetterCase::kIgnored,
                    WordRule words = WordRule::kAnywhere) {
  return {text, letterCase, words, QueryKind::kLiteral};
}

SearchQuery regex(const char* text, LetterCase letterCase = LetterCase::kIgnored,
                  WordRule words = WordRule::kAnywhere) {
  return {text, letterCase, words, QueryKind::kRegex};
}

// A query that does not compile fails the test and gives an empty list, so the remaining rows
// still run. The default limit of 100 is far above what any row of the table finds.
std::vector<std::string> matchesOf(const SearchQuery& query, const std::string& text,
                                   size_t limit = 100) {
  auto compiled = SearchMatcher::compile(query);
  const auto* matcher = std::get_if<std::shared_ptr<const SearchMatcher>>(&compiled);
  if (matcher == nullptr) {
    ADD_FAILURE() << "did not compile: " << std::get<std::string>(compiled);
    return {};
  }
  std::vector<MatchSpan> spans;
  (*matcher)->findAll(text, limit, spans);
  std::vector<std::string> found;
  // Spans are byte offsets with the end excluded, so end minus start is the length substr needs,
  // for Chinese text too.
  for (const MatchSpan& span : spans)
    found.push_back(text.substr(span.start, span.end - span.start));
  return found;
}

TEST(SearchMatcher, CaseAndWholeWordRulesOnLatinAndChineseText) {
  // Some rows turn on where a match may start or end. "aa" in "aaaaa" matches at 0 and 2, and the
  // last letter is left over. Whole word "v2" skips "v21" and "_v2" but takes "v2.", since a full
  // stop joins no word. Chinese characters join none either, so 架构 is found inside a sentence even
  // under that rule. "x*" matches emptily before a, b and c, and those matches are dropped.
  const std::vector<MatchCase> cases = {
      {"case ignored by default",
       literal("render"),
       "Render the RENDERER; rendering.",
       {"Render",
        "REND"
        "ER",
        "render"}},
      {"case matched",
       literal("Render", LetterCase::kMatched),
       "Render the RENDERER render",
       {"Render"}},
      {"whole word skips word parts",
       literal("test", LetterCase::kIgnored, WordRule::kWholeWord),
       "testing a Test, test_x and (test).",
       {"Test", "test"}},
      {"a digit or underscore joins a word",
       literal("v2", LetterCase::kIgnored, WordRule::kWholeWord),
       "v2 v21 _v2 v2.",
       {"v2", "v2"}},
      {"Chinese term inside a sentence",
       literal("架构"),
       "本节介绍系统的整体架构以及各个模块。",
       {"架构"}},
      {"whole word: Chinese characters never join a word",
       literal("架构", LetterCase::kIgnored, WordRule::kWholeWord),
       "整体架构以及架构。",
       {"架构", "架构"}},
      {"whole word: a Latin word beside Chinese text",
       literal("cache", LetterCase::kIgnored, WordRule::kWholeWord),
       "使用cache缓存，cached 不算",
       {"cache"}},
      {"whole word: accented letters join a word",
       literal("caf", LetterCase::kIgnored, WordRule::kWholeWord),
       "café caf",
       {"caf"}},
      {"letters beyond ASCII fold too", literal("ärger"), "ÄRGER und Ärger", {"ÄRGER", "Ärger"}},
      {"Cyrillic folds", literal("привет"), "ПРИВЕТ мир", {"ПРИВЕТ"}},
      {"full-width letters fold", literal("ａｂｃ"), "ＡＢＣ", {"ＡＢＣ"}},
      {"a mixed Chinese and Latin query", literal("GBK 文档"), "编码测试 gbk 文档", {"gbk 文档"}},
      {"matches do not overlap", literal("aa"), "aaaaa", {"aa", "aa"}},
      {"regex", regex(R"(rend\w+)"), "Renderer rendering rend", {"Renderer", "rendering"}},
      {"regex anchors at every line", regex("^##"), "## a\ntext ##\n## b", {"##", "##"}},
      {"regex never takes in a line end", regex(R"(a\sb)"), "a\nb a b", {"a b"}},
      {"regex: an empty match marks nothing", regex("x*"), "abc x", {"x"}},
      {"regex whole word",
       regex(R"(te\w)", LetterCase::kIgnored, WordRule::kWholeWord),
       "tea test ten",
       {"tea", "ten"}},
      {"regex case matched", regex("[A-Z]+", LetterCase::kMatched), "abc DEF", {"DEF"}},
      {"literal text is not a pattern", literal("a.b(c"), "axb(c a.b(c", {"a.b(c"}},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(matchesOf(c.query, c.text), c.found) << c.what;
  }
}

TEST(SearchMatcher, StopsAtTheLimit) {
  // Four matches are there to find, so a limit of 3, and of 2 below, must cut the list short.
  // Literal and regex queries are both tried.
  EXPECT_EQ(matchesOf(literal("a"), "aaaa", 3).size(), 3u);
  EXPECT_EQ(matchesOf(regex("a"), "aaaa", 2).size(), 2u);
}

TEST(SearchMatcher, AnInvalidPatternOrAnEmptyQueryAnswersAMessage) {
  // After the shared prefix the message gives the reason and then the part at fault: the whole
  // pattern for an unclosed bracket, but only `**` for the bad repetition.
  const std::vector<std::pair<SearchQuery, std::string>> cases = {
      {regex("(abc"), "正则表达式无效: missing ): (abc"},
      {regex("a**"), "正则表达式无效: bad repetition operator: **"},
      {regex("[z-a]"), "正则表达式无效: invalid character class range: z-a"},
      {literal(""), "搜索内容为空"},
      {regex(""), "搜索内容为空"},
  };
  for (const auto& [query, message] : cases) {
    auto compiled = SearchMatcher::compile(query);
    ASSERT_TRUE(std::holds_alternative<std::string>(compiled)) << query.text;
    EXPECT_EQ(std::get<std::string>(compiled), message);
  }
  // The text refused above as a pattern compiles as a literal, where a bracket stands for itself.
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const SearchMatcher>>(
      SearchMatcher::compile(literal("(abc"))));
}

}  // namespace
}  // namespace lorvane
