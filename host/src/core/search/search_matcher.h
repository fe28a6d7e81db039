#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace re2 {
class RE2;
}

namespace lorvane {

enum class LetterCase { kIgnored, kMatched };
enum class WordRule { kAnywhere, kWholeWord };
enum class QueryKind { kLiteral, kRegex };

struct SearchQuery {
  std::string text;
  LetterCase letterCase = LetterCase::kIgnored;
  WordRule words = WordRule::kAnywhere;
  QueryKind kind = QueryKind::kLiteral;
};

// One match: byte offsets into the searched UTF-8 text, never empty, never across a line end.
struct MatchSpan {
  size_t start;
  size_t end;
};

// A compiled query. Immutable once made, so one matcher serves every search thread at once.
class SearchMatcher {
 public:
  // The matcher, or the message for a query that cannot be searched for (empty, or a regular
  // expression that does not compile).
  static std::variant<std::shared_ptr<const SearchMatcher>, std::string> compile(
      const SearchQuery& query);

  ~SearchMatcher();
  SearchMatcher(const SearchMatcher&) = delete;
  SearchMatcher& operator=(const SearchMatcher&) = delete;

  // Appends the matches in `text` (UTF-8), in order and not overlapping, to `into`, at most
  // `limit` of them. Any thread.
  void findAll(std::string_view text, size_t limit, std::vector<MatchSpan>& into) const;

 private:
  enum class Engine { kBytes, kAsciiFolded, kRegex };
  SearchMatcher() = default;

  bool wholeWordOk(std::string_view text, MatchSpan span) const;

  Engine engine_ = Engine::kBytes;
  WordRule words_ = WordRule::kAnywhere;
  std::string needle_;  // kBytes and kAsciiFolded (letters in lower case)
  std::string fold_;    // per needle byte: the bits that may differ (0x20 on a folded letter)
  std::unique_ptr<re2::RE2> regex_;
};

}  // namespace lorvane
